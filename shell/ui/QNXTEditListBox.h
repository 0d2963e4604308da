// An editable list of file paths: New, Delete, Move Up and Move Down buttons over a list whose
// items are edited in place by an edit box with a browse button. Browsing opens a resizable
// file dialog that accepts only existing files.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QListWidget;
class QLineEdit;
class QToolButton;
class QPushButton;

class CQNXTEditListBox : public QWidget {
    Q_OBJECT
public:
    explicit CQNXTEditListBox(QWidget* parent = nullptr);

    std::vector<std::string> GetItems() const;
    void SetItems(const std::vector<std::string>& items);

    // Adds an empty item at the end and opens its editor.
    void NewItem();
    void DeleteSelected();
    void MoveSelected(int step);

    // Asks for an existing file; empty when cancelled.
    virtual std::string BrowseForFile(const std::string& current);

    QListWidget* List() const { return m_list; }
    // The editor open on an item, or null.
    QLineEdit* ActiveEditor() const;

private:
    QListWidget* m_list;
};

// The in-place editor: a line edit with a browse button.
class CQNBrowseEdit : public QWidget {
    Q_OBJECT
public:
    CQNBrowseEdit(CQNXTEditListBox* owner, QWidget* parent);
    QLineEdit* Edit() const { return m_edit; }
    QToolButton* BrowseButton() const { return m_browse; }

private:
    QLineEdit* m_edit;
    QToolButton* m_browse;
};
