/*
 * Runs a dialog whose tree widget is a working copy of a control's package tree. LoadTree turns
 * the stored nodes into items that own their records, the buttons and keys rearrange those items,
 * and OnOK turns them back into nodes and hands them to the screen. The category numbers in use
 * are kept alongside in m_ids, and the label of a category is looked up by its number in the
 * screen's selected language. That selected language is shared state, so code that runs an inner
 * dialog resets it first and redraws the labels second. The package list depends on the tree when
 * it is filtered, so it is filled again after changes to the tree's packages.
 */
#include "screenedit/ui/CustCtrlSelectPackagesPropDlg.h"

#include "model/VRKPackage.h"
#include "model/base/StaticLanguageManager.h"
#include "model/base/VRKLanguageMap.h"
#include "model/document/DesignDoc.h"
#include "model/document/ui/LanguageSelectorComboBox.h"
#include "platform/Archive.h"
#include "platform/qt/QtText.h"
#include "screenedit/ui/ScreenCategoryProps.h"
#include "screenedit/ui/ScreenPropsSelectPackages.h"
#include "screens/PackageTreeData.h"
#include "screens/QNTreeNode.h"
#include "screens/VRKCtrlSelectPackageTree.h"
#include "screens/VRKScreenBase.h"
#include "screens/VRKScreenCustom.h"
#include "screens/VRKScreenCustomProgress.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// A tree item that owns the record it carries, so that an item deleted in any way takes its
// record with it.
class CRecordItem : public QTreeWidgetItem {
public:
    // RecordOf compares an item's type with this value before it casts down, so a plain
    // QTreeWidgetItem yields no record instead of a bad cast.
    static constexpr int kType = QTreeWidgetItem::UserType + 1;
    CRecordItem() : QTreeWidgetItem(kType) {}
    // Null between InsertItem and the moment the caller assigns it; RecordOf returns null during
    // that time.
    std::unique_ptr<CPackageTreeData> record;
};

// The list entries carry their package.
constexpr int kPackageRole = Qt::UserRole;

// In this dialog a new category is made with type 0 and a new package with type 1; a loaded entry
// keeps the type it was stored with.
std::unique_ptr<CPackageTreeData> NewRecord(int type) {
    auto record = std::make_unique<CPackageTreeData>();
    record->type = type;
    return record;
}

// A null record counts as no package, so callers may pass the result of RecordOf unchecked. False
// therefore means either a category or no record at all.
bool IsPackage(const CPackageTreeData* record) { return record && !record->IsCategory(); }

// The package shows its texts in the screen's language; a package without that language
// keeps its selection rather than report a missing table.
void SelectPackageLanguage(CVRKPackage& package, const CVRKLanguageMap& language) {
    // This changes the package object itself, even though the dialog holds the package list
    // through a const pointer.
    CStaticLanguageManager& texts = package.GetLanguageManager();
    if (CVRKLanguageFile* table = texts.FindLanguage(language.m_nPrimary, language.m_secondary))
        texts.SetSelectedLanguage(table);
}

// A moved item shows closed, and so does what is below it.
void CollapseAll(QTreeWidgetItem* item) {
    // Qt can expand or close an item only while it belongs to a tree widget, so MoveTo calls this
    // after the item is back in.
    item->setExpanded(false);
    for (int i = 0; i < item->childCount(); ++i)
        CollapseAll(item->child(i));
}

} // namespace

CCustCtrlSelectPackagesPropDlg::CCustCtrlSelectPackagesPropDlg(CVRKCtrlSelectPackageTree& control,
                                                               CVRKScreenBase* screen,
                                                               const CObjectList<CVRKPackage>* packages,
                                                               QWidget* parent)
    : CDialog(parent), m_control(control), m_pScreen(screen), m_pPackages(packages), m_tree(new QTreeWidget(this)),
      m_list(new QListWidget(this)), m_showAll(new QRadioButton(tr("Show &all packages"), this)),
      m_showNotInTree(new QRadioButton(tr("Show only packages &not in tree"), this)),
      m_language(new CLanguageSelectorComboBox(this)) {
    // m_ids is the dialog's own list from here on: adding and removing categories changes only
    // this list, and OnOK writes it back to the control.
    control.GetCtrlIDList(m_ids, true);
    setWindowTitle(ToQt(CVRKCtrlBase::GetTypeName(control.GetType()) + " Properties"));
    setSizeGripEnabled(true);

    m_tree->setHeaderHidden(true);
    // A double click opens the editor for the item, so it must not also open or close the branch.
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Mouse presses reach the viewport and key presses reach the tree widget itself, so
    // eventFilter has to be installed on both.
    m_tree->viewport()->installEventFilter(this);
    // Sorting makes a row number useless as an index into the project's package list, which is why
    // each entry carries its package pointer.
    m_list->setSortingEnabled(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);

    struct SButton {
        const char* text;
        const char* tip;
        void (CCustCtrlSelectPackagesPropDlg::*action)();
    };
    // The rows must stay in the order of EButton, because row i becomes m_buttons[i] and the
    // layout and UpdateButtons pick buttons by that enum. The first "<" and ">" pair moves an item
    // between levels; the second pair moves packages between the list on the right and the tree on
    // the left.
    static const SButton kButtons[kButtonCount] = {
        {"+", "Add a category", &CCustCtrlSelectPackagesPropDlg::AddCategory},
        {"-", "Remove selected item(s)", &CCustCtrlSelectPackagesPropDlg::RemoveSelectedItem},
        {"*", "Edit selected item", &CCustCtrlSelectPackagesPropDlg::EditSelectedItem},
        {"\xE2\x86\x91", "Move selected item up", &CCustCtrlSelectPackagesPropDlg::MoveItemUp},
        {"\xE2\x86\x93", "Move selected item down", &CCustCtrlSelectPackagesPropDlg::MoveItemDown},
        {"<", "Move selected item left", &CCustCtrlSelectPackagesPropDlg::MoveItemLeft},
        {">", "Move selected item right", &CCustCtrlSelectPackagesPropDlg::MoveItemRight},
        {"<", "Add selected package(s)", &CCustCtrlSelectPackagesPropDlg::AddSelectedPackages},
        {">", "", &CCustCtrlSelectPackagesPropDlg::RemoveSelectedPackage},
    };
    for (int i = 0; i < kButtonCount; ++i) {
        auto* button = new QToolButton(this);
        // The arrow texts are written as UTF-8 bytes, so they must be decoded as UTF-8; the tips
        // are plain ASCII.
        button->setText(QString::fromUtf8(kButtons[i].text));
        button->setToolTip(QString::fromLatin1(kButtons[i].tip));
        // The method pointer is captured by value, so each button keeps its own action after the
        // loop has moved on.
        connect(button, &QToolButton::clicked, this, [this, action = kButtons[i].action] { (this->*action)(); });
        m_buttons[i] = button;
    }

    m_tree->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { EditSelectedItem(); });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    // The clicked signal comes from the user's action and not from setChecked, so setting the
    // buttons from m_nShowAll does not fill the list again.
    for (QRadioButton* radio : {m_showAll, m_showNotInTree})
        connect(radio, &QRadioButton::clicked, this, [this] {
            // The radio state has to reach m_nShowAll first, since FillPackageList filters by that
            // field and not by the buttons.
            UpdateData(true);
            FillPackageList();
            UpdateButtons();
        });
    connect(m_language, &CLanguageSelectorComboBox::languageDropDown, this, [this] { UpdateData(true); });
    connect(m_language, &CLanguageSelectorComboBox::languageChanged, this, [this] { UpdateData(false); });

    // The tree takes the room the dialog gains; the package list grows only in height.
    auto* treeGroup = new QGroupBox(tr("Package tree"), this);
    auto* treeLayout = new QVBoxLayout(treeGroup);
    treeLayout->addWidget(new QLabel(tr("&Tree:"), this));
    treeLayout->addWidget(m_tree, 1);
    auto* moves = new QHBoxLayout;
    for (EButton b : {kAddCategory, kRemoveItem, kEditItem, kMoveUp, kMoveDown, kMoveLeft, kMoveRight})
        moves->addWidget(m_buttons[b]);
    moves->addStretch(1);
    treeLayout->addLayout(moves);

    auto* side = new QVBoxLayout;
    side->addWidget(m_buttons[kAddPackages]);
    side->addWidget(m_buttons[kRemovePackage]);
    side->addStretch(1);

    auto* packagesColumn = new QVBoxLayout;
    packagesColumn->addWidget(new QLabel(tr("&Packages:"), this));
    packagesColumn->addWidget(m_list, 1);
    packagesColumn->addWidget(m_showAll);
    packagesColumn->addWidget(m_showNotInTree);

    auto* top = new QHBoxLayout;
    top->addWidget(treeGroup, 1);
    top->addLayout(side);
    top->addLayout(packagesColumn);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(tr("Language:"), this));
    bottom->addWidget(m_language);
    bottom->addStretch(1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    bottom->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(box, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(box, &QDialogButtonBox::helpRequested, this, [this] { ShowHelp(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
}

CCustCtrlSelectPackagesPropDlg::~CCustCtrlSelectPackagesPropDlg() {
    // The records go with their items; nothing of the screen changes.
    m_tree->blockSignals(true);
    m_tree->clear();
}

// Gives null for no item, for an item of another type and for an item whose record is not set yet.
// The item keeps ownership, so the pointer is good only as long as the item lives.
CPackageTreeData* CCustCtrlSelectPackagesPropDlg::RecordOf(QTreeWidgetItem* item) {
    if (!item || item->type() != CRecordItem::kType)
        return nullptr;
    return static_cast<CRecordItem*>(item)->record.get();
}

void CCustCtrlSelectPackagesPropDlg::ShowHelp() {
    if (CDesignDoc* document = CDesignDoc::GetCurrent())
        document->m_HelpTopics.ShowTopic("CUSTOM_SELECT_PACKAGES_PROPERTIES");
}

bool CCustCtrlSelectPackagesPropDlg::OnInitDialog() {
    if (CDesignDoc* document = CDesignDoc::GetCurrent()) {
        // Signals are held back while the picker is filled; otherwise a language change during
        // Attach would run UpdateData before the dialog is set up.
        const QSignalBlocker block(m_language);
        m_language->Attach(*document);
    }
    // The picker is attached before this call because DoDataExchange reads its selected language,
    // and LoadTree afterwards needs the screen's language for its labels.
    CDialog::OnInitDialog();
    LoadTree();
    // Clearing the selection alone would leave a current item behind, so both are reset and the
    // dialog opens with nothing chosen.
    m_tree->clearSelection();
    m_tree->setCurrentItem(nullptr);
    UpdateButtons();
    return true;
}

void CCustCtrlSelectPackagesPropDlg::DoDataExchange(CDataExchange& dx) {
    // The position in the braces is the value stored: m_showAll gives 0 and m_showNotInTree gives
    // 1. Swapping them would invert the filter in FillPackageList.
    DDX_Radio(dx, {m_showAll, m_showNotInTree}, m_nShowAll);
    // Runs in both directions of the exchange, so the screen follows the picker whether the
    // controls are being read or written.
    SelectPickerLanguage();
}

// Leaves the screen as it is when the picker has no language. Otherwise it sets the language that
// CategoryLabel and FillPackageList read.
void CCustCtrlSelectPackagesPropDlg::SelectPickerLanguage() {
    const CVRKLanguageMap* language = m_language->GetSelectedLanguage();
    if (language && m_pScreen)
        m_pScreen->GetLanguageManager().SelectLanguage(language->m_nPrimary, language->m_secondary);
}

void CCustCtrlSelectPackagesPropDlg::SelectEditingLanguage() {
    CDesignDoc* document = CDesignDoc::GetCurrent();
    if (!document)
        return;
    const CVRKLanguageMap language = document->m_CurrentLanguage;
    {
        // The picker's languageChanged handler would start a data exchange; it is kept quiet here
        // and the screen is switched directly below.
        const QSignalBlocker block(m_language);
        m_language->SelectLanguage(language.m_nPrimary, language.m_secondary);
    }
    if (m_pScreen)
        m_pScreen->GetLanguageManager().SelectLanguage(language.m_nPrimary, language.m_secondary);
}

// Without a screen there are no texts to look in, so the message ID itself serves as the label.
std::string CCustCtrlSelectPackagesPropDlg::CategoryLabel(int number) const {
    return m_pScreen ? m_pScreen->GetLanguageManager().GetMessage(m_control.GetCategoryNameID(number))
                     : m_control.GetCategoryNameID(number);
}

// The tree is in single selection mode, so the first entry of the list is the whole selection.
QTreeWidgetItem* CCustCtrlSelectPackagesPropDlg::SelectedItem() const {
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

// A negative index appends, so -1 under a parent with three children inserts at 3. The category
// flag only chooses the icon; the caller must assign the record afterwards, because until then the
// item counts as neither category nor package.
QTreeWidgetItem* CCustCtrlSelectPackagesPropDlg::InsertItem(QTreeWidgetItem* parent, int index,
                                                           const std::string& label, bool category) {
    auto* item = new CRecordItem;
    item->setText(0, ToQt(label));
    item->setIcon(0, style()->standardIcon(category ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
    if (parent)
        parent->insertChild(index < 0 ? parent->childCount() : index, item);
    else
        m_tree->insertTopLevelItem(index < 0 ? m_tree->topLevelItemCount() : index, item);
    return item;
}

void CCustCtrlSelectPackagesPropDlg::DestroyItem(QTreeWidgetItem* item) {
    // Out of the tree first: a selected item leaving the tree changes the selection, and the
    // buttons must not look at an item half destroyed.
    {
        // Only the signals of the tree widget itself are blocked. The selection handler does not
        // run here, so callers finish with UpdateButtons.
        const QSignalBlocker block(m_tree);
        if (QTreeWidgetItem* parent = item->parent())
            parent->removeChild(item);
        else
            m_tree->takeTopLevelItem(m_tree->indexOfTopLevelItem(item));
    }
    // Removing an item from the tree does not delete it. Deleting it also deletes its child items,
    // and each takes its record along.
    delete item;
}

void CCustCtrlSelectPackagesPropDlg::FocusAndSelect(QTreeWidgetItem* item) {
    m_tree->setFocus();
    // Null stands for the top level, which cannot be selected, so the selection is emptied
    // instead.
    if (item) {
        m_tree->setCurrentItem(item);
        item->setSelected(true);
    } else {
        m_tree->clearSelection();
    }
}

// Opening

void CCustCtrlSelectPackagesPropDlg::LoadTree() {
    // Stays null when there is no screen or it is of neither kind; the tree is then empty and only
    // the package list is filled.
    const CQNTreeNode* root = nullptr;
    if (auto* progress = dynamic_cast<CVRKScreenCustomProgress*>(m_pScreen))
        root = progress->GetCtrlPackageTree(m_control.GetID());
    else if (auto* custom = dynamic_cast<CVRKScreenCustom*>(m_pScreen))
        root = custom->GetCtrlPackageTree(m_control.GetID());
    AddTreeNodes(nullptr, root);
    // Must follow the loading of the tree, because the filtered list asks IsPackageInTree about
    // each package.
    FillPackageList();
}

// Walks the siblings in a loop and calls itself for children, so the call depth grows with the
// nesting and not with the number of entries. Siblings are appended in chain order.
void CCustCtrlSelectPackagesPropDlg::AddTreeNodes(QTreeWidgetItem* parent, const CQNTreeNode* node) {
    for (; node; node = node->m_pNextSibling) {
        const CPackageTreeData* data = node->GetData();
        // An entry without a record ends its chain (an empty tree is one such root).
        if (!data)
            return;
        const bool category = data->IsCategory();
        // A package the project no longer has is dropped with what hangs below it.
        if (!category && !FindProjectPackage(data->CtrlID))
            continue;
        QTreeWidgetItem* item =
            InsertItem(parent, -1, category ? CategoryLabel(data->nCtrlID) : data->CtrlID, category);
        // The record is copied field by field, so edits in the dialog do not touch the screen's
        // stored nodes.
        auto record = NewRecord(data->type);
        record->nCtrlID = data->nCtrlID;
        record->CtrlID = data->CtrlID;
        record->Install = data->Install;
        record->Enabled = data->Enabled;
        record->Expanded = data->Expanded;
        static_cast<CRecordItem*>(item)->record = std::move(record);
        AddTreeNodes(item, node->m_pFirstChild);
    }
}

// Compares IDs exactly and returns the first match, or null when there is no list or no match. The
// package remains the property of the project's list.
CVRKPackage* CCustCtrlSelectPackagesPropDlg::FindProjectPackage(const std::string& id) const {
    if (!m_pPackages)
        return nullptr;
    for (const auto& package : *m_pPackages)
        if (package->m_strID == id)
            return package.get();
    return nullptr;
}

void CCustCtrlSelectPackagesPropDlg::FillPackageList() {
    m_list->clear();
    const CVRKLanguageFile* language = m_pScreen ? m_pScreen->GetLanguageManager().GetSelectedLanguage() : nullptr;
    // Without a selected screen language the list stays empty, even if the project has packages.
    if (!language || !m_pPackages)
        return;
    const CVRKLanguageMap shown = language->m_language;
    for (const auto& package : *m_pPackages) {
        // With m_nShowAll at 0 the tree is not searched at all; with any other value a package
        // already placed at any depth is left out.
        if (m_nShowAll != 0 && IsPackageInTree(package->m_strID))
            continue;
        SelectPackageLanguage(*package, shown);
        auto* entry = new QListWidgetItem(ToQt(package->m_strID));
        // The pointer is stored as void* and must be read back as void* too, as
        // AddSelectedPackages does. It is borrowed from the project's list, which has to outlive
        // the entries.
        entry->setData(kPackageRole, QVariant::fromValue(static_cast<void*>(package.get())));
        m_list->addItem(entry);
    }
}

bool CCustCtrlSelectPackagesPropDlg::IsPackageInTree(const std::string& id) const {
    // The iterator visits items at every depth, including those in closed branches.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        const CPackageTreeData* record = RecordOf(*it);
        if (IsPackage(record) && record->CtrlID == id)
            return true;
    }
    return false;
}

// Buttons

void CCustCtrlSelectPackagesPropDlg::UpdateButtons() {
    m_buttons[kAddCategory]->setEnabled(true);
    // Adding depends on the list's selection alone, so it is decided before the early return for a
    // tree without a selection.
    m_buttons[kAddPackages]->setEnabled(!m_list->selectedItems().isEmpty());
    QTreeWidgetItem* item = SelectedItem();
    if (!item) {
        for (EButton b : {kRemoveItem, kEditItem, kMoveUp, kMoveDown, kMoveLeft, kMoveRight, kRemovePackage})
            m_buttons[b]->setEnabled(false);
        return;
    }
    QTreeWidgetItem* parent = item->parent();
    // Top-level items have no parent item, so their position and count come from the tree widget.
    // Of three siblings, the one at index 0 can go down but not up, and the one at index 2 the
    // reverse.
    const int index = parent ? parent->indexOfChild(item) : m_tree->indexOfTopLevelItem(item);
    const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
    QTreeWidgetItem* previous =
        index > 0 ? (parent ? parent->child(index - 1) : m_tree->topLevelItem(index - 1)) : nullptr;
    const CPackageTreeData* previousRecord = RecordOf(previous);
    m_buttons[kRemoveItem]->setEnabled(true);
    m_buttons[kEditItem]->setEnabled(true);
    m_buttons[kMoveLeft]->setEnabled(parent != nullptr);
    m_buttons[kMoveUp]->setEnabled(previous != nullptr);
    m_buttons[kMoveDown]->setEnabled(index + 1 < count);
    // Moving right puts the item inside the sibling above it, so that sibling has to be a
    // category.
    m_buttons[kMoveRight]->setEnabled(previousRecord && previousRecord->IsCategory());
    if (const CPackageTreeData* record = RecordOf(item))
        m_buttons[kRemovePackage]->setEnabled(IsPackage(record));
}

bool CCustCtrlSelectPackagesPropDlg::OnTreeKey(const QKeyEvent& key) {
    // Other modifier bits are masked out, such as the one Qt sets for the numeric keypad, so
    // Insert and Delete work there too. The comparisons are exact, so Ctrl+Shift+P is not taken as
    // Ctrl+P.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (modifiers == Qt::NoModifier && key.key() == Qt::Key_Insert)
        AddCategory();
    else if (modifiers == Qt::NoModifier && key.key() == Qt::Key_Delete)
        RemoveSelectedItem();
    else if (modifiers == Qt::ControlModifier && key.key() == Qt::Key_P)
        EditSelectedItem();
    else if (modifiers == Qt::AltModifier && key.key() == Qt::Key_Up)
        MoveItemUp();
    else if (modifiers == Qt::AltModifier && key.key() == Qt::Key_Down)
        MoveItemDown();
    else if (modifiers == Qt::ControlModifier && key.key() == Qt::Key_U) {
        m_tree->clearSelection();
        m_tree->setCurrentItem(nullptr);
        UpdateButtons();
    } else
        return false;
    return true;
}

bool CCustCtrlSelectPackagesPropDlg::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps a handled key from the tree widget; any key OnTreeKey refuses goes on
    // to it as usual.
    if (watched == m_tree && event->type() == QEvent::KeyPress && OnTreeKey(*static_cast<QKeyEvent*>(event)))
        return true;
    // A click beside every item leaves nothing selected.
    if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The event was sent to the viewport, so its position is already in the coordinates itemAt
        // expects.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (!m_tree->itemAt(at)) {
            m_tree->clearSelection();
            m_tree->setCurrentItem(nullptr);
            UpdateButtons();
            return true;
        }
    }
    return CDialog::eventFilter(watched, event);
}

void CCustCtrlSelectPackagesPropDlg::AddCategory() {
    // The number is only proposed here. It enters m_ids after the dialog is accepted, so
    // cancelling leaves it free.
    const int number = FindFirstFreeID(m_ids);
    // With a category selected the new one goes inside it. With a package selected it goes to the
    // end of the package's own level, and with nothing selected to the end of the top level.
    QTreeWidgetItem* parent = SelectedItem();
    if (parent && IsPackage(RecordOf(parent)))
        parent = parent->parent();
    CScreenCategoryProps dialog(m_control.IsOnCustomScreen() ? m_control.GetIndex()
                                                             : CScreenCategoryProps::kNoTreeNumber,
                                this);
    dialog.m_pScreen = m_pScreen;
    dialog.m_nNumber = number;
    if (dialog.DoModal() != IDOK) {
        SelectEditingLanguage();
        return;
    }
    // The label is read in the language the texts were last stored in.
    QTreeWidgetItem* item = InsertItem(parent, -1, CategoryLabel(number), true);
    auto record = NewRecord(0);
    record->nCtrlID = number;
    record->Enabled = dialog.m_nEnabled;
    record->Install = dialog.m_nInstall;
    record->Expanded = dialog.m_nExpand;
    static_cast<CRecordItem*>(item)->record = std::move(record);
    m_ids.insert(m_ids.begin(), number);
    // The parent is selected rather than the new item, so adding several categories in a row puts
    // them side by side instead of nesting each in the last.
    FocusAndSelect(parent);
    UpdateButtons();
    SelectEditingLanguage();
    // Comes after the language has been set back, since the labels are read in whatever language
    // the screen has selected.
    RefreshCategoryTexts();
}

// The item must not be null and is gone on return. The subtree is walked while it is still in the
// tree, and DestroyItem runs only after the loop because the iterator reads the items.
void CCustCtrlSelectPackagesPropDlg::DeleteTreeItem(QTreeWidgetItem* item, bool removeTexts) {
    for (QTreeWidgetItemIterator it(item); *it; ++it) {
        // The iterator walks on past the item's own subtree; stop there.
        if (*it != item) {
            QTreeWidgetItem* up = (*it)->parent();
            // Climbs from the visited item towards the root. Meeting the starting item means it
            // lies below it; running out of parents means the walk has left the subtree.
            while (up && up != item)
                up = up->parent();
            if (!up)
                break;
        }
        const CPackageTreeData* record = RecordOf(*it);
        if (!record || !record->IsCategory())
            continue;
        // The number becomes free for a later category. Removing its name and description in all
        // languages keeps that category from starting with the old texts.
        RemoveIDFromList(m_ids, record->nCtrlID);
        if (removeTexts && m_pScreen) {
            m_pScreen->RemoveMessageFromAllLanguages(m_control.GetCategoryNameID(record->nCtrlID));
            m_pScreen->RemoveMessageFromAllLanguages(m_control.GetCategoryDescriptionID(record->nCtrlID));
        }
    }
    DestroyItem(item);
}

void CCustCtrlSelectPackagesPropDlg::RemoveSelectedItem() {
    if (QTreeWidgetItem* item = SelectedItem()) {
        DeleteTreeItem(item, true);
        // Only the filtered list depends on the tree's content: packages that were below the
        // removed item show up in it again.
        if (m_nShowAll == 1)
            FillPackageList();
    }
    UpdateButtons();
}

void CCustCtrlSelectPackagesPropDlg::EditSelectedItem() {
    QTreeWidgetItem* item = SelectedItem();
    CPackageTreeData* record = RecordOf(item);
    if (!record || !m_pScreen)
        return;
    // The screen's texts as they stand, for an inner dialog that is cancelled.
    CObjectList<CVRKLanguageFile>* tables = m_pScreen->GetLanguageManager().GetLanguageList();
    // The inner dialogs work on the screen's live tables, so undoing them needs a full stored copy
    // taken before they open. Reserving only saves reallocations and sets no limit.
    std::vector<uint8_t> savedTexts;
    savedTexts.reserve(32768);
    if (tables) {
        CArchive store(savedTexts, CArchive::store);
        tables->Serialize(store);
    }
    const auto restoreTexts = [&] {
        if (!tables)
            return;
        // The selected language is a pointer to one of the tables about to be removed, so it is
        // dropped first. SelectEditingLanguage chooses one again at the end of the method.
        m_pScreen->GetLanguageManager().SetSelectedLanguage(nullptr);
        tables->RemoveAll();
        CArchive load(savedTexts, CArchive::load);
        tables->Serialize(load);
    };

    if (record->IsCategory()) {
        CScreenCategoryProps dialog(m_control.IsOnCustomScreen() ? m_control.GetIndex()
                                                                 : CScreenCategoryProps::kNoTreeNumber,
                                    this);
        dialog.m_pScreen = m_pScreen;
        dialog.m_nNumber = record->nCtrlID;
        dialog.m_nEnabled = record->Enabled;
        dialog.m_nInstall = record->Install;
        dialog.m_nExpand = record->Expanded;
        if (dialog.DoModal() == IDOK) {
            // The record changes only on OK. On Cancel it still has its old values, so only the
            // texts have to be put back.
            record->nCtrlID = dialog.m_nNumber;
            record->Enabled = dialog.m_nEnabled;
            record->Install = dialog.m_nInstall;
            record->Expanded = dialog.m_nExpand;
        } else {
            restoreTexts();
        }
    } else {
        CVRKPackage* package = FindProjectPackage(record->CtrlID);
        // The program installs the package dialog with the ID locked: the tree names its
        // packages by ID, and a rename would cut an item off its package.
        const PackageDialogRunner& run = GetPackageDialogRunner();
        // Nothing has been changed up to this point, so leaving here needs no restoring and no
        // language reset.
        if (!package || !run)
            return;
        if (const CVRKLanguageFile* shown = m_pScreen->GetLanguageManager().GetSelectedLanguage())
            SelectPackageLanguage(*package, shown->m_language);
        // The package dialog edits the package object directly, so the package needs its own copy
        // besides the screen's texts. Cancel loads it back into the same object, which keeps the
        // pointers held by the list entries valid.
        std::vector<uint8_t> savedPackage;
        savedPackage.reserve(8192);
        {
            CArchive store(savedPackage, CArchive::store);
            package->Serialize(store);
        }
        if (!run(this, *package)) {
            CArchive load(savedPackage, CArchive::load);
            package->Serialize(load);
            restoreTexts();
        }
    }
    SelectEditingLanguage();
    RefreshCategoryTexts();
}

void CCustCtrlSelectPackagesPropDlg::RefreshCategoryTexts() {
    // Package items are passed over because their label is the package ID, which does not depend
    // on the language.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (const CPackageTreeData* record = RecordOf(*it); record && record->IsCategory())
            (*it)->setText(0, ToQt(CategoryLabel(record->nCtrlID)));
}

void CCustCtrlSelectPackagesPropDlg::AddSelectedPackages() {
    // Without a selection the first top-level item decides: if it is a category the packages go
    // into it, if it is a package they go to the top level. An empty tree gives null, which is the
    // top level as well.
    QTreeWidgetItem* target = SelectedItem();
    if (!target)
        target = m_tree->topLevelItem(0);
    if (target && IsPackage(RecordOf(target)))
        target = target->parent();
    bool added = false;
    // Going through the rows adds the packages in the sorted order of the list, not in the order
    // they were clicked.
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* entry = m_list->item(row);
        if (!entry->isSelected())
            continue;
        const auto* package = static_cast<const CVRKPackage*>(entry->data(kPackageRole).value<void*>());
        QTreeWidgetItem* item = InsertItem(target, -1, package->m_strID, false);
        auto record = NewRecord(1);
        record->CtrlID = package->m_strID;
        static_cast<CRecordItem*>(item)->record = std::move(record);
        added = true;
        FocusAndSelect(target);
    }
    // The list is filled again only after the loop, because filling clears the very entries the
    // loop is walking.
    if (added && m_nShowAll == 1)
        FillPackageList();
    UpdateButtons();
}

void CCustCtrlSelectPackagesPropDlg::RemoveSelectedPackage() {
    QTreeWidgetItem* item = SelectedItem();
    // Also covers an empty selection, for which RecordOf gives null. A category is left alone
    // here; RemoveSelectedItem handles those.
    if (!IsPackage(RecordOf(item)))
        return;
    DestroyItem(item);
    if (m_nShowAll == 1)
        FillPackageList();
    UpdateButtons();
}

// Moves

void CCustCtrlSelectPackagesPropDlg::MoveTo(QTreeWidgetItem* item, QTreeWidgetItem* newParent, int index) {
    {
        // Taking out a selected item would otherwise run UpdateButtons in the middle of the move.
        // The index is the position after the item has been taken out, so callers have to work it
        // out with that in mind.
        const QSignalBlocker block(m_tree);
        if (QTreeWidgetItem* parent = item->parent())
            parent->removeChild(item);
        else
            m_tree->takeTopLevelItem(m_tree->indexOfTopLevelItem(item));
        if (newParent)
            newParent->insertChild(index, item);
        else
            m_tree->insertTopLevelItem(index, item);
    }
    CollapseAll(item);
    m_tree->clearSelection();
    FocusAndSelect(item);
    UpdateButtons();
}

void CCustCtrlSelectPackagesPropDlg::MoveItemUp() {
    QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return;
    QTreeWidgetItem* parent = item->parent();
    const int index = parent ? parent->indexOfChild(item) : m_tree->indexOfTopLevelItem(item);
    // The first sibling cannot go higher; it stays where it is and only gets focus and selection
    // again.
    if (index <= 0) {
        FocusAndSelect(item);
        return;
    }
    MoveTo(item, parent, index - 1);
}

void CCustCtrlSelectPackagesPropDlg::MoveItemDown() {
    QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return;
    QTreeWidgetItem* parent = item->parent();
    const int index = parent ? parent->indexOfChild(item) : m_tree->indexOfTopLevelItem(item);
    const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
    // The last sibling stays in place. Otherwise, for A, B, C with A selected, A is taken out,
    // leaving B, C, and goes back in at 1, which gives B, A, C.
    if (index + 1 >= count) {
        FocusAndSelect(item);
        return;
    }
    // Once taken out, the item goes in after its former next sibling.
    MoveTo(item, parent, index + 1);
}

void CCustCtrlSelectPackagesPropDlg::MoveItemRight() {
    QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return;
    QTreeWidgetItem* parent = item->parent();
    const int index = parent ? parent->indexOfChild(item) : m_tree->indexOfTopLevelItem(item);
    QTreeWidgetItem* previous =
        index > 0 ? (parent ? parent->child(index - 1) : m_tree->topLevelItem(index - 1)) : nullptr;
    if (!previous || IsPackage(RecordOf(previous))) {
        FocusAndSelect(item);
        return;
    }
    // The item becomes the last child of the sibling above it: if that category has two children,
    // the item goes in at index 2. Taking the item out does not alter this count, as it is not
    // among those children.
    MoveTo(item, previous, previous->childCount());
}

void CCustCtrlSelectPackagesPropDlg::MoveItemLeft() {
    QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return;
    QTreeWidgetItem* parent = item->parent();
    if (!parent) {
        FocusAndSelect(item);
        return;
    }
    QTreeWidgetItem* grandparent = parent->parent();
    // The item lands directly behind its former parent: with the parent at index 2 it goes to 3.
    // Removing it from the parent does not shift the parent's own position.
    const int parentIndex = grandparent ? grandparent->indexOfChild(parent) : m_tree->indexOfTopLevelItem(parent);
    MoveTo(item, grandparent, parentIndex + 1);
}

// OK

void CCustCtrlSelectPackagesPropDlg::BuildTreeNodes(CQNTreeNode* node, QTreeWidgetItem* item) const {
    // Siblings are handled by the loop and children by recursion. A null item leaves the node
    // without a record, the form AddTreeNodes reads as an empty tree.
    for (; item;) {
        // The node gets its own copy, because the item deletes its record when the dialog is
        // destroyed.
        if (const CPackageTreeData* record = RecordOf(item))
            node->SetData(new CPackageTreeData(*record));
        if (item->childCount() > 0) {
            node->m_pFirstChild = new CQNTreeNode;
            BuildTreeNodes(node->m_pFirstChild, item->child(0));
        }
        QTreeWidgetItem* parent = item->parent();
        const int index = parent ? parent->indexOfChild(item) : m_tree->indexOfTopLevelItem(item);
        QTreeWidgetItem* next = parent ? parent->child(index + 1) : m_tree->topLevelItem(index + 1);
        // Checked before a sibling node is made, so that the chain does not end in a node without
        // a record.
        if (!next)
            return;
        auto* sibling = new CQNTreeNode;
        node->LinkSibling(sibling);
        node = sibling;
        item = next;
    }
}

void CCustCtrlSelectPackagesPropDlg::OnOK() {
    m_control.SetCtrlIDList(m_ids);
    // The smart pointer frees the new nodes through FreeTreeNodes unless release hands them to the
    // screen, so nothing leaks when the screen does not know the control.
    std::unique_ptr<CQNTreeNode, void (*)(CQNTreeNode*)> root(new CQNTreeNode, FreeTreeNodes);
    BuildTreeNodes(root.get(), m_tree->topLevelItem(0));
    const int id = m_control.GetID();
    if (auto* progress = dynamic_cast<CVRKScreenCustomProgress*>(m_pScreen)) {
        if (progress->FindCustomCtrlInfo(id)) {
            // The stored tree is cleared before the new one is set, and both steps depend on the
            // screen having an entry for this control ID.
            progress->ClearCtrlPackageTree(id);
            progress->SetCtrlPackageTree(id, root.release());
        }
    } else if (auto* custom = dynamic_cast<CVRKScreenCustom*>(m_pScreen)) {
        if (custom->FindCustomCtrlInfo(id)) {
            custom->ClearCtrlPackageTree(id);
            custom->SetCtrlPackageTree(id, root.release());
        }
    }
    CDialog::OnOK();
}
