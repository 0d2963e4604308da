// The General page of a folder reference's sheet: the referenced folder, whether subfolders
// count, the file mask and whether it takes the matching files or the others, the description,
// where the files go and when existing files are overwritten. Browsing to another folder always
// moves the destination with it: a folder reference has no place in the add-files map.
#pragma once

#include "files/ui/EntryGeneralPage.h"

#include <string>

class QCheckBox;
class QRadioButton;

class CFolderPropInfo : public CEntryGeneralPage {
    Q_OBJECT
public:
    explicit CFolderPropInfo(CDesignDoc& doc, QWidget* parent = nullptr);

    // Set by the sheet's builder; read back after OK.
    int m_bRecurse = 0;
    int m_nMatchMode = 0; // 0 the files that match, 1 the files that do not
    std::string m_strMask;

    std::string GetHelpTopic() const override { return "FOLDER_REF_PROP_GENERAL"; }
    void OnBrowse();

    CVRKEdit* MaskEdit() const { return m_mask; }

protected:
    bool OnKillActive() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    QCheckBox* m_recurse;
    QRadioButton* m_match[2];
    CVRKEdit* m_mask;
};
