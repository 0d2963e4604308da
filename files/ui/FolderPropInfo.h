// The General page of a folder reference's sheet: the referenced folder, whether subfolders
// count, the file mask and whether it takes the matching files or the others, the description,
// where the files go and when existing files are overwritten.
#pragma once

#include "files/ui/FilePropSheet.h"

#include <functional>
#include <string>

class CDesignDoc;
class CVRKEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class CFolderPropInfo : public CPropertyPage, public CFilePropHelpSource {
    Q_OBJECT
public:
    explicit CFolderPropInfo(CDesignDoc& doc, QWidget* parent = nullptr);

    // Set by the sheet's builder; read back after OK.
    std::string m_strSource;
    int m_bRecurse = 0;
    int m_nMatchMode = 0; // 0 the files that match, 1 the files that do not
    std::string m_strMask;
    std::string m_strDesc;
    std::string m_strRTSource;
    std::string m_strDest;
    int m_nOverwrite = -1;
    bool m_bExternal = false;
    // Asks for a folder starting at the given one; empty when cancelled (a folder dialog when unset).
    std::function<std::string(const std::string& start)> m_chooseFolder;

    std::string GetHelpTopic() const override { return "FOLDER_REF_PROP_GENERAL"; }
    void OnBrowse();

    CVRKEdit* SourceEdit() const { return m_source; }
    CVRKEdit* MaskEdit() const { return m_mask; }
    CVRKEdit* RunTimeEdit() const { return m_rtSource; }
    CVRKEdit* DestEdit() const { return m_dest; }
    QPushButton* BrowseButton() const { return m_browse; }

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    CDesignDoc& m_doc;
    CVRKEdit* m_source;
    QPushButton* m_browse;
    QCheckBox* m_recurse;
    QRadioButton* m_match[2];
    CVRKEdit* m_mask;
    CVRKEdit* m_desc;
    QLabel* m_rtLabel;
    CVRKEdit* m_rtSource;
    CVRKEdit* m_dest;
    QComboBox* m_overwrite;
};
