/*
 * Builds the dialog page that lists a screen's numbered elements, and keeps the list, the controls
 * and the screen in step. Buttons, context menu and list keys all lead to OnCommand, which asks
 * IsCommandEnabled before it dispatches. Adding, editing, copying, pasting and the typed records
 * belong to the derived class, reached through virtual methods. DoDataExchange carries data both
 * ways between screen, list and controls. OnInitDialog sets up the columns before the first load
 * and records the first undo state after it; Remove and Move then record a state after each
 * change, from which Undo rebuilds the rows.
 */
#include "screenedit/ui/ScreenElementListPage.h"

#include "common/ClipboardText.h"
#include "common/ui/VRKEdit.h"
#include "model/base/StaticLanguageManager.h"
#include "model/document/DesignDoc.h"
#include "model/document/ui/LanguageSelectorComboBox.h"
#include "platform/qt/QtText.h"
#include "screenedit/ui/PageLanguage.h"
#include "screens/ScreenIndexList.h"
#include "screens/VRKScreenBase.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Keys of the two instruction texts in the screen's language tables; ExchangeInstructionTexts
// reads and writes the boxes through them.
constexpr const char* kTopMessageID = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS";
constexpr const char* kBottomMessageID = "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS";

// The buttons under the list, in order, with their commands.
constexpr int kButtonCommands[] = {ID_ELEMENTS_ADD, ID_ELEMENTS_REMOVE, ID_ELEMENTS_PROPERTIES, ID_ELEMENTS_MOVE_UP,
                                   ID_ELEMENTS_MOVE_DOWN};
// Runs parallel to kButtonCommands: entry i here, command i, m_buttons[i] and the spec's tips[i]
// all describe the same button, so a new or moved button has to change in all four.
constexpr const char* kButtonTexts[] = {"&Add...", "&Remove", "&Edit...", "", ""};

// The list's keys: each needs exactly its modifier held.
struct SKey {
    Qt::KeyboardModifiers modifiers;
    int key;
    int command;
};
const SKey kKeys[] = {
    {Qt::ControlModifier, Qt::Key_Z, ID_ELEMENTS_UNDO},
    {Qt::ControlModifier, Qt::Key_Y, ID_ELEMENTS_REDO},
    {Qt::ControlModifier, Qt::Key_X, ID_ELEMENTS_CUT},
    {Qt::ControlModifier, Qt::Key_C, ID_ELEMENTS_COPY},
    {Qt::ControlModifier, Qt::Key_V, ID_ELEMENTS_PASTE},
    {Qt::ControlModifier, Qt::Key_A, ID_ELEMENTS_SELECT_ALL},
    {Qt::ControlModifier, Qt::Key_U, ID_ELEMENTS_DESELECT_ALL},
    {Qt::NoModifier, Qt::Key_Insert, ID_ELEMENTS_ADD},
    {Qt::NoModifier, Qt::Key_Delete, ID_ELEMENTS_REMOVE},
    {Qt::AltModifier, Qt::Key_Up, ID_ELEMENTS_MOVE_UP},
    {Qt::AltModifier, Qt::Key_Down, ID_ELEMENTS_MOVE_DOWN},
    {Qt::ControlModifier, Qt::Key_P, ID_ELEMENTS_PROPERTIES},
};

} // namespace

// The spec is kept by reference, so it must outlive the page. The list is created by the caller
// and must not be null, as it is configured and connected here.
CScreenElementListPage::CScreenElementListPage(const SElementListSpec& spec, CElementListCtrl* list,
                                               CVRKScreenBase* screen)
    : CPropertyPage(spec.title), m_spec(spec), m_pScreen(screen), m_list(list) {
    auto* layout = new QVBoxLayout(this);
    auto* instructions = new QGroupBox(QStringLiteral("Instructions"), this);
    auto* instructionsForm = new QFormLayout(instructions);
    m_top = new CVRKEdit(instructions);
    m_bottom = new CVRKEdit(instructions);
    instructionsForm->addRow(QStringLiteral("Top:"), m_top);
    instructionsForm->addRow(QStringLiteral("Bottom:"), m_bottom);
    layout->addWidget(instructions);

    auto* middle = new QHBoxLayout;
    auto* elements = new QGroupBox(QString::fromLatin1(spec.title), this);
    auto* elementsLayout = new QVBoxLayout(elements);
    // The list becomes a child of the group box, which from then on deletes it along with the
    // page's other widgets.
    m_list->setParent(elements);
    elementsLayout->addWidget(m_list, 1);
    auto* buttonRow = new QHBoxLayout;
    for (size_t i = 0; i < std::size(m_buttons); ++i) {
        m_buttons[i] = new QPushButton(QString::fromLatin1(kButtonTexts[i]), elements);
        m_buttons[i]->setToolTip(QString::fromLatin1(spec.tips[i]));
        m_buttons[i]->setFlat(true);
        buttonRow->addWidget(m_buttons[i]);
        const int command = kButtonCommands[i];
        // The command is captured by value because the connection outlives the loop and its
        // variable.
        connect(m_buttons[i], &QPushButton::clicked, this, [this, command] { OnCommand(command); });
    }
    // Indexes 3 and 4 are Move Up and Move Down in kButtonCommands.
    m_buttons[3]->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    m_buttons[4]->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    buttonRow->addStretch(1);
    elementsLayout->addLayout(buttonRow);
    middle->addWidget(elements, 1);
    m_options = new QGroupBox(QStringLiteral("Options"), this);
    m_optionsLayout = new QFormLayout(m_options);
    // Stays hidden until Options() is called, so a page without settings of its own shows no empty
    // group.
    m_options->hide();
    middle->addWidget(m_options, 0, Qt::AlignTop);
    layout->addLayout(middle, 1);

    auto* languageRow = new QHBoxLayout;
    languageRow->addStretch(1);
    languageRow->addWidget(new QLabel(QStringLiteral("Language:"), this));
    m_language = new CLanguageSelectorComboBox(this);
    languageRow->addWidget(m_language);
    layout->addLayout(languageRow);

    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter lets the page see the list's key presses before the list does, so keys such as
    // Ctrl+A run the page's commands.
    m_list->installEventFilter(this);
    // Scroll areas report this position in viewport coordinates, so the viewport, not the list,
    // maps it to the screen.
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowContextMenu(m_list->viewport()->mapToGlobal(at)); });
    connect(m_list, &CElementListCtrl::selectionNotified, this, [this] { UpdateButtons(); });
    connect(m_list, &CElementListCtrl::itemActivated, this, [this] { Edit(); });
    // Before the list drops down the page stores its texts in the language shown; a new choice
    // (which the picker makes the current one as it is read) loads its texts.
    connect(m_language, &CLanguageSelectorComboBox::languageDropDown, this, [this] {
        UpdateData(true);
        UpdateButtons();
    });
    connect(m_language, &CLanguageSelectorComboBox::languageChanged, this, [this] {
        m_language->GetSelectedLanguage();
        UpdateData(false);
        UpdateButtons();
    });
}

QFormLayout* CScreenElementListPage::Options() {
    m_options->show();
    return m_optionsLayout;
}

// Keeps the addresses of both values, so they must live as long as the page. A non-null m_pColumns
// is also what tells DoDataExchange that these controls exist.
void CScreenElementListPage::AddColumnOptions(int& columns, int& distribute) {
    m_pColumns = &columns;
    m_pDistribute = &distribute;
    m_columns = new QLineEdit(this);
    Options()->addRow(QStringLiteral("Number of columns:"), m_columns);
    // The radio buttons get a parent of their own, which makes them exclusive with each other and
    // with no other radio button on the page.
    auto* directions = new QWidget(this);
    auto* row = new QVBoxLayout(directions);
    row->setContentsMargins(0, 0, 0, 0);
    m_distribute[0] = new QRadioButton(QStringLiteral("Vertical"), directions);
    m_distribute[1] = new QRadioButton(QStringLiteral("Horizontal"), directions);
    row->addWidget(m_distribute[0]);
    row->addWidget(m_distribute[1]);
    Options()->addRow(QStringLiteral("Distribute:"), directions);
}

// Returns null for a command that has no button, such as ID_ELEMENTS_UNDO.
QPushButton* CScreenElementListPage::Button(int command) const {
    for (size_t i = 0; i < std::size(m_buttons); ++i)
        if (kButtonCommands[i] == command)
            return m_buttons[i];
    return nullptr;
}

// Searches upwards from 0, so a freed slot is reused before higher ones: with slots 0, 1 and 3 in
// use the result is 2.
int CScreenElementListPage::GetFreeIndex() const {
    for (int index = 0; index < m_spec.slotCount; ++index)
        if (!Indexes().IsUsed(index))
            return index;
    return kNoIndex;
}

bool CScreenElementListPage::IsIndexFree(int index) const {
    // A slot beyond the screen's has no controls: a pasted element naming one gets a new slot.
    return index >= 0 && index < m_spec.slotCount && !Indexes().IsUsed(index);
}

std::vector<int> CScreenElementListPage::GetSelectedRows() const {
    std::vector<int> rows;
    for (int row = m_list->GetNextSelected(); row >= 0; row = m_list->GetNextSelected(row))
        rows.push_back(row);
    return rows;
}

// Rows outside the list are skipped, so row numbers remembered from a longer list do no harm.
void CScreenElementListPage::SelectRows(const std::vector<int>& rows) {
    m_list->DeselectAll();
    for (int row : rows)
        if (row >= 0 && row < m_list->GetItemCount())
            m_list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CScreenElementListPage::SelectOnly(int row) {
    SelectRows({row});
    m_list->EnsureVisible(row);
    m_list->setFocus();
}

// Every way to start a command relies on this one test: the buttons and menu items for their
// state, OnCommand for its guard. Unknown commands are disabled.
bool CScreenElementListPage::IsCommandEnabled(int command) const {
    const int rows = m_list->GetItemCount();
    const int selected = m_list->GetSelectedCount();
    switch (command) {
    case ID_ELEMENTS_UNDO:
        return m_list->CanUndo();
    case ID_ELEMENTS_REDO:
        return m_list->CanRedo();
    case ID_ELEMENTS_CUT:
    case ID_ELEMENTS_COPY:
    case ID_ELEMENTS_REMOVE:
    case ID_ELEMENTS_DESELECT_ALL:
        return selected > 0;
    case ID_ELEMENTS_PASTE:
        // Looks only at the clipboard, not at the number of free slots.
        return ClipboardTextHasElement(m_spec.clipboardRoot);
    case ID_ELEMENTS_SELECT_ALL:
        // Also false for an empty list, where 0 rows are selected out of 0.
        return selected != rows;
    case ID_ELEMENTS_ADD:
        return rows < m_spec.slotCount;
    case ID_ELEMENTS_MOVE_UP:
        return m_list->CanMoveSelected(true);
    case ID_ELEMENTS_MOVE_DOWN:
        return m_list->CanMoveSelected(false);
    case ID_ELEMENTS_PROPERTIES:
        return selected == 1;
    default:
        return false;
    }
}

// A disabled command is dropped here, which matters for keys, since they arrive without any check
// of their own.
void CScreenElementListPage::OnCommand(int command) {
    if (!IsCommandEnabled(command))
        return;
    switch (command) {
    case ID_ELEMENTS_UNDO:
        Undo(false);
        break;
    case ID_ELEMENTS_REDO:
        Undo(true);
        break;
    case ID_ELEMENTS_CUT:
        // Copying comes first because Remove deletes the selected rows and clears the elements
        // from the screen.
        Copy();
        Remove();
        break;
    case ID_ELEMENTS_COPY:
        Copy();
        break;
    case ID_ELEMENTS_PASTE:
        Paste();
        break;
    case ID_ELEMENTS_SELECT_ALL:
        m_list->selectAll();
        break;
    case ID_ELEMENTS_DESELECT_ALL:
        m_list->DeselectAll();
        break;
    case ID_ELEMENTS_ADD:
        Add();
        break;
    case ID_ELEMENTS_REMOVE:
        Remove();
        break;
    case ID_ELEMENTS_MOVE_UP:
        Move(true);
        break;
    case ID_ELEMENTS_MOVE_DOWN:
        Move(false);
        break;
    case ID_ELEMENTS_PROPERTIES:
        Edit();
        break;
    default:
        break;
    }
    UpdateButtons();
}

void CScreenElementListPage::UpdateButtons() {
    for (int command : kButtonCommands)
        Button(command)->setEnabled(IsCommandEnabled(command));
}

// The order matters: ExchangeScreen does not fill the list until its columns are initialized, so
// they are set up before the base class goes on.
bool CScreenElementListPage::OnInitDialog() {
    if (CDesignDoc* document = CDesignDoc::GetCurrent()) {
        // Filling the picker must not set off languageChanged, whose handler would call UpdateData
        // on a page that is not ready.
        const QSignalBlocker block(m_language);
        m_language->Attach(*document);
    }
    m_list->m_ColumnNames = m_spec.columns;
    m_list->m_ColumnWidths = m_spec.columnWidths;
    m_list->m_strWidthsSection = m_spec.widthsSection;
    if (m_pScreen)
        m_list->SetLanguageManager(&m_pScreen->GetLanguageManager());
    m_list->InitColumns();
    CPropertyPage::OnInitDialog();
    UpdateButtons();
    // The filled list becomes the first undo state; without it the first change would have nothing
    // to go back to.
    m_list->ClearUndoList();
    m_list->SaveUndoState();
    return true;
}

// The current language belongs to the document, so a picker elsewhere, such as that of an element
// dialog, may have changed it since this page was last shown.
bool CScreenElementListPage::OnSetActive() {
    SelectCurrentLanguage();
    return CPropertyPage::OnSetActive();
}

void CScreenElementListPage::ShowHelp() {
    if (CDesignDoc* document = CDesignDoc::GetCurrent())
        document->m_HelpTopics.ShowTopic(m_spec.helpTopic);
}

void CScreenElementListPage::SelectCurrentLanguage() {
    CDesignDoc* document = CDesignDoc::GetCurrent();
    // A primary language of -1 means that no language is chosen; picker and tables then stay as
    // they are.
    if (!document || document->m_CurrentLanguage.m_nPrimary == -1)
        return;
    const CVRKLanguageMap& current = document->m_CurrentLanguage;
    {
        // The picker only follows the document here; its change handler would reload the whole
        // page.
        const QSignalBlocker block(m_language);
        m_language->SelectLanguage(current.m_nPrimary, current.m_secondary);
    }
    if (m_pScreen)
        m_pScreen->GetLanguageManager().SelectLanguage(current.m_nPrimary, current.m_secondary);
    // The list was given the screen's language manager in OnInitDialog, so its rows are redrawn
    // after the language switch.
    m_list->viewport()->update();
}

// Needs a screen. The reserved size is only a starting capacity, not a limit; a larger screen
// makes the buffer grow.
std::vector<uint8_t> CScreenElementListPage::StoreScreen() const {
    std::vector<uint8_t> snapshot;
    snapshot.reserve(32768);
    CArchive store(snapshot, CArchive::store);
    m_pScreen->Serialize(store);
    return snapshot;
}

void CScreenElementListPage::RestoreScreen(std::vector<uint8_t> snapshot) {
    // The screen is emptied first so that loading starts from a clean state instead of adding to
    // what the dialog left behind.
    m_pScreen->Clear();
    CArchive load(snapshot, CArchive::load);
    m_pScreen->Serialize(load);
}

void CScreenElementListPage::DoDataExchange(CDataExchange& dx) {
    // When loading, this fetches the screen's values into the members before the controls show
    // them. When saving, the members still hold their old values here, which is why the call is
    // repeated at the end.
    ExchangeScreen(dx.m_bSaveAndValidate);
    DDX_Text(dx, m_top, m_strTop);
    DDX_Text(dx, m_bottom, m_strBottom);
    if (m_pColumns) {
        DDX_Radio(dx, {m_distribute[0], m_distribute[1]}, *m_pDistribute);
        // A refused count never reaches the member, so the screen keeps the last good one.
        int columns = *m_pColumns;
        DDX_Text(dx, m_columns, columns);
        DDV_MinMaxInt(dx, m_columns, columns, 1, 4);
        *m_pColumns = columns;
    }
    ExchangeOptions(dx);
    // Must follow the DDX_Text calls for the two boxes: when loading, those write the member
    // strings into the boxes, and this replaces them with the messages of the current language.
    ExchangeInstructionTexts(dx.m_bSaveAndValidate);
    // Again, so that the values just read from the controls reach the screen.
    ExchangeScreen(dx.m_bSaveAndValidate);
}

void CScreenElementListPage::ExchangeScreen(bool save) {
    if (!m_pScreen)
        return;
    if (save)
        StoreListIntoScreen();
    else if (m_list->m_bColumnsInitialized)
        FillList();
    ExchangeScreenValues(save);
}

void CScreenElementListPage::ExchangeInstructionTexts(bool save) {
    if (!m_pScreen)
        return;
    CStaticLanguageManager& texts = m_pScreen->GetLanguageManager();
    const CDesignDoc* document = CDesignDoc::GetCurrent();
    const bool language = document && document->m_CurrentLanguage.m_nPrimary != -1;
    // Without a current language the texts go to and from whichever language the tables have
    // selected.
    if (language)
        texts.SelectLanguage(document->m_CurrentLanguage.m_nPrimary, document->m_CurrentLanguage.m_secondary);
    for (auto [box, id] : {std::pair{m_top, kTopMessageID}, std::pair{m_bottom, kBottomMessageID}}) {
        if (save) {
            texts.SetMessage(id, FromQt(box->text()));
            continue;
        }
        if (language)
            SetSpellLanguage(box, document->m_CurrentLanguage);
        box->setText(ToQt(texts.GetMessage(id)));
    }
}

void CScreenElementListPage::Remove() {
    if (!m_pScreen)
        return;
    std::vector<int> removed;
    // Slots are collected and freed while the rows still exist, because RecordIndex finds a slot
    // by its row. If rows 1 and 3 hold slots 4 and 0, removed becomes {4, 0}.
    for (int row : GetSelectedRows()) {
        const int index = RecordIndex(row);
        removed.push_back(index);
        RemoveFromScreen(index);
    }
    // Nothing deleted means no change, so no undo state is recorded.
    if (m_list->DeleteSelected() == 0)
        return;
    // Derived pages hear of the removal only now, when the rows are gone from the list.
    for (int index : removed)
        OnElementRemoved(index);
    m_list->SaveUndoState();
    m_list->setFocus();
    UpdateButtons();
}

// Changes only the list; the screen takes over the new order at the next save, through
// StoreListIntoScreen.
void CScreenElementListPage::Move(bool up) {
    if (!(up ? m_list->MoveSelectedUp() : m_list->MoveSelectedDown()))
        return;
    m_list->SaveUndoState();
    m_list->setFocus();
    UpdateButtons();
}

// The rows are dropped, the list steps to another state and the rows are built again from it. No
// new state is saved, as that would make the step itself a change to undo.
void CScreenElementListPage::Undo(bool redo) {
    m_list->DeleteAllItems();
    if (redo)
        m_list->Redo();
    else
        m_list->Undo();
    m_list->FillFromList();
    OnRowsRebuilt();
    // Stores the restored records into the screen, which for example brings back an element whose
    // slot Remove had freed.
    UpdateData(true);
    UpdateButtons();
}

void CScreenElementListPage::ShowContextMenu(const QPoint& where) {
    QMenu menu(this);
    // A null text stands for a separator. The part after the tab is only displayed; the keys
    // themselves work through kKeys, so a changed shortcut has to be altered in both tables.
    const struct {
        int command;
        const char* text;
    } items[] = {
        {ID_ELEMENTS_UNDO, "&Undo\tCtrl+Z"},
        {ID_ELEMENTS_REDO, "&Redo\tCtrl+Y"},
        {0, nullptr},
        {ID_ELEMENTS_CUT, "Cu&t\tCtrl+X"},
        {ID_ELEMENTS_COPY, "&Copy\tCtrl+C"},
        {ID_ELEMENTS_PASTE, "&Paste\tCtrl+V"},
        {ID_ELEMENTS_SELECT_ALL, "Select &All\tCtrl+A"},
        {ID_ELEMENTS_DESELECT_ALL, "&Deselect All\tCtrl+U"},
        {0, nullptr},
        {ID_ELEMENTS_ADD, "A&dd...\tIns"},
        {ID_ELEMENTS_REMOVE, "D&elete\tDel"},
        {0, nullptr},
        {ID_ELEMENTS_MOVE_UP, "Move &Up\tAlt+Up"},
        {ID_ELEMENTS_MOVE_DOWN, "Move Do&wn\tAlt+Down"},
        {0, nullptr},
        {ID_ELEMENTS_PROPERTIES, "Pr&operties...\tCtrl+P"},
    };
    for (const auto& item : items) {
        if (!item.text) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromLatin1(item.text));
        action->setEnabled(IsCommandEnabled(item.command));
        const int command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    }
    menu.exec(where);
}

bool CScreenElementListPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift is kept in the mask so that Ctrl+Shift+Z does not count as Ctrl+Z. The keypad flag
        // is masked out, so Insert and Delete on the keypad work as well.
        const Qt::KeyboardModifiers held = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        for (const SKey& known : kKeys)
            if (known.key == key->key() && known.modifiers == held) {
                OnCommand(known.command);
                // A known key is consumed even when its command is disabled, so the list never
                // applies its own meaning to it.
                return true;
            }
    }
    return CPropertyPage::eventFilter(watched, event);
}
