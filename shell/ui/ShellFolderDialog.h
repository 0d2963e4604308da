// The folder picker of the whole program: a tree of the file system's folders that opens on an
// initial folder (expanded, and scrolled to as its parents load), optionally with an edit box for a typed path, a status line showing the
// selected path and a New Folder button. DoModal returns IDOK with the chosen full path,
// IDCANCEL when the confirmed item has no file-system path, and -1 when the user cancelled.
#pragma once

#include "platform/qt/Dialog.h"

#include <QPersistentModelIndex>

#include <string>

class CModelSettledCall;
class QTreeView;
class QFileSystemModel;
class QLineEdit;
class QLabel;
class QPushButton;

// Browse flags, with the platform's values.
enum : unsigned {
    BIF_RETURNONLYFSDIRS = 0x1,
    BIF_STATUSTEXT = 0x4,
    BIF_EDITBOX = 0x10,
    BIF_VALIDATE = 0x20,
    BIF_NEWDIALOGSTYLE = 0x40,
    BIF_UAHINT = 0x100,
    BIF_NONEWFOLDERBUTTON = 0x200,
};

class CShellFolderDialog : public CDialog {
    Q_OBJECT
public:
    CShellFolderDialog(const std::string& title, const char* initialFolder = nullptr, QWidget* parent = nullptr,
                       unsigned flags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE);

    int DoModal();
    // The chosen folder after IDOK.
    const std::string& GetFolderPath() const { return m_strChosen; }
    const std::string& GetInitialFolder() const { return m_strInitial; }

    // While the browser is open: select a folder, show a status text, rename the OK button,
    // expand a folder. Without an open browser they do nothing (and return 0).
    void SetSelection(const std::string& path);
    void SetStatusText(const std::string& text);
    int SetOKText(const std::string& text);
    int SetExpanded(const std::string& path);

    QTreeView* Tree() const { return m_tree; }
    QLineEdit* EditBox() const { return m_edit; }
    QLabel* StatusLabel() const { return m_status; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* NewFolderButton() const { return m_newFolder; }
    // The folder selected in the tree, or "".
    std::string SelectedFolder() const;

    // Longest initial folder kept (the rest is cut).
    static constexpr size_t kMaxPath = 259;

protected:
    // The browser has opened: selects the initial folder when there is one.
    virtual void OnInitialized();
    // The selection changed: with BIF_STATUSTEXT the status line shows the full path.
    virtual void OnSelChanged(const std::string& path);
    // A typed name that is no folder (only with BIF_VALIDATE): beeps and returns 1 to stay open.
    virtual int OnValidateFailed(const std::string& typed);
    void OnOK() override;
    void OnCancel() override;
    void showEvent(QShowEvent* event) override;

private:
    void OnNewFolder();
    void ScrollToSelection();

    std::string m_strInitial;
    std::string m_strChosen;
    unsigned m_flags;
    bool m_open = false;
    // The folder selected on opening, while it is still the selection.
    QPersistentModelIndex m_selectionShown;
    QFileSystemModel* m_model;
    QTreeView* m_tree;
    QLineEdit* m_edit;
    QLabel* m_status;
    QPushButton* m_ok;
    QPushButton* m_newFolder;
    // Scrolls to the selection once the tree has settled after rows came in.
    CModelSettledCall* m_follow;
};
