/*
 * Edits a tree of categories and packages in widgets that work on their own copies of the records.
 * FillTree turns the screen's node chain into tree items, the commands change those items, and
 * ExchangeTree builds a new chain from them when the page is stored. Category numbers are the
 * exception: they are taken from and given back to the screen at once. Buttons, keys and double
 * clicks meet in OnCommand, which asks IsCommandEnabled first, and some handlers count on that
 * check. Labels are derived from the records, so RefreshLabels has to run after a change of
 * language or of a category's texts.
 */
#include "screenedit/ui/ScreenPropsSelectPackages.h"

#include "platform/ServiceSlot.h"
#include "common/ui/SpellCheckEdit.h"
#include "common/ui/VRKEdit.h"
#include "model/VRKPackage.h"
#include "model/base/VRKLanguageMap.h"
#include "model/document/DesignDoc.h"
#include "model/document/ui/LanguageSelectorComboBox.h"
#include "platform/Archive.h"
#include "platform/qt/QtText.h"
#include "screenedit/ui/ScreenCategoryProps.h"
#include "screens/PackageTreeData.h"
#include "screens/QNTreeNode.h"
#include "screens/VRKScreenSelectPackages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

namespace {

// The slot is a function-local static, built on the first call, so code that runs during the
// static initialisation of another file still meets a constructed slot.
CServiceSlot<PackageDialogRunner>& DialogRunner() {
    static CServiceSlot<PackageDialogRunner> runner{"package properties dialog"};
    return runner;
}
VRK_LIST_SERVICE_SLOT(DialogRunner);

// A tree entry with the record it stands for.
class CPackageTreeItem : public QTreeWidgetItem {
public:
    // Copies the record, so a change made through the item leaves the screen's own nodes alone
    // until the tree is stored.
    explicit CPackageTreeItem(const CPackageTreeData& record) : m_record(record) {}
    CPackageTreeData m_record;
};

// The cast is unchecked. It holds because FillTree, AddCategory and AddPackages put only
// CPackageTreeItem objects into the tree; a plain QTreeWidgetItem added there would break it.
CPackageTreeData& Record(QTreeWidgetItem* item) { return static_cast<CPackageTreeItem*>(item)->m_record; }
const CPackageTreeData& Record(const QTreeWidgetItem* item) {
    return static_cast<const CPackageTreeItem*>(item)->m_record;
}

// Category numbers count from 0 but message IDs from 1, padded to three digits: number 0 gives
// IDS_CTRL_CATEGORY_NAME_001 and 11 gives IDS_CTRL_CATEGORY_NAME_012. The prefix has 23
// characters, so even the longest int fits in the buffer.
std::string CategoryNameID(int number) {
    char id[40];
    std::snprintf(id, sizeof id, "IDS_CTRL_CATEGORY_NAME_%.3d", number + 1);
    return id;
}

// Gives null for a screen of another kind and also for a null screen, so callers can pass
// m_pScreen without testing it first.
CVRKScreenSelectPackages* AsSelectPackages(CVRKScreenBase* screen) {
    return dynamic_cast<CVRKScreenSelectPackages*>(screen);
}

// The item's siblings: the children of its parent, or the tree's top level.
int IndexAmongSiblings(QTreeWidgetItem* item) {
    QTreeWidgetItem* parent = item->parent();
    return parent ? parent->indexOfChild(item) : item->treeWidget()->indexOfTopLevelItem(item);
}

// Null when there is no such sibling. The first item asks for index -1 when it looks for the one
// before it.
QTreeWidgetItem* SiblingAt(QTreeWidget* tree, QTreeWidgetItem* parent, int index) {
    if (index < 0)
        return nullptr;
    return parent ? parent->child(index) : tree->topLevelItem(index);
}

// Detaches the item with everything below it and does not delete it. Until InsertItem or addChild
// puts it back, the caller owns it.
QTreeWidgetItem* TakeItem(QTreeWidgetItem* item) {
    QTreeWidget* tree = item->treeWidget();
    QTreeWidgetItem* parent = item->parent();
    return parent ? parent->takeChild(parent->indexOfChild(item))
                  : tree->takeTopLevelItem(tree->indexOfTopLevelItem(item));
}

// The index counts the siblings as they stand now, so for a move it must fit the list from which
// the item has already been taken.
void InsertItem(QTreeWidget* tree, QTreeWidgetItem* parent, int index, QTreeWidgetItem* item) {
    if (parent)
        parent->insertChild(index, item);
    else
        tree->insertTopLevelItem(index, item);
}

// Works only on an item that is in a tree, since the expanded state is kept by the view; Move
// therefore calls it after putting the item back.
void Collapse(QTreeWidgetItem* item) {
    item->setExpanded(false);
    for (int i = 0; i < item->childCount(); ++i)
        Collapse(item->child(i));
}

// Adds the item's own number first, then those of all categories below it at any depth. Packages
// have no number to collect.
void CollectCategories(const QTreeWidgetItem* item, std::vector<int>& numbers) {
    if (Record(item).IsCategory())
        numbers.push_back(Record(item).nCtrlID);
    for (int i = 0; i < item->childCount(); ++i)
        CollectCategories(item->child(i), numbers);
}

// Compares only package entries, so a category never counts as a match, and stops at the first one
// found.
bool TreeHoldsPackage(const QTreeWidgetItem* item, const std::string& id) {
    if (!Record(item).IsCategory() && Record(item).CtrlID == id)
        return true;
    for (int i = 0; i < item->childCount(); ++i)
        if (TreeHoldsPackage(item->child(i), id))
            return true;
    return false;
}

// The nodes of the items, in order, as a chain of siblings with their children below.
CQNTreeNode* NodesOf(const std::vector<const QTreeWidgetItem*>& items) {
    // An empty list gives null, which serves both as the end of the recursion below an entry
    // without children and as the value for an empty tree.
    CQNTreeNode* first = nullptr;
    CQNTreeNode* last = nullptr;
    for (const QTreeWidgetItem* item : items) {
        auto* node = new CQNTreeNode;
        // The node gets a new copy of the record, so the chain does not depend on the tree items,
        // which may be deleted while the screen still holds it.
        node->SetData(new CPackageTreeData(Record(item)));
        std::vector<const QTreeWidgetItem*> children;
        for (int i = 0; i < item->childCount(); ++i)
            children.push_back(item->child(i));
        node->m_pFirstChild = NodesOf(children);
        // Linking to the last node rather than the first keeps the order of the items.
        if (last)
            last->LinkSibling(node);
        else
            first = node;
        last = node;
    }
    return first;
}

// Null without a document or when no package has exactly this ID. FillTree uses that to leave out
// stale entries, Edit to open nothing.
CVRKPackage* FindPackage(CDesignDoc* document, const std::string& id) {
    if (!document)
        return nullptr;
    for (size_t i = 0; i < document->m_Packages.GetCount(); ++i)
        if (document->m_Packages[i]->m_strID == id)
            return document->m_Packages[i];
    return nullptr;
}

} // namespace

PackageDialogRunner SetPackageDialogRunner(PackageDialogRunner runner) { return DialogRunner().Install(std::move(runner)); }

const PackageDialogRunner& GetPackageDialogRunner() { return DialogRunner().Get(); }

CScreenPropsSelectPackages::CScreenPropsSelectPackages()
    : CScreenTypePage("Select Packages", "SELECT_PACKAGES_SCREEN_PROPERTIES") {
    auto* instructions = new QGroupBox(QStringLiteral("Instructions"), this);
    auto* instructionsGrid = new QGridLayout(instructions);
    auto* text = new CSpellCheckEdit(instructions);
    m_totalSize = new QCheckBox(QStringLiteral("Show &total size"), instructions);
    auto* spaceRequired = new CVRKEdit(instructions);
    auto* descriptions = new QCheckBox(QStringLiteral("Show package &descriptions"), instructions);
    instructionsGrid->addWidget(new QLabel(QStringLiteral("Text:"), instructions), 0, 0);
    instructionsGrid->addWidget(text, 1, 0, 1, 2);
    instructionsGrid->addWidget(m_totalSize, 2, 0);
    instructionsGrid->addWidget(spaceRequired, 2, 1);
    instructionsGrid->addWidget(descriptions, 3, 0);
    Content()->addWidget(instructions, 0, 0);

    auto* packages = new QGroupBox(QStringLiteral("Select packages"), this);
    auto* grid = new QGridLayout(packages);
    m_tree = new QTreeWidget(packages);
    m_tree->setHeaderHidden(true);
    // A double click is taken for Edit, so it must not open or close the category as well.
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Both are watched because key presses arrive at the tree itself while mouse presses arrive at
    // its viewport; eventFilter tells them apart by the watched object.
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
    m_list = new QListWidget(packages);
    m_list->setSortingEnabled(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The order of this table is the order on the page. All buttons go in the row under the tree
    // except the two that carry packages between list and tree, which stand between them.
    const struct {
        int id;
        const char* text;
        const char* tip;
    } buttons[] = {
        {kAddCategory, "+", "Add a category"},
        {kRemove, "-", "Remove selected item(s)"},
        {kEdit, "*", "Edit selected item"},
        {kMoveUp, "\u25b2", "Move selected item up"},
        {kMoveDown, "\u25bc", "Move selected item down"},
        {kMoveRight, "\u25b6", "Move selected item right"},
        {kMoveLeft, "\u25c0", "Move selected item left"},
        {kAddPackages, "<", "Add selected package(s)"},
        {kRemovePackage, ">", nullptr},
    };
    auto* treeButtons = new QHBoxLayout;
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    for (const auto& button : buttons) {
        auto* push = new QPushButton(QString::fromUtf8(button.text), packages);
        push->setAutoDefault(false);
        push->setMaximumWidth(32);
        if (button.tip)
            push->setToolTip(QString::fromLatin1(button.tip));
        m_buttons[button.id] = push;
        if (button.id == kAddPackages || button.id == kRemovePackage)
            middle->addWidget(push);
        else
            treeButtons->addWidget(push);
        // Copied because the lambda outlives the loop and the table; a captured reference to the
        // entry would dangle at the first click.
        const int command = button.id;
        connect(push, &QPushButton::clicked, this, [this, command] { OnCommand(command); });
    }
    middle->addStretch(1);
    treeButtons->addStretch(1);
    m_filter[0] = new QRadioButton(QStringLiteral("Show &all"), packages);
    m_filter[1] = new QRadioButton(QStringLiteral("Show &unused"), packages);
    auto* filters = new QHBoxLayout;
    filters->addWidget(m_filter[0]);
    filters->addWidget(m_filter[1]);
    grid->addWidget(new QLabel(QStringLiteral("Tree:"), packages), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Packages:"), packages), 0, 2);
    grid->addWidget(m_tree, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_list, 1, 2);
    grid->addLayout(treeButtons, 2, 0);
    grid->addLayout(filters, 2, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(2, 2);
    Content()->addWidget(packages, 1, 0);
    Content()->setRowStretch(1, 1);

    // Makes the read and write pair for one int option from its getter and setter. On a screen of
    // another kind the read gives no value and the write does nothing.
    const auto flag = [](int (CVRKScreenSelectPackages::*get)() const, void (CVRKScreenSelectPackages::*set)(int)) {
        return std::pair<ReadOption, WriteOption>{
            [get](CVRKScreenBase& screen) -> std::optional<int> {
                if (auto* packagesScreen = AsSelectPackages(&screen))
                    return (packagesScreen->*get)();
                return std::nullopt;
            },
            [set](CVRKScreenBase& screen, int value) {
                if (auto* packagesScreen = AsSelectPackages(&screen))
                    (packagesScreen->*set)(value);
            }};
    };
    const auto descriptionsFlag = flag(&CVRKScreenSelectPackages::GetDescriptions, &CVRKScreenSelectPackages::SetDescriptions);
    const auto totalSizeFlag = flag(&CVRKScreenSelectPackages::GetTotalSize, &CVRKScreenSelectPackages::SetTotalSize);
    const auto filterFlag = flag(&CVRKScreenSelectPackages::GetPackageShowType, &CVRKScreenSelectPackages::SetPackageShowType);
    BindCheck(descriptions, descriptionsFlag.first, descriptionsFlag.second);
    BindCheck(m_totalSize, totalSizeFlag.first, totalSizeFlag.second);
    BindRadio({m_filter[0], m_filter[1]}, filterFlag.first, filterFlag.second, 1);
    BindMessage(text, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS");
    BindMessage(spaceRequired, "IDS_CTRL_STATICTEXT_SPACEREQUIRED");
    AddEnableRule(m_totalSize, {spaceRequired});

    // The signal clicked comes from the user only, not from setChecked. A filter set by code
    // therefore does not refill the list, and whoever sets it must call FillPackageList.
    for (QRadioButton* filter : m_filter)
        connect(filter, &QRadioButton::clicked, this, [this] {
            FillPackageList();
            UpdateButtons();
        });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &CScreenPropsSelectPackages::UpdateButtons);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CScreenPropsSelectPackages::UpdateButtons);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { OnCommand(kEdit); });
}

CScreenPropsSelectPackages::~CScreenPropsSelectPackages() {
    // The items go with the tree after this page's part is gone: nothing may answer them.
    m_tree->blockSignals(true);
    m_list->blockSignals(true);
}

// Deletes the item with all its children, so records needed afterwards must be read before the
// call. As the signals are blocked, the buttons do not follow by themselves; OnCommand updates
// them when the command is done.
void CScreenPropsSelectPackages::DeleteItem(QTreeWidgetItem* item) {
    // Deleting the selected item announces the change while the item is half destroyed.
    const QSignalBlocker block(m_tree);
    m_tree->clearSelection();
    m_tree->setCurrentItem(nullptr);
    delete item;
}

// Null for a command without a button. The lookup uses find so that asking for an unknown command
// adds no entry to the map.
QPushButton* CScreenPropsSelectPackages::Button(int command) const {
    const auto found = m_buttons.find(command);
    return found == m_buttons.end() ? nullptr : found->second;
}

bool CScreenPropsSelectPackages::OnInitDialog() {
    {
        // FillTree leaves a tree that has entries as it is, so without this the entries of an
        // earlier showing would stay instead of those of the screen. The blocker keeps
        // UpdateButtons from running while the items go.
        const QSignalBlocker block(m_tree);
        m_tree->clear();
    }
    CScreenTypePage::OnInitDialog();
    UpdateButtons();
    m_tree->clearSelection();
    return true;
}

void CScreenPropsSelectPackages::DoDataExchange(CDataExchange& dx) {
    // In loading, this first pass fills the package list by the filter button as it stood before
    // the base class's exchange; the second pass fills it by the state found afterwards.
    ExchangeTree(dx.m_bSaveAndValidate);
    CScreenTypePage::DoDataExchange(dx);
    // Again, so that the labels follow the language just chosen.
    ExchangeTree(dx.m_bSaveAndValidate);
}

// Loading keeps a tree that already has entries, while storing replaces the screen's whole chain
// with what the tree holds, not merging the two. An empty tree is stored as null. A screen of
// another kind is left alone in both directions.
void CScreenPropsSelectPackages::ExchangeTree(bool save) {
    CVRKScreenSelectPackages* screen = AsSelectPackages(m_pScreen);
    if (!screen)
        return;
    if (!save) {
        FillTree();
        FillPackageList();
        return;
    }
    std::vector<const QTreeWidgetItem*> top;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        top.push_back(m_tree->topLevelItem(i));
    // The items hold copies of the records, so clearing the screen's nodes first loses nothing
    // that NodesOf needs.
    screen->ClearPackageTree();
    screen->SetPackageTree(NodesOf(top));
}

// A tree with entries may hold changes not yet stored, so it is only relabelled here. To load the
// screen's tree afresh, empty the widget first, as OnInitDialog does.
void CScreenPropsSelectPackages::FillTree() {
    CVRKScreenSelectPackages* screen = AsSelectPackages(m_pScreen);
    if (m_tree->topLevelItemCount() > 0 || !screen) {
        RefreshLabels();
        return;
    }
    CDesignDoc* document = CDesignDoc::GetCurrent();
    // Held in a std::function because the lambda calls itself for the children of a category.
    const std::function<void(const CQNTreeNode*, QTreeWidgetItem*)> add = [&](const CQNTreeNode* node,
                                                                               QTreeWidgetItem* parent) {
        for (; node; node = node->m_pNextSibling) {
            const CPackageTreeData* data = node->GetData();
            // A package the project no longer has is left out; the next store drops it.
            if (!data || (!data->IsCategory() && !FindPackage(document, data->CtrlID)))
                continue;
            auto* item = new CPackageTreeItem(*data);
            if (parent)
                parent->addChild(item);
            else
                m_tree->addTopLevelItem(item);
            item->setIcon(0, style()->standardIcon(data->IsCategory() ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
            // Only categories are followed downwards. Nodes below a skipped entry are not visited
            // either, but its siblings still are.
            if (data->IsCategory())
                add(node->m_pFirstChild, item);
        }
    };
    add(screen->GetPackageTree(), nullptr);
    RefreshLabels();
}

// Takes a category's label from the screen's texts in the language now selected there, so
// languages must be restored before this is called. Without a screen the message ID itself is
// shown. Packages show their ID in every language.
void CScreenPropsSelectPackages::RefreshLabels() {
    CStaticLanguageManager* texts = m_pScreen ? &m_pScreen->GetLanguageManager() : nullptr;
    const std::function<void(QTreeWidgetItem*)> label = [&](QTreeWidgetItem* item) {
        const CPackageTreeData& record = Record(item);
        if (record.IsCategory()) {
            const std::string id = CategoryNameID(record.nCtrlID);
            item->setText(0, ToQt(texts ? texts->GetMessage(id) : id));
        } else {
            item->setText(0, ToQt(record.CtrlID));
        }
        for (int i = 0; i < item->childCount(); ++i)
            label(item->child(i));
    };
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        label(m_tree->topLevelItem(i));
}

// Refilling drops the list's selection, so UpdateButtons should follow. With the unused filter on,
// a package anywhere in the tree is left out: of A and B, with A inside a category, only B is
// listed.
void CScreenPropsSelectPackages::FillPackageList() {
    m_list->clear();
    CDesignDoc* document = CDesignDoc::GetCurrent();
    if (!document)
        return;
    const bool unusedOnly = m_filter[1]->isChecked();
    for (size_t i = 0; i < document->m_Packages.GetCount(); ++i) {
        const std::string& id = document->m_Packages[i]->m_strID;
        bool used = false;
        // With all packages shown the loop never runs, so used stays false and each one is listed.
        for (int top = 0; unusedOnly && !used && top < m_tree->topLevelItemCount(); ++top)
            used = TreeHoldsPackage(m_tree->topLevelItem(top), id);
        if (!used)
            m_list->addItem(ToQt(id));
    }
}

// Holds the conditions for all commands in one place, for the buttons' state and for OnCommand
// alike. Move uses the parent or previous sibling without testing it, so loosening a case here can
// make it follow a null pointer.
bool CScreenPropsSelectPackages::IsCommandEnabled(int command) const {
    QTreeWidgetItem* selected = m_tree->selectedItems().value(0);
    const int index = selected ? IndexAmongSiblings(selected) : -1;
    QTreeWidgetItem* parent = selected ? selected->parent() : nullptr;
    // Counts the selected item too. Among three siblings, index 0 can move down (1 < 3) but not
    // up, and index 2 can move up but not down (3 < 3 fails).
    const int siblings = selected ? (parent ? parent->childCount() : m_tree->topLevelItemCount()) : 0;
    switch (command) {
    case kAddCategory: {
        CVRKScreenSelectPackages* screen = AsSelectPackages(m_pScreen);
        // Here -99 stands for no category number left; AddCategory tests for the same value.
        return screen && screen->GetFreeCategoryID() != -99;
    }
    case kRemove:
    case kEdit:
        return selected;
    case kMoveUp:
        return selected && index > 0;
    case kMoveDown:
        return selected && index + 1 < siblings;
    // Moving right means going into the sibling just above, so that sibling must exist and be a
    // category, since packages hold no children.
    case kMoveRight: {
        QTreeWidgetItem* previous = selected ? SiblingAt(m_tree, parent, index - 1) : nullptr;
        return previous && Record(previous).IsCategory();
    }
    // Only an entry inside a category has a level to leave.
    case kMoveLeft:
        return parent;
    case kAddPackages:
        return !m_list->selectedItems().isEmpty();
    case kRemovePackage:
        return selected && !Record(selected).IsCategory();
    default:
        return false;
    }
}

void CScreenPropsSelectPackages::UpdateButtons() {
    for (const auto& [command, button] : m_buttons)
        button->setEnabled(IsCommandEnabled(command));
}

// The check is repeated here because keys and double clicks arrive without passing a button that
// could be disabled.
void CScreenPropsSelectPackages::OnCommand(int command) {
    if (!IsCommandEnabled(command))
        return;
    switch (command) {
    case kAddCategory:
        AddCategory();
        break;
    case kRemove:
        Remove();
        break;
    case kEdit:
        Edit();
        break;
    case kMoveUp:
    case kMoveDown:
    case kMoveLeft:
    case kMoveRight:
        Move(command);
        break;
    case kAddPackages:
        AddPackages();
        break;
    case kRemovePackage:
        RemovePackage();
        break;
    default:
        break;
    }
    // Needed even when the selection stays the same: a move changes which neighbours exist, a new
    // category may use up the last number, and DeleteItem blocks the tree's signals.
    UpdateButtons();
}

// Null leaves nothing selected, which makes the top level the target for the next new category.
void CScreenPropsSelectPackages::SelectItem(QTreeWidgetItem* item) {
    m_tree->setFocus();
    m_tree->clearSelection();
    if (item) {
        m_tree->setCurrentItem(item);
        item->setSelected(true);
    }
}

// Null means the top level, also for a selected package that stands there. With package P in
// category C, selecting either gives C. With nothing selected, firstTopLevel picks the first top
// entry if it is a category; AddPackages asks for this and AddCategory does not.
QTreeWidgetItem* CScreenPropsSelectPackages::TargetCategory(bool firstTopLevel) const {
    QTreeWidgetItem* selected = m_tree->selectedItems().value(0);
    if (selected)
        return Record(selected).IsCategory() ? selected : selected->parent();
    QTreeWidgetItem* first = firstTopLevel ? m_tree->topLevelItem(0) : nullptr;
    return first && Record(first).IsCategory() ? first : nullptr;
}

// Puts the page's picker and the screen's texts back to the document's current language after a
// dialog that may have switched them. A primary language of -1 counts as none chosen and changes
// nothing.
void CScreenPropsSelectPackages::RestoreLanguages() {
    CDesignDoc* document = CDesignDoc::GetCurrent();
    if (!document || document->m_CurrentLanguage.m_nPrimary == -1)
        return;
    const CVRKLanguageMap& current = document->m_CurrentLanguage;
    {
        // The picker is only brought back in line here, so its change must not be handled as a
        // choice by the user.
        const QSignalBlocker block(LanguagePicker());
        LanguagePicker()->SelectLanguage(current.m_nPrimary, current.m_secondary);
    }
    if (m_pScreen)
        m_pScreen->GetLanguageManager().SelectLanguage(current.m_nPrimary, current.m_secondary);
}

// Reserves nothing before the dialog ends: the number is registered with the screen only after OK,
// so after Cancel the next call can get the same one.
void CScreenPropsSelectPackages::AddCategory() {
    CVRKScreenSelectPackages* screen = AsSelectPackages(m_pScreen);
    const int number = screen ? screen->GetFreeCategoryID() : -99;
    if (number == -99)
        return;
    QTreeWidgetItem* target = TargetCategory(false);
    CScreenCategoryProps dialog(CScreenCategoryProps::kNoTreeNumber, this);
    dialog.m_nNumber = number;
    dialog.m_pScreen = screen;
    if (dialog.DoModal() == IDOK) {
        CPackageTreeData record;
        record.type = 0;
        record.nCtrlID = number;
        record.Install = dialog.m_nInstall;
        record.Enabled = dialog.m_nEnabled;
        record.Expanded = dialog.m_nExpand;
        auto* item = new CPackageTreeItem(record);
        item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
        if (target)
            target->addChild(item);
        else
            m_tree->addTopLevelItem(item);
        screen->AddCategoryID(number);
        // Selects the category that received the new entry, not the entry itself, so that several
        // added in a row become siblings instead of nesting ever deeper.
        SelectItem(target);
    }
    RestoreLanguages();
    // The new item has had only an icon so far and gets its name here, in the language
    // RestoreLanguages has just selected.
    RefreshLabels();
}

// The dialogs work on the live screen and the live package, so their contents are first serialized
// to bytes and read back when the user cancels. A changed category's states go to the tree item
// and reach the screen with the next store.
void CScreenPropsSelectPackages::Edit() {
    QTreeWidgetItem* selected = m_tree->selectedItems().value(0);
    if (!selected || !m_pScreen)
        return;
    std::vector<uint8_t> screenCopy;
    {
        CArchive store(screenCopy, CArchive::store);
        m_pScreen->Serialize(store);
    }
    // Clear comes first so that the load starts from an emptied screen and does not meet what the
    // dialog left there.
    const auto restoreScreen = [&] {
        m_pScreen->Clear();
        CArchive load(screenCopy, CArchive::load);
        m_pScreen->Serialize(load);
    };
    // Refers to the tree item's copy, not to a node of the screen, so it stays valid when
    // restoreScreen replaces the screen's contents.
    CPackageTreeData& record = Record(selected);
    if (record.IsCategory()) {
        CScreenCategoryProps dialog(CScreenCategoryProps::kNoTreeNumber, this);
        dialog.m_nNumber = record.nCtrlID;
        dialog.m_pScreen = m_pScreen;
        dialog.m_nInstall = record.Install;
        dialog.m_nEnabled = record.Enabled;
        dialog.m_nExpand = record.Expanded;
        const bool ok = dialog.DoModal() == IDOK;
        if (ok) {
            record.Install = dialog.m_nInstall;
            record.Enabled = dialog.m_nEnabled;
            record.Expanded = dialog.m_nExpand;
        }
        RestoreLanguages();
        if (!ok)
            restoreScreen();
        RefreshLabels();
        return;
    }
    CVRKPackage* package = FindPackage(CDesignDoc::GetCurrent(), record.CtrlID);
    if (!package || !DialogRunner().Get())
        return;
    std::vector<uint8_t> packageCopy;
    {
        CArchive store(packageCopy, CArchive::store);
        package->Serialize(store);
    }
    const bool ok = DialogRunner().Get()(this, *package);
    if (!ok) {
        CArchive load(packageCopy, CArchive::load);
        package->Serialize(load);
    }
    RestoreLanguages();
    if (!ok)
        restoreScreen();
    RefreshLabels();
}

// Removes a category with all it holds. With category 2 containing category 5 and a package, the
// numbers 2 and 5 are both given up and the package may become unused again.
void CScreenPropsSelectPackages::Remove() {
    QTreeWidgetItem* selected = m_tree->selectedItems().value(0);
    CVRKScreenSelectPackages* screen = AsSelectPackages(m_pScreen);
    if (!selected)
        return;
    std::vector<int> numbers;
    // Must come before DeleteItem, which destroys the records the numbers are read from.
    CollectCategories(selected, numbers);
    if (screen)
        for (int number : numbers)
            screen->RemoveCategoryID(number);
    DeleteItem(selected);
    if (m_filter[1]->isChecked())
        FillPackageList();
}

// Up and down stay among the siblings, right appends to the category just above, and left places
// the item directly after its former parent. Children travel along.
void CScreenPropsSelectPackages::Move(int command) {
    QTreeWidgetItem* item = m_tree->selectedItems().value(0);
    if (!item)
        return;
    QTreeWidgetItem* parent = item->parent();
    const int index = IndexAmongSiblings(item);
    switch (command) {
    case kMoveUp:
        TakeItem(item);
        InsertItem(m_tree, parent, index - 1, item);
        break;
    case kMoveDown:
        TakeItem(item);
        // The index applies after the item is out: moving A down in A, B, C leaves B, C, and
        // inserting at 1 gives B, A, C.
        InsertItem(m_tree, parent, index + 1, item);
        break;
    case kMoveRight: {
        QTreeWidgetItem* previous = SiblingAt(m_tree, parent, index - 1);
        TakeItem(item);
        previous->addChild(item);
        break;
    }
    case kMoveLeft: {
        // IsCommandEnabled allows this command only with a parent. A null grandparent means the
        // item lands on the top level: from a parent at index 1 it goes to index 2.
        QTreeWidgetItem* grandparent = parent->parent();
        const int parentIndex = IndexAmongSiblings(parent);
        TakeItem(item);
        InsertItem(m_tree, grandparent, parentIndex + 1, item);
        break;
    }
    default:
        break;
    }
    // Comes after the insertion, which the view needs to know the item; taking it out also lost
    // the selection, so that is set again.
    Collapse(item);
    SelectItem(item);
}

// Goes through the rows instead of the selection list, so entries are added in the list's sorted
// order and not in the order of clicking. A package already in the tree gets a further entry if it
// is chosen while all are shown.
void CScreenPropsSelectPackages::AddPackages() {
    QTreeWidgetItem* target = TargetCategory(true);
    bool added = false;
    for (int row = 0; row < m_list->count(); ++row) {
        if (!m_list->item(row)->isSelected())
            continue;
        CPackageTreeData record;
        record.type = 1;
        record.CtrlID = FromQt(m_list->item(row)->text());
        auto* item = new CPackageTreeItem(record);
        item->setText(0, ToQt(record.CtrlID));
        item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
        if (target)
            target->addChild(item);
        else
            m_tree->addTopLevelItem(item);
        added = true;
    }
    SelectItem(target);
    // Waits until the loop is over, because refilling deletes the rows the loop reads.
    if (added && m_filter[1]->isChecked())
        FillPackageList();
}

// Unlike Remove it has no category numbers to give up, as the command is enabled only for a
// package.
void CScreenPropsSelectPackages::RemovePackage() {
    DeleteItem(m_tree->selectedItems().value(0));
    if (m_filter[1]->isChecked())
        FillPackageList();
}

// Returning true swallows the event; everything else goes on to the base class.
bool CScreenPropsSelectPackages::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonPress) {
        // A click beside every item clears the selection.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QTreeWidgetItem* hit = m_tree->itemAt(mouse->position().toPoint());
        // The row's empty space to the right of the label counts as beside the item. The space to
        // the left is not tested, so clicks on the expand arrow still reach the tree.
        if (!hit || mouse->position().x() > m_tree->visualItemRect(hit).right()) {
            m_tree->clearSelection();
            UpdateButtons();
            return true;
        }
    }
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Masks out other modifiers such as the keypad flag, which Qt sets for arrow keys on macOS
        // and which would keep Alt+Up from matching.
        const Qt::KeyboardModifiers held = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        const struct {
            Qt::KeyboardModifiers modifiers;
            int key;
            int command;
        } keys[] = {
            {Qt::NoModifier, Qt::Key_Insert, kAddCategory}, {Qt::NoModifier, Qt::Key_Delete, kRemove},
            {Qt::ControlModifier, Qt::Key_P, kEdit},       {Qt::AltModifier, Qt::Key_Up, kMoveUp},
            {Qt::AltModifier, Qt::Key_Down, kMoveDown},
        };
        for (const auto& known : keys)
            if (known.key == key->key() && known.modifiers == held) {
                // The key is swallowed even when OnCommand finds the command disabled, so Alt+Up
                // on the first entry does not fall through to the tree's own navigation.
                OnCommand(known.command);
                return true;
            }
        if (held == Qt::ControlModifier && key->key() == Qt::Key_U) {
            m_tree->clearSelection();
            UpdateButtons();
            return true;
        }
        // The lists' other editing keys do nothing in the tree.
        const int ignored[] = {Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Y, Qt::Key_Z};
        if (held == Qt::ControlModifier && std::find(std::begin(ignored), std::end(ignored), key->key()) != std::end(ignored))
            return true;
    }
    return CScreenTypePage::eventFilter(watched, event);
}
