// The General page of a file's sheet: the file's name, the folder it is taken from, its
// description, where it goes and when an existing file is overwritten. Moving the file to
// another folder keeps the view's add-files map up to date and, as the preferences say, lets
// the destination follow.
#pragma once

#include "files/ui/FilePropSheet.h"

#include <functional>
#include <string>

class CDesignDoc;
class CDesignView;
class CVRKEdit;
class QComboBox;
class QLabel;
class QPushButton;

class CFilePropInfo : public CPropertyPage, public CFilePropHelpSource {
    Q_OBJECT
public:
    CFilePropInfo(CDesignDoc& doc, CDesignView* view, QWidget* parent = nullptr);

    // Set by the sheet's builder; read back after OK.
    std::string m_strFileName;
    std::string m_strSource;
    std::string m_strDesc;
    std::string m_strRTSource;
    std::string m_strDest;
    int m_nOverwrite = -1;
    // The entry is in the external list (its run-time folder can be edited).
    bool m_bExternal = false;
    // The local folder was changed, so the view's add-files map no longer matches its list.
    bool m_bMapChanged = false;
    // Asks for a folder starting at the given one; empty when cancelled (a folder dialog when unset).
    std::function<std::string(const std::string& start)> m_chooseFolder;

    std::string GetHelpTopic() const override { return "FILE_PROP_GENERAL"; }
    // The file the Details button describes: the local folder as last taken from the page,
    // without trailing separators and with the built-in constants replaced, and the name.
    std::string DetailsPath() const;
    void OnBrowse();
    void OnDetails();

    CVRKEdit* NameEdit() const { return m_name; }
    CVRKEdit* SourceEdit() const { return m_source; }
    CVRKEdit* DescEdit() const { return m_desc; }
    CVRKEdit* RunTimeEdit() const { return m_rtSource; }
    CVRKEdit* DestEdit() const { return m_dest; }
    QComboBox* OverwriteList() const { return m_overwrite; }
    QPushButton* BrowseButton() const { return m_browse; }
    QPushButton* DetailsButton() const { return m_details; }

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    // Shows the check's message, gives the control the focus and keeps the page.
    bool Refuse(QWidget* control, const std::string& message);

    CDesignDoc& m_doc;
    CDesignView* m_view;
    // The local folder and name as the sheet opened with them.
    std::string m_strOrigSource;
    std::string m_strOrigName;
    CVRKEdit* m_name;
    QPushButton* m_details;
    CVRKEdit* m_source;
    QPushButton* m_browse;
    CVRKEdit* m_desc;
    QLabel* m_rtLabel;
    CVRKEdit* m_rtSource;
    CVRKEdit* m_dest;
    QComboBox* m_overwrite;
};

