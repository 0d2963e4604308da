// The General page of the sheets that edit several files (or several folder references) at
// once: every text shows as its holder's description with a "..." button, the overwrite choice
// as a list headed "<<Use original values>>", and Browse points every entry at one new local
// folder, letting the destinations follow.
#pragma once

#include "files/MultiPropCheckbox.h"
#include "files/MultiPropCombo.h"
#include "files/MultiPropString.h"
#include "files/ui/FilePropSheet.h"

#include <functional>
#include <string>

class CDesignDoc;
class CDesignView;
class CMultiPropTextField;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

class CMultiPropInfo : public CPropertyPage, public CFilePropHelpSource {
    Q_OBJECT
public:
    // VIEW is the files view of the entries' list (its add-files map gives destinations).
    CMultiPropInfo(CDesignDoc& doc, CDesignView* view, bool folder, QWidget* parent = nullptr);

    // 0 the archive list, 1 the external list; set before the page is shown.
    int m_nViewKind = 0;
    CMultiPropString m_FileName; // the file name, or a folder reference's mask
    CMultiPropString m_Source;
    CMultiPropString m_Desc;
    CMultiPropString m_RTSource;
    CMultiPropString m_Dest;
    CMultiPropCombo m_Overwrite;
    // Folder references only.
    CMultiPropCheckbox m_Recurse;
    // 0 matching files, 1 the others, 2 each keeps its own.
    int m_nMatchMode = -1;
    // Asks for a folder starting at the given one; empty when cancelled (a folder dialog when unset).
    std::function<std::string(const std::string& start)> m_chooseFolder;

    std::string GetHelpTopic() const override {
        return m_folder ? "MULT_FOLDER_REF_PROP_GENERAL" : "MULT_FILE_PROP_GENERAL";
    }
    void OnBrowse();

    // The fields: file name (or mask), local folder, description, run-time folder, destination.
    enum Field { fileName, source, desc, rtSource, dest, fieldCount };
    CMultiPropTextField& FieldOf(Field field) const { return *m_fields[field]; }
    QPushButton* BrowseButton() const { return m_browse; }
    QComboBox* OverwriteList() const { return m_overwrite; }
    QCheckBox* RecurseBox() const { return m_recurse; }
    QRadioButton* MatchButton(int mode) const { return m_match[mode]; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    CDesignDoc& m_doc;
    CDesignView* m_view;
    const bool m_folder;
    CMultiPropTextField* m_fields[fieldCount];
    QPushButton* m_browse;
    QComboBox* m_overwrite;
    QCheckBox* m_recurse = nullptr;
    QRadioButton* m_match[3] = {};
};

class CMultiFilePropInfo : public CMultiPropInfo {
    Q_OBJECT
public:
    CMultiFilePropInfo(CDesignDoc& doc, CDesignView* view) : CMultiPropInfo(doc, view, false) {}
};

class CMultiFolderPropInfo : public CMultiPropInfo {
    Q_OBJECT
public:
    CMultiFolderPropInfo(CDesignDoc& doc, CDesignView* view) : CMultiPropInfo(doc, view, true) {}
};

// The "..." tip of the multiple-selection pages.
QString MultiPropEditTip(bool folder);
