// The General page of a file's sheet: the file's name, the folder it is taken from, its
// description, where it goes and when an existing file is overwritten. Moving the file to
// another folder keeps the view's add-files map up to date and, as the preferences say, lets
// the destination follow.
#pragma once

#include "files/ui/EntryGeneralPage.h"

#include <string>

class CDesignView;

class CFilePropInfo : public CEntryGeneralPage {
    Q_OBJECT
public:
    CFilePropInfo(CDesignDoc& doc, CDesignView* view, QWidget* parent = nullptr);

    // Set by the sheet's builder; read back after OK.
    std::string m_strFileName;
    // The local folder was changed, so the view's add-files map no longer matches its list.
    bool m_bMapChanged = false;

    std::string GetHelpTopic() const override { return "FILE_PROP_GENERAL"; }
    // The file the Details button describes: the local folder as last taken from the page,
    // without trailing separators and with the built-in constants replaced, and the name.
    std::string DetailsPath() const;
    void OnBrowse();
    void OnDetails();

    CVRKEdit* NameEdit() const { return m_name; }
    QPushButton* DetailsButton() const { return m_details; }

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    CDesignView* m_view;
    // The local folder and name as the sheet opened with them.
    std::string m_strOrigSource;
    std::string m_strOrigName;
    CVRKEdit* m_name;
    QPushButton* m_details;
};
