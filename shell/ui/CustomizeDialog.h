// Tools > Customize: which toolbars the design window shows and the keys of its commands, with
// the pages the program adds after them (the window's own looks). Every change applies at once
// and is kept, so the dialog only has Close.
#pragma once

#include <QDialog>
#include <QString>

class CMainFrame;
class QComboBox;
class QKeySequenceEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

class CCustomizeDialog : public QDialog {
    Q_OBJECT
public:
    enum { kToolbarsPage, kKeyboardPage };

    explicit CCustomizeDialog(CMainFrame& frame, QWidget* parent = nullptr);

    // A page after the dialog's own; the dialog owns it.
    void AddPage(QWidget* page, const QString& title);

    QTabWidget* Pages() const { return m_pages; }
    QListWidget* ToolbarList() const { return m_toolbars; }
    QComboBox* CategoryList() const { return m_category; }
    QListWidget* CommandList() const { return m_commands; }
    QListWidget* KeyList() const { return m_keys; }
    QKeySequenceEdit* NewKeyEdit() const { return m_newKey; }
    QLabel* AssignedLabel() const { return m_assigned; }
    QPushButton* AssignButton() const { return m_assign; }
    QPushButton* RemoveButton() const { return m_remove; }
    QPushButton* ResetButton() const { return m_reset; }

    // Selects the command in the list of the category "All Commands".
    void SelectCommand(int id);
    // The keys typed replace the selected command's keys.
    void OnAssign();
    // The selected command loses its keys.
    void OnRemove();
    // Every command gets its original keys back.
    void OnResetAll();

private:
    QWidget* MakeToolbarsPage();
    QWidget* MakeKeyboardPage();
    void FillCommands();
    void ShowKeys();
    void ShowAssignment();
    int SelectedCommand() const;

    CMainFrame& m_frame;
    QTabWidget* m_pages;
    QListWidget* m_toolbars = nullptr;
    QComboBox* m_category = nullptr;
    QListWidget* m_commands = nullptr;
    QListWidget* m_keys = nullptr;
    QKeySequenceEdit* m_newKey = nullptr;
    QLabel* m_assigned = nullptr;
    QPushButton* m_assign = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_reset = nullptr;
};
