// The entries a Visual Basic project scan added but could not find on disk: the user points at
// the folder of one of them and every missing file in that folder is taken from there.
#pragma once

#include "platform/qt/Dialog.h"

#include <functional>
#include <string>
#include <vector>

class CDesignDoc;
class CSetupFileData;
class QListWidget;

class CMissingFilesDialog : public CDialog {
    Q_OBJECT
public:
    explicit CMissingFilesDialog(QWidget* parent = nullptr);

    // Set by the caller. The dialog takes the entries it resolves out of the list.
    CDesignDoc* m_pDoc = nullptr;
    std::vector<CSetupFileData*>* m_pMissing = nullptr;
    // Lets every view show the changed entries; may be empty.
    std::function<void()> m_updateViews;
    // The "Locate File" question; tests answer it. Gets the start folder and the file name,
    // returns the chosen path or empty.
    std::function<std::string(const std::string& folder, const std::string& name)> m_locateFile;

    QListWidget* List() const { return m_list; }
    void OnBrowse();

protected:
    bool OnInitDialog() override;

private:
    void FillList();

    QListWidget* m_list;
};
