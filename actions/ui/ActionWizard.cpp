/*
 * Runs a two-page wizard that edits one call object in place. The sheet hands both pages the same
 * call and the same catalogue of definitions. Page 1 filters the catalogue into categories and
 * actions, and on Next or Finish refills the call from the chosen definition if the action
 * changed. Page 2 finds the definition again by the call's name each time it becomes active, shows
 * the arguments in a grid and writes the values back on Back or Finish. The owner's pointers must
 * be set before the pages are initialised and must stay valid while the sheet is open.
 */
#include "actions/ui/ActionWizard.h"

#include "actions/ActionTemplate.h"
#include "actions/VRKAction.h"
#include "actions/ui/ActionLinkLabel.h"
#include "actions/ui/GridDialogs.h"
#include "common/DirectoryManager.h"
#include "common/ui/QNResizePropSheet.h"
#include "platform/FileDescriptor.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"
#include "platform/qt/QtText.h"

#include <QBuffer>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// List items keep the address of their definition under this role, so the catalogue must not
// change while the list is filled.
constexpr int kTemplateRole = Qt::UserRole + 1;
const std::string kCaption = "Action Properties: ";
constexpr int kFirstWidth = 680;
constexpr int kFirstHeight = 480;

bool EqualNoCase(const std::string& a, const std::string& b) { return Latin1UpperCase(a) == Latin1UpperCase(b); }

bool StartsNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

// The place a sorted list puts a text: before the first entry that sorts after it.
int SortedPosition(const QStringList& entries, const QString& text) {
    int position = 0;
    // Entries that compare equal are passed as well, so a new text lands behind its equals. With
    // "All Actions" and "Dialog" in the list, "Button" passes the first, stops at the second and
    // gets position 1.
    while (position < entries.size() && QString::compare(entries[position], text, Qt::CaseInsensitive) <= 0)
        ++position;
    return position;
}

QStringList ComboEntries(const QComboBox* combo) {
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    return entries;
}

CPropertySheet* SheetOf(CPropertyPage* page) { return page->GetSheet(); }

} // namespace

// The dot is cut before the colon is looked for. "Lib:Cat.Act" becomes "Lib:Cat" and then "Lib";
// "A.B.Act" loses only its last part and gives "A.B". A name with neither sign is its own
// category.
std::string ActionCategory(const std::string& name) {
    std::string category = name;
    const size_t dot = category.rfind('.');
    if (dot != std::string::npos)
        category.erase(dot);
    const size_t colon = category.rfind(':');
    if (colon != std::string::npos)
        category.erase(colon);
    return category;
}

CActionWizardImage::CActionWizardImage(QWidget* parent) : QWidget(parent) {
    setMinimumWidth(120);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

// Returns false both when the file can't be read and when its bytes can't be decoded; either way
// no earlier picture is kept.
bool CActionWizardImage::Load(const std::string& path) {
    std::string bytes, reason;
    if (!ReadRegularFile(path, bytes, reason)) {
        m_image = QImage();
        return false;
    }
    // QBuffer works on this array without taking it over, so the array has to outlive the buffer
    // and the reader.
    QByteArray data(bytes.data(), qsizetype(bytes.size()));
    QBuffer file(&data);
    file.open(QIODevice::ReadOnly);
    // The file is a JPEG whatever its extension says.
    QImageReader reader(&file, "jpg");
    m_image = reader.read();
    update();
    return !m_image.isNull();
}

// The picture is stretched to the whole widget without keeping its proportions; without a picture
// the area stays blank.
void CActionWizardImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_image.isNull())
        painter.drawImage(rect(), m_image);
}

// ---------------------------------------------------------------------------------------------
// Page 1

CActWizSelectActionPage::CActWizSelectActionPage()
    : CPropertyPage("New Action Wizard - Select Action"), m_pImage(new CActionWizardImage(this)),
      m_pCategories(new QComboBox(this)), m_pActions(new QListWidget(this)), m_pLink(new CActionLinkLabel(this)),
      m_pDescription(new QLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pImage);
    auto* column = new QVBoxLayout;
    layout->addLayout(column, 1);
    column->addWidget(new QLabel(tr("Step 1: Choose a category:"), this));
    column->addWidget(m_pCategories);
    column->addWidget(new QLabel(tr("Step 2: Choose an action:"), this));
    column->addWidget(m_pActions, 1);
    auto* frame = new QGroupBox(this);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_pLink);
    m_pDescription->setWordWrap(true);
    frameLayout->addWidget(m_pDescription);
    column->addWidget(frame);

    // QComboBox emits activated only when the user picks an entry, not on setCurrentIndex. Code
    // that changes the category itself, as SelectCurrent does, therefore has to call FillActions.
    connect(m_pCategories, &QComboBox::activated, this, [this] { FillActions(); });
    connect(m_pActions, &QListWidget::currentRowChanged, this, [this] { ShowSelection(); });
    connect(m_pActions, &QListWidget::itemDoubleClicked, this, [this] { OnDoubleClick(); });
    // On this page the link's text is the action's name, so the text itself is what the handler
    // gets.
    connect(m_pLink, &CActionLinkLabel::Clicked, this, [this] {
        if (m_pfnLinkHandler && !m_pLink->text().isEmpty())
            m_pfnLinkHandler(FromQt(m_pLink->text()));
    });
}

// The categories must be filled before SelectCurrent, which searches them for the call's category.
bool CActWizSelectActionPage::OnInitDialog() {
    m_pImage->Load(m_strImagePath);
    FillCategories();
    SelectCurrent();
    return true;
}

bool CActWizSelectActionPage::OnSetActive() {
    if (CPropertySheet* sheet = SheetOf(this))
        sheet->SetWizardButtons(PSWIZB_NEXT);
    // Remembers which action the call held when the page came up. TakeSelection compares against
    // it, so that going Back and then Next with the same action keeps the arguments already
    // entered.
    m_strNameAtActivation = m_pAction ? m_pAction->m_strName : std::string();
    SelectCurrent();
    return true;
}

// Compares the exact spelling, and callers pass the category before the plugin suffix is added, so
// excluded names must be given without the suffix.
bool CActWizSelectActionPage::IsExcluded(const std::string& category) const {
    return std::find(m_ExcludedCategories.begin(), m_ExcludedCategories.end(), category) != m_ExcludedCategories.end();
}

const CActionTemplate* CActWizSelectActionPage::FindTemplate(const std::string& name) const {
    if (m_pTemplates)
        for (const auto& definition : *m_pTemplates)
            if (definition->m_strName == name)
                return definition.get();
    return nullptr;
}

// Builds the category list from the definitions that are meant for the wizard and not excluded. A
// category with both kinds of source shows twice, once plain and once with the suffix.
void CActWizSelectActionPage::FillCategories() {
    m_pCategories->clear();
    m_pCategories->addItem(ToQt(kAllActions));
    if (!m_pTemplates)
        return;
    for (const auto& definition : *m_pTemplates) {
        if (!definition->m_nListInWizard)
            continue;
        std::string category = ActionCategory(definition->m_strName);
        if (IsExcluded(category))
            continue;
        if (definition->m_nSourceKind == 1 || definition->m_nSourceKind == CActionTemplate::pluginSupplied)
            category += kPluginSuffix;
        const QString text = ToQt(category);
        // MatchFixedString ignores case, so categories that differ only in case share one entry.
        if (m_pCategories->findText(text, Qt::MatchFixedString) >= 0)
            continue;
        m_pCategories->insertItem(SortedPosition(ComboEntries(m_pCategories), text), text);
    }
}

void CActWizSelectActionPage::FillActions() {
    m_pActions->clear();
    if (m_pCategories->currentIndex() < 0)
        return;
    if (!m_pTemplates) {
        ShowMessage("Error, template pointer lost.", "", MB_OK | MB_ICONERROR);
        return;
    }
    // The suffix exists only in the displayed text. It is cut off here because ActionCategory
    // never yields it: "Native (plugin)" has to be compared as "Native".
    std::string selected = FromQt(m_pCategories->currentText());
    const std::string suffix = kPluginSuffix;
    if (selected.size() >= suffix.size() && selected.compare(selected.size() - suffix.size(), suffix.size(), suffix) == 0)
        selected.erase(selected.size() - suffix.size());
    QStringList names;
    for (const auto& definition : *m_pTemplates) {
        if (!definition->m_nListInWizard)
            continue;
        const std::string category = ActionCategory(definition->m_strName);
        if (IsExcluded(category))
            continue;
        if (category != selected && selected != kAllActions)
            continue;
        const QString name = ToQt(definition->m_strName);
        // The names list mirrors the widget's rows one to one, so a position found in it is also
        // the right row for the new item. Both inserts have to stay together.
        const int position = SortedPosition(names, name);
        names.insert(position, name);
        auto* item = new QListWidgetItem(name);
        item->setData(kTemplateRole, QVariant::fromValue(quintptr(definition.get())));
        m_pActions->insertItem(position, item);
    }
    m_pActions->setCurrentRow(m_pActions->count() > 0 ? 0 : -1);
    // Called directly because currentRowChanged is not emitted when the row stays the same, for
    // instance when the list was empty and still is.
    ShowSelection();
}

// Turns the address stored by FillActions back into a pointer; null when no row is current.
const CActionTemplate* CActWizSelectActionPage::SelectedTemplate() const {
    const QListWidgetItem* item = m_pActions->currentItem();
    return item ? reinterpret_cast<const CActionTemplate*>(item->data(kTemplateRole).value<quintptr>()) : nullptr;
}

// Brings link, description, caption and wizard buttons in line with the current row. Without a
// definition the texts are cleared and the caption is left without a name, while the buttons stay
// as they were.
void CActWizSelectActionPage::ShowSelection() {
    const QListWidgetItem* item = m_pActions->currentItem();
    const CActionTemplate* definition = item ? FindTemplate(FromQt(item->text())) : nullptr;
    m_pLink->setText(definition ? ToQt(definition->m_strName) : QString());
    m_pDescription->setText(definition ? ToQt(definition->m_strDescription) : QString());
    CPropertySheet* sheet = SheetOf(this);
    if (!sheet)
        return;
    // The caption names the action the wizard is about to insert.
    sheet->setWindowTitle(ToQt(kCaption + (definition ? definition->m_strName : std::string())));
    // Finish is offered here only when there are no arguments and the return type is empty. The
    // type "nil" is a text too, so such an action gets Next.
    if (definition)
        sheet->SetWizardButtons(!definition->m_Arguments.empty() || !definition->m_strReturnType.empty()
                                    ? PSWIZB_NEXT
                                    : PSWIZB_FINISH);
}

// Puts the lists on the call's action or, when none is chosen yet, on the category used last.
// Whatever can't be found falls back to the first category and the first row.
void CActWizSelectActionPage::SelectCurrent() {
    const bool hasAction = m_pAction && m_pAction->m_strName != CVRKAction::kNoAction;
    int index = -1;
    if (hasAction) {
        const std::string category = ActionCategory(m_pAction->m_strName);
        // The plain category is tried before the one with the suffix. For "Native.Hello" from a
        // plug-in, "Native" is not found if no other source has that category, and "Native
        // (plugin)" is taken.
        index = m_pCategories->findText(ToQt(category), Qt::MatchFixedString);
        if (index < 0)
            index = m_pCategories->findText(ToQt(category + kPluginSuffix), Qt::MatchFixedString);
    } else if (m_pLastCategory) {
        // Only the beginning has to match, so a remembered "Native" also finds "Native (plugin)".
        // The sorted order puts an exact match first.
        for (int i = 0; i < m_pCategories->count() && index < 0; ++i)
            if (StartsNoCase(FromQt(m_pCategories->itemText(i)), *m_pLastCategory))
                index = i;
    }
    m_pCategories->setCurrentIndex(index >= 0 ? index : 0);
    // Refills the actions for the category just set; the row search below depends on it.
    FillActions();
    int row = 0;
    if (hasAction) {
        const QList<QListWidgetItem*> found = m_pActions->findItems(ToQt(m_pAction->m_strName), Qt::MatchFixedString);
        if (!found.isEmpty())
            row = m_pActions->row(found.front());
    }
    m_pActions->setCurrentRow(m_pActions->count() > 0 ? row : -1);
    ShowSelection();
}

// Shared by Next and Finish: moves the selection into the call, or shows a message and returns
// false so that the page stays.
bool CActWizSelectActionPage::TakeSelection() {
    if (!m_pActions->currentItem()) {
        ShowMessage("Select an action to continue.", "Select Action", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const CActionTemplate* definition = SelectedTemplate();
    if (!definition) {
        ShowMessage("The selected action is invalid.", "Data Error", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // InitFromTemplate starts the call afresh from the definition, so it runs only when the action
    // differs from the one held at activation; otherwise the entered arguments would be lost.
    if (m_pAction && definition->m_strName != m_strNameAtActivation)
        m_pAction->InitFromTemplate(definition);
    if (m_pLastCategory)
        *m_pLastCategory = FromQt(m_pCategories->currentText());
    return true;
}

int CActWizSelectActionPage::OnWizardNext() { return TakeSelection() ? 0 : -1; }

bool CActWizSelectActionPage::OnWizardFinish() { return TakeSelection(); }

// A double click stands for the button that leads on: Finish for an action without arguments, Next
// for one that has some.
void CActWizSelectActionPage::OnDoubleClick() {
    const CActionTemplate* definition = SelectedTemplate();
    CPropertySheet* sheet = SheetOf(this);
    if (!definition || !sheet)
        return;
    sheet->PressButton(definition->m_Arguments.empty() ? ID_WIZFINISH : ID_WIZNEXT);
}

void CActWizSelectActionPage::keyPressEvent(QKeyEvent* event) {
    // With a help handler set, F1 is used up here even if no action is selected; without one the
    // key goes on to the base class.
    if (event->key() == Qt::Key_F1 && m_pfnActionHelp) {
        if (const CActionTemplate* definition = SelectedTemplate())
            m_pfnActionHelp(definition->m_strName);
        return;
    }
    CPropertyPage::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Page 2

CActWizSettingsPage::CActWizSettingsPage()
    : CPropertyPage("New Action Wizard - Action Settings"), m_pImage(new CActionWizardImage(this)),
      m_pLink(new CActionLinkLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pImage);
    auto* column = new QVBoxLayout;
    layout->addLayout(column, 1);
    auto* step = new QLabel(tr("Step 3: Customize the action's settings below, then click Finish to create the "
                               "action. Click Back to choose another action."),
                            this);
    step->setWordWrap(true);
    column->addWidget(step);
    m_pLink->setText(tr("Click here to learn more about this action"));
    column->addWidget(m_pLink);
    // The link's text is fixed on this page, so the handler gets the name from the call instead.
    connect(m_pLink, &CActionLinkLabel::Clicked, this, [this] {
        if (m_pfnLinkHandler && m_pAction)
            m_pfnLinkHandler(m_pAction->m_strName);
    });
}

const CActionTemplate* CActWizSettingsPage::FindTemplate() const {
    if (m_pAction && m_pTemplates)
        for (const auto& definition : *m_pTemplates)
            if (definition->m_strName == m_pAction->m_strName)
                return definition.get();
    return nullptr;
}

// The grid is made here and not in the constructor because it needs the action, the catalogue and
// the controls, which the owner sets after construction. If that fails, m_pGrid stays null and the
// page still opens; the other methods test for that.
bool CActWizSettingsPage::OnInitDialog() {
    m_pImage->Load(m_strImagePath);
    m_pTemplate = FindTemplate();
    auto* grid = new CQNActionSettingsGrid(this);
    if (!m_pTemplates || !grid->Create(m_pAction, m_pTemplate, m_pControls)) {
        delete grid;
        ShowMessage("Action grid could not be created.", "Creation Error", MB_OK | MB_ICONERROR);
        return true;
    }
    m_pGrid = grid;
    m_pGrid->SetViewDivider(0.3);
    m_pGrid->SetHelpHeight(65);
    // Item 1 of the outer layout is the column added in the constructor, after the image at item
    // 0. The casts rely on that order and on both layout types.
    static_cast<QVBoxLayout*>(static_cast<QHBoxLayout*>(layout())->itemAt(1)->layout())->addWidget(m_pGrid, 1);
    m_pGrid->show();
    return true;
}

bool CActWizSettingsPage::OnSetActive() {
    if (CPropertySheet* sheet = GetSheet()) {
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        // The caption names the action whose arguments the page shows.
        if (m_pAction)
            sheet->setWindowTitle(ToQt(kCaption + m_pAction->m_strName));
    }
    // Page 1 may have put another action into the call since the last visit. The old content is
    // therefore cleared, and the new action and its definition are set before Populate builds from
    // them.
    if (m_pGrid) {
        m_pGrid->ResetContent();
        m_pTemplate = FindTemplate();
        m_pGrid->SetAction(m_pAction);
        m_pGrid->SetTemplate(m_pTemplate);
        m_pGrid->Populate();
    }
    return true;
}

// Keeps the entered values when the user goes back. The result and the message are dropped on
// purpose, so a value that fails its check doesn't hold the user on this page.
int CActWizSettingsPage::OnWizardBack() {
    if (m_pGrid) {
        std::string message;
        m_pGrid->ApplyToAction(message);
    }
    return 0;
}

// Writes the grid into the call and returns false to keep the wizard open if a value is rejected.
// Without a grid there is nothing to check and the wizard may end.
bool CActWizSettingsPage::OnWizardFinish() {
    if (!m_pGrid)
        return true;
    std::string message;
    if (!m_pGrid->ApplyToAction(message)) {
        ShowMessage(message, "Data Validation Error", MB_OK | MB_ICONERROR);
        return false;
    }
    // A required argument that its check lets through empty is still worth a second look: the
    // script would pass "" for it.
    if (CPropertyGridItem* empty = m_pGrid->FindEmptyRequiredRow()) {
        const std::string question = "The required argument \"" + empty->GetCaption() +
                                     "\" has no value.\r\n\r\nFinish the action anyway?";
        // No is the default button, so pressing Enter leads back to the empty row, which is
        // selected and gets the focus if it has an edit field.
        if (ShowMessage(question, "Required Argument", MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES) {
            m_pGrid->SelectItem(empty);
            if (QLineEdit* edit = m_pGrid->GetInplaceEdit())
                edit->setFocus();
            return false;
        }
    }
    return true;
}

void CActWizSettingsPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && m_pfnActionHelp && m_pAction) {
        m_pfnActionHelp(m_pAction->m_strName);
        return;
    }
    CPropertyPage::keyPressEvent(event);
}

// The names must be spelled exactly as ActionCategory returns them, since IsExcluded compares them
// with case.
const std::vector<std::string> kScriptEditorExcludedCategories = {
    "DlgButton",   "DlgCheckBox",    "DlgComboBox",      "DlgEditField",  "DlgListBox",
    "DlgProgressBar", "DlgRadioButton", "DlgScrollingText", "DlgStaticText"};

// Both pages get a pointer to the caller's action itself, so what page 1 chooses is what page 2
// edits. The action, the catalogue, the controls and the last category must outlive the sheet; the
// exclusion list is copied.
CActionWizardSheet::CActionWizardSheet(CVRKAction& action, const CActionWizardInputs& inputs, QWidget* parent)
    : CQNResizePropSheet(kCaption, parent), m_select(new CActWizSelectActionPage),
      m_settings(new CActWizSettingsPage) {
    m_strPlacementName = "ActionProps";
    // Wide enough that the argument names in the grid's first column show whole.
    m_nFirstWidth = kFirstWidth;
    m_nFirstHeight = kFirstHeight;
    SetWizardMode();
    GetButton(ID_WIZFINISH)->setText(tr("&Finish"));
    const std::string image = inputs.imagePath.empty() ? GetProgramFolder(12) + "/aw.jpi" : inputs.imagePath;
    m_select->m_pAction = &action;
    m_select->m_pTemplates = inputs.templates;
    m_select->m_strImagePath = image;
    m_select->m_pfnLinkHandler = inputs.linkHandler;
    m_select->m_pfnActionHelp = inputs.actionHelp;
    m_select->m_ExcludedCategories = inputs.excludedCategories;
    // The script editor's categories are added to those the caller excluded and don't replace
    // them.
    if (CGridDialogs::Current().scriptEditor)
        m_select->m_ExcludedCategories.insert(m_select->m_ExcludedCategories.end(),
                                             kScriptEditorExcludedCategories.begin(),
                                             kScriptEditorExcludedCategories.end());
    m_select->m_pLastCategory = inputs.lastCategory;
    m_settings->m_pAction = &action;
    m_settings->m_pTemplates = inputs.templates;
    m_settings->m_strImagePath = image;
    m_settings->m_pfnLinkHandler = inputs.linkHandler;
    m_settings->m_pfnActionHelp = inputs.actionHelp;
    m_settings->m_pControls = inputs.controls;
    AddPage(m_select);
    AddPage(m_settings);
}

// The wizard works directly on the caller's action. Next on page 1 can already refill it, so after
// a result of false it may differ from what was passed in; a caller that needs the old state has
// to keep a copy.
bool RunActionWizard(CVRKAction& action, const CActionWizardInputs& inputs, QWidget* parent) {
    CActionWizardSheet sheet(action, inputs, parent);
    return sheet.DoModal() == ID_WIZFINISH;
}
