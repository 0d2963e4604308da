// The Preferences dialog's frame: a tree of pages on the left and the selected page beside it,
// one page shown at a time. A page's controls are filled from its members the first time it
// is shown; OK exchanges the controls back into the members of the pages that were shown, in
// the order they were added, and runs their OK handling, so a page never shown keeps the
// values it was given. Cancel changes no member.
#pragma once

#include "platform/qt/Dialog.h"
#include "platform/qt/PropertySheet.h"

#include <string>
#include <vector>

class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// A page of the frame, with its help topic: the frame's Help button and F1, wherever the focus is
// in the frame, show it.
class CSAPrefsSubDlg : public CPropertyPage {
    Q_OBJECT
public:
    CSAPrefsSubDlg(const std::string& caption, std::string helpTopic, QWidget* parent = nullptr);
    const std::string& GetHelpTopic() const { return m_helpTopic; }
    void ShowHelp() override;

private:
    std::string m_helpTopic;
};

class CSAPrefsDialog : public CDialog {
    Q_OBJECT
public:
    explicit CSAPrefsDialog(QWidget* parent = nullptr);
    ~CSAPrefsDialog() override;

    // Adds a page (not owned) under PARENT (null: at the top) with its caption in the tree.
    void AddPage(CSAPrefsSubDlg& page, CSAPrefsSubDlg* parent = nullptr);
    // The page shown first (else the first added).
    void SetStartPage(CSAPrefsSubDlg* page) { m_startPage = page; }
    // Shows a page (filling its controls the first time).
    void ShowPage(CSAPrefsSubDlg* page);
    CSAPrefsSubDlg* GetCurrentPage() const { return m_current; }
    bool WasShown(const CSAPrefsSubDlg* page) const;
    QTreeWidget* GetTree() const { return m_tree; }

protected:
    bool OnInitDialog() override;
    // Exchanges every shown page; a page whose exchange fails is shown and the dialog stays.
    void OnOK() override;

private:
    struct Entry {
        CSAPrefsSubDlg* page;
        QTreeWidgetItem* row;
        bool shown;
    };
    Entry* Find(const CSAPrefsSubDlg* page);
    const Entry* Find(const CSAPrefsSubDlg* page) const;

    QTreeWidget* m_tree;
    QStackedWidget* m_stack;
    std::vector<Entry> m_entries;
    CSAPrefsSubDlg* m_startPage = nullptr;
    CSAPrefsSubDlg* m_current = nullptr;
};
