/*
 * Builds the list, its button row and the in-place path editor. The list widget itself holds the
 * data: SetItems fills its rows, GetItems reads them back, and the buttons act on the current row.
 * Editing goes through BrowseDelegate, which opens a CQNBrowseEdit over the row and copies text
 * between it and the model; its browse button calls back to the list box's BrowseForFile.
 */
#include "shell/ui/QNXTEditListBox.h"

#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

class BrowseDelegate : public QStyledItemDelegate {
public:
    BrowseDelegate(CQNXTEditListBox* owner) : QStyledItemDelegate(owner), m_owner(owner) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return new CQNBrowseEdit(m_owner, parent);
    }
    // The cast here and in setModelData relies on createEditor above, which makes every editor of
    // this delegate a CQNBrowseEdit.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<CQNBrowseEdit*>(editor)->Edit()->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<CQNBrowseEdit*>(editor)->Edit()->text(), Qt::EditRole);
    }

private:
    CQNXTEditListBox* m_owner;
};

} // namespace

CQNBrowseEdit::CQNBrowseEdit(CQNXTEditListBox* owner, QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_browse(new QToolButton(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_edit, 1);
    m_browse->setText("...");
    row->addWidget(m_browse);
    // The view gives focus to the editor as a whole; the proxy passes it on to the line edit, so
    // typing works as soon as the editor opens.
    setFocusProxy(m_edit);
    connect(m_browse, &QToolButton::clicked, this, [this, owner] {
        const std::string chosen = owner->BrowseForFile(FromQt(m_edit->text()));
        // An empty answer means the dialog was cancelled, and the text stays. A chosen path goes
        // into the line edit and reaches the list when the view commits the editor.
        if (!chosen.empty())
            m_edit->setText(ToQt(chosen));
    });
}

CQNXTEditListBox::CQNXTEditListBox(QWidget* parent) : QWidget(parent), m_list(new QListWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const struct {
        const char* text;
        const char* name;
    } specs[] = {{"New", "IDC_NEW"}, {"Delete", "IDC_DELETE"}, {"Up", "IDC_UP"}, {"Down", "IDC_DOWN"}};
    // The order follows specs, and the connects below pick the buttons by index: 0 New, 1 Delete,
    // 2 Up, 3 Down.
    QPushButton* made[4];
    int i = 0;
    for (const auto& spec : specs) {
        made[i] = new QPushButton(tr(spec.text), this);
        made[i]->setObjectName(spec.name);
        buttons->addWidget(made[i++]);
    }
    layout->addLayout(buttons);
    layout->addWidget(m_list, 1);
    m_list->setItemDelegate(new BrowseDelegate(this));
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    connect(made[0], &QPushButton::clicked, this, &CQNXTEditListBox::NewItem);
    connect(made[1], &QPushButton::clicked, this, &CQNXTEditListBox::DeleteSelected);
    connect(made[2], &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(made[3], &QPushButton::clicked, this, [this] { MoveSelected(1); });
}

// Rows left empty are returned as empty strings, and text in an open editor counts once it has
// been committed to its row.
std::vector<std::string> CQNXTEditListBox::GetItems() const {
    std::vector<std::string> items;
    for (int row = 0; row < m_list->count(); ++row)
        items.push_back(FromQt(m_list->item(row)->text()));
    return items;
}

void CQNXTEditListBox::SetItems(const std::vector<std::string>& items) {
    m_list->clear();
    for (const std::string& text : items) {
        auto* item = new QListWidgetItem(ToQt(text), m_list);
        // List items are not editable by default; without this flag neither a double click nor the
        // edit key would open the editor.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
}

void CQNXTEditListBox::NewItem() {
    auto* item = new QListWidgetItem(QString(), m_list);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_list->setCurrentItem(item);
    m_list->editItem(item);
}

void CQNXTEditListBox::DeleteSelected() {
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // takeItem hands the item to the caller, so it must be deleted here.
    delete m_list->takeItem(row);
}

void CQNXTEditListBox::MoveSelected(int step) {
    const int row = m_list->currentRow();
    const int to = row + step;
    // With no current row, row is -1 and a step of 1 would give a valid-looking 0, hence the
    // separate test of row.
    if (row < 0 || to < 0 || to >= m_list->count())
        return;
    QListWidgetItem* item = m_list->takeItem(row);
    // The target index also holds after the removal: in a, b, c, moving a down takes row 0 and
    // inserts at 1, giving b, a, c.
    m_list->insertItem(to, item);
    // The moved item stays current, so repeated clicks carry the same item further.
    m_list->setCurrentRow(to);
}

std::string CQNXTEditListBox::BrowseForFile(const std::string& current) {
    QFileDialog dialog(this, tr("Open"), ToQt(current));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setSizeGripEnabled(true);
    PrepareFileDialog(dialog);
    return ChosenFileName(dialog);
}

QLineEdit* CQNXTEditListBox::ActiveEditor() const {
    // A closed editor can remain a child until Qt deletes it, so the visible one is looked for.
    for (CQNBrowseEdit* editor : m_list->findChildren<CQNBrowseEdit*>())
        if (editor->isVisible())
            return editor->Edit();
    return nullptr;
}

// Its meta-object goes into this object file rather than the library's shared moc file, so that
// the script editor, which links only this part of the library, takes in nothing else with it.
#include "moc_QNXTEditListBox.cpp"
