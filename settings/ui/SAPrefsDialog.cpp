/*
 * Shows the caller's pages in a stack beside a tree, one row per page. Pages are added before the
 * dialog opens, since OnInitDialog picks the first one to show. Each page is filled when it is
 * first shown, and OK then reads back and commits only the shown pages, so unopened ones keep the
 * values their caller gave them.
 */
#include "settings/ui/SAPrefsDialog.h"

#include "model/document/DesignDoc.h"
#include "platform/qt/QtText.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

CSAPrefsSubDlg::CSAPrefsSubDlg(const std::string& caption, std::string helpTopic, QWidget* parent)
    : CPropertyPage(caption, parent), m_helpTopic(std::move(helpTopic)) {}

void CSAPrefsSubDlg::ShowHelp() {
    if (CDesignDoc* doc = CDesignDoc::GetCurrent())
        doc->m_HelpTopics.ShowTopic(m_helpTopic);
}

CSAPrefsDialog::CSAPrefsDialog(QWidget* parent)
    : CDialog(parent), m_tree(new QTreeWidget(this)), m_stack(new QStackedWidget(this)) {
    setWindowTitle("Preferences");
    setSizeGripEnabled(true);
    m_tree->header()->hide();
    m_tree->setColumnCount(1);
    m_tree->setMinimumWidth(170);
    auto* body = new QHBoxLayout;
    body->addWidget(m_tree);
    body->addWidget(m_stack, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        if (m_current)
            m_current->ShowHelp();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* row) {
        for (Entry& e : m_entries)
            if (e.row == row)
                ShowPage(e.page);
    });
    resize(640, 460);
}

CSAPrefsDialog::~CSAPrefsDialog() {
    // The pages belong to the caller: give them back before the frame's widgets go.
    for (Entry& e : m_entries) {
        // removeWidget leaves the stack as the page's parent, so the second call is needed;
        // otherwise the stack would delete an object its caller owns.
        m_stack->removeWidget(e.page);
        e.page->setParent(nullptr);
    }
}

void CSAPrefsDialog::AddPage(CSAPrefsSubDlg& page, CSAPrefsSubDlg* parent) {
    // A parent that was not added before is not found, and the page then becomes a top-level row.
    Entry* above = parent ? Find(parent) : nullptr;
    auto* row = above ? new QTreeWidgetItem(above->row) : new QTreeWidgetItem(m_tree);
    row->setText(0, ToQt(page.GetTitle()));
    m_stack->addWidget(&page);
    m_entries.push_back({&page, row, false});
}

CSAPrefsDialog::Entry* CSAPrefsDialog::Find(const CSAPrefsSubDlg* page) {
    for (Entry& e : m_entries)
        if (e.page == page)
            return &e;
    return nullptr;
}

const CSAPrefsDialog::Entry* CSAPrefsDialog::Find(const CSAPrefsSubDlg* page) const {
    return const_cast<CSAPrefsDialog*>(this)->Find(page);
}

// A page that was never added counts as not shown.
bool CSAPrefsDialog::WasShown(const CSAPrefsSubDlg* page) const {
    const Entry* e = Find(page);
    return e && e->shown;
}

void CSAPrefsDialog::ShowPage(CSAPrefsSubDlg* page) {
    Entry* e = Find(page);
    if (!e || page == m_current)
        return;
    if (!e->shown) {
        e->shown = true;
        page->OnInitDialog();
    }
    // Set before the tree row is selected: that selection signals back into ShowPage, which
    // returns at once because the page is already current.
    m_current = page;
    m_stack->setCurrentWidget(page);
    if (m_tree->currentItem() != e->row)
        m_tree->setCurrentItem(e->row);
}

bool CSAPrefsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_tree->expandAll();
    if (!m_entries.empty())
        ShowPage(m_startPage ? m_startPage : m_entries.front().page);
    return true;
}

// Two passes are needed so that no page commits until every shown page has passed its check. A
// code-signing password, for instance, is not stored while another page is refused.
void CSAPrefsDialog::OnOK() {
    for (Entry& e : m_entries)
        if (e.shown && !e.page->UpdateData(true)) {
            ShowPage(e.page);
            return;
        }
    for (Entry& e : m_entries)
        if (e.shown)
            e.page->OnOK();
    CDialog::OnOK();
}
