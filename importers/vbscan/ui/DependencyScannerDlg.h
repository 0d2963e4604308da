// Scan Dependencies: every library an executable file needs, directly or through other
// libraries, listed so that the user can drop some before they become archive files.
#pragma once

#include "platform/qt/Dialog.h"

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CDependencyScannerDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr const char* kHelpTopic = "SCAN_DEPENDENCIES";

    explicit CDependencyScannerDlg(QWidget* parent = nullptr);
    ~CDependencyScannerDlg() override;

    // Set by the caller. After OK the result list holds the listed paths in the list's
    // (alphabetical) order; after Cancel it is untouched.
    std::vector<std::string>* m_pResultList = nullptr;
    std::string m_strNegativeListPath;
    bool m_bExclude = false;
    std::string m_strFilePath;
    // Folders searched for libraries after the scanned file's own.
    std::vector<std::string> m_SearchFolders;
    // Browse's file question; tests answer it. Returns the chosen path or empty.
    std::function<std::string(QWidget*)> m_chooseFile;

    QListWidget* List() const { return m_list; }
    QPushButton* RemoveButton() const { return m_remove; }

    void OnScanNow();
    void OnRemove();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // F1 shows the dialog's help topic, as its Help button does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnBrowse();
    void UpdateRemoveState();

    QLineEdit* m_path;
    QCheckBox* m_exclude;
    QListWidget* m_list;
    QPushButton* m_remove;
};
