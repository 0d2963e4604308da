/*
 * Edits the project's dependency modules in a list page, with a small dialog that picks an
 * installed template. Commands, buttons and the Advanced menu lead to the page's handlers, which
 * work straight on the list given to the constructor. A module copied from a template, created by
 * name or read from a file reaches that list through Append, which also saves the undo state.
 * Questions to the user go through function members that the constructor fills with real dialogs,
 * and the handlers take an empty or false answer as Cancel.
 */
#include "settings/resources/ui/DependencyModulesPropPage.h"

#include "builder/config/BuildConfigManager.h"
#include "common/ClipboardText.h"
#include "common/QNXMLDocument.h"
#include "common/ui/QNXTPopupButton.h"
#include "model/SetupDependency.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/qt/CommandMap.h"
#include "platform/qt/DesktopLauncher.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"
#include "settings/projectsettings/ui/NewDependencyModuleDlg.h"
#include "settings/resources/ui/DependencyModuleSheet.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr const char* kFilter = "XML files (*.xml);;All files (*)";
constexpr const char* kMoreModulesDefault = "https://www.quentara.com/route.php?pid=vrk9runtimes";

// Gives null for a null record and for a record of another type, so callers test the result before
// using it.
CSetupDependency* ModuleOf(CObject* record) {
    return dynamic_cast<CSetupDependency*>(record);
}

void ShowTopic(const char* topic) {
    // The help topics belong to the document, so without a current one the request does nothing.
    if (CDesignDoc* document = CDesignDoc::GetCurrent())
        document->m_HelpTopics.ShowTopic(topic);
}

// Makes a separate module by storing the original into a memory buffer and loading a new one from
// it. The copy holds only what Serialize carries: a field added to the module but not to Serialize
// would be lost here.
std::unique_ptr<CSetupDependency> CopyOf(const CSetupDependency& module) {
    std::vector<uint8_t> buffer;
    CArchive store(buffer, CArchive::store);
    // Storing leaves the module as it is.
    const_cast<CSetupDependency&>(module).Serialize(store);
    auto copy = std::make_unique<CSetupDependency>();
    CArchive load(buffer, CArchive::load);
    copy->Serialize(load);
    return copy;
}

} // namespace

CDependencyModulesListCtrl::CDependencyModulesListCtrl(QWidget* parent) : CManagerListCtrl(parent) {
    // GetColumnText compares against these exact captions, so a renamed column must be changed in
    // both places or it shows no text.
    m_ColumnNames = {"Name", "Description", "Build Configurations"};
    m_ColumnWidths = {181, 227, 110};
    m_strWidthsSection = "DepModulesFilesList";
}

// Picks the text by caption and ignores the column index, so the columns can be reordered without
// touching this method. An unknown caption or a foreign record gives an empty cell.
std::string CDependencyModulesListCtrl::GetColumnText(CObject* record, int, const std::string& caption) const {
    const CSetupDependency* module = ModuleOf(record);
    if (!module)
        return {};
    if (caption == "Name")
        return module->Name;
    if (caption == "Description")
        return module->Description;
    if (caption == "Build Configurations")
        return CBuildConfigManager::JoinConfigNames(module->BuildConfigs, ",");
    return {};
}

// Keeps a reference to the templates, not a copy, so their list must outlive the dialog.
CAddDependencyModuleDlg::CAddDependencyModuleDlg(const CObjectList<CSetupDependency>& templates, QWidget* parent)
    : CDialog(parent), m_templates(templates), m_list(new QListWidget(this)), m_description(new QPlainTextEdit(this)) {
    setWindowTitle(tr("Add Dependency Module"));
    setSizeGripEnabled(true);
    m_description->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("&Available modules:"), this));
    layout->addWidget(m_list);
    layout->addWidget(new QLabel(tr("Description:"), this));
    layout->addWidget(m_description, 1);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowTopic("ADD_DEPENDENCY_MODULE"); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CAddDependencyModuleDlg::OnSelectionChanged);
    // A double click goes the same way as the OK button, including its check for a selection.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

bool CAddDependencyModuleDlg::OnInitDialog() {
    for (const auto& module : m_templates) {
        auto* item = new QListWidgetItem(ToQt(module->Name), m_list);
        // The item carries the address of its template. That link survives sorting and keeps two
        // templates with the same name apart.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<const void*>(module.get())));
    }
    // After this, row numbers no longer match positions in m_templates; go through Selected to get
    // from a row to its template.
    m_list->sortItems();
    return CDialog::OnInitDialog();
}

// Returns the template behind the first selected item, or null without a selection. OnInitDialog
// stores the address as const void* and it is read back as the same type, so both places must
// change together.
const CSetupDependency* CAddDependencyModuleDlg::Selected() const {
    const QList<QListWidgetItem*> items = m_list->selectedItems();
    if (items.isEmpty())
        return nullptr;
    return static_cast<const CSetupDependency*>(items.front()->data(Qt::UserRole).value<const void*>());
}

void CAddDependencyModuleDlg::OnSelectionChanged() {
    const CSetupDependency* module = Selected();
    // Losing the selection empties the text, so no description stays behind for a template that is
    // no longer selected.
    m_description->setPlainText(
        module ? ToQt(module->Description + "\r\n\r\nRevision Date: " + module->RevisionDate) : QString());
}

void CAddDependencyModuleDlg::OnOK() {
    // Set before the check, so a refused OK leaves null here and the dialog open. The pointer
    // refers to an entry of the caller's template list and is not owned by the dialog.
    m_pChosen = Selected();
    if (!m_pChosen) {
        ShowMessage("Select a module to add to your project", "Notice", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}

// Loads the templates, installs the default questions, lays out the controls and binds the
// commands. The page holds the project's list by reference, so that list must outlive the page.
CDependencyModulesPropPage::CDependencyModulesPropPage(CObjectList<CSetupDependency>& modules, QWidget* parent)
    : CResourceListPage("Dependencies", parent), m_modules(modules), m_list(new CDependencyModulesListCtrl(this)),
      m_add(new QPushButton(tr("&Add..."), this)), m_remove(new QPushButton(tr("&Remove"), this)),
      m_edit(new QPushButton(tr("&Edit..."), this)), m_up(new QPushButton(QStringLiteral("\u25B2"), this)),
      m_down(new QPushButton(QStringLiteral("\u25BC"), this)), m_advanced(new CQNXTPopupButton(tr("Ad&vanced"), this)),
      m_more(new QPushButton(tr("&More Modules"), this)) {
    m_templates.LoadTemplates();
    m_chooseTemplate = [this](const CObjectList<CSetupDependency>& templates) -> const CSetupDependency* {
        // The dialog ends with this call, but the returned pointer stays valid because it refers
        // to an entry in m_templates.
        CAddDependencyModuleDlg dialog(templates, this);
        return dialog.DoModal() == IDOK ? dialog.m_pChosen : nullptr;
    };
    m_askModuleName = [this](std::string& name) {
        CNewDependencyModuleDlg dialog(this);
        dialog.m_strModuleName = name;
        if (dialog.DoModal() != IDOK)
            return false;
        name = dialog.m_strModuleName;
        return true;
    };
    m_runModuleSheet = [this](CSetupDependency& module) {
        // Without a current document the sheet still opens, with a null configuration manager.
        const CDesignDoc* doc = CDesignDoc::GetCurrent();
        return ShowDependencyModuleSheet(module, doc ? &doc->m_BuildConfigMgr : nullptr, this);
    };
    m_chooseTemplateFile = [this] {
        return GetOpenFileName(this, tr("Browse Module"), QString(), tr(kFilter));
    };
    m_chooseExportFile = [this] {
        QFileDialog dialog(this, tr("Export Module"), QString(), tr(kFilter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an extension gets this one, so "tools" is saved as "tools.xml".
        dialog.setDefaultSuffix(QStringLiteral("xml"));
        PrepareFileDialog(dialog);
        return ChosenFileName(dialog);
    };

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_add, m_remove, m_edit, m_up, m_down, m_advanced})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(m_more);
    layout->addLayout(buttons);
    m_add->setToolTip(tr("Add a module from the installed templates"));
    m_remove->setToolTip(tr("Remove selected module(s)"));
    m_edit->setToolTip(tr("See more details about the selected module"));
    m_up->setToolTip(tr("Move selected module up"));
    m_down->setToolTip(tr("Move selected module down"));
    m_advanced->setToolTip(tr("Advanced options"));
    m_more->setToolTip(tr("More modules on the Web"));

    // The handlers are given by position: cut, copy, paste, add, remove, properties, move. All but
    // the last have the same form, so the compiler would not notice two of them swapped.
    AddRecordCommands(m_list, {kClipboardElement, [this] { OnCut(); }, [this] { OnCopy(); }, [this] { OnPaste(); },
                               [this] { OnAdd(); }, [this] { OnRemove(); }, [this] { OnProperties(); },
                               [this](bool up) { OnMove(up); }});
    // Export needs exactly one selected row, because OnExport writes a single module to a single
    // file.
    AddCommand(
        kExportModule, "&Export Module...", [this] { OnExport(); }, [this] { return m_list->GetSelectedCount() == 1; });
    AddCommand(kCreateModule, "&Create New Module...", [this] { OnCreate(); }, {});
    AddCommand(kBrowseModule, "&Browse Module...", [this] { OnBrowse(); }, {});
    AddCommandButtons(
        {{m_add, kAdd}, {m_remove, kDelete}, {m_edit, kProperties}, {m_up, kMoveUp}, {m_down, kMoveDown}});
    connect(m_more, &QPushButton::clicked, this, &CDependencyModulesPropPage::OnMoreModules);
    // The menu borrows the actions from the command map and does not own them, so they outlive
    // this local menu. Their states are refreshed before it opens. exec returns only once the menu
    // has closed, and the buttons are then brought up to date with whatever the chosen command
    // did.
    connect(m_advanced, &QPushButton::clicked, this, [this] {
        QMenu menu;
        for (int id : {kExportModule, kCreateModule, kBrowseModule})
            menu.addAction(Commands().Action(id));
        Commands().UpdateAll();
        menu.exec(m_advanced->mapToGlobal(m_advanced->rect().topRight()));
        UpdateButtons();
    });
    connect(m_list, &CDependencyModulesListCtrl::selectionChanged, this, &CDependencyModulesPropPage::UpdateButtons);
    // A double click runs the same command as the Edit button instead of calling the handler
    // directly.
    connect(m_list, &CDependencyModulesListCtrl::rowActivated, this, [this] { Execute(kProperties); });
}

CDependencyModulesPropPage::~CDependencyModulesPropPage() = default;

// Commands without a button of their own give the Advanced button: kExportModule, for example, is
// found only in its menu.
QPushButton* CDependencyModulesPropPage::Button(int command) const {
    QPushButton* button = CommandButton(command);
    return button ? button : m_advanced;
}

void CDependencyModulesPropPage::ShowHelp() {
    ShowTopic("DEPENDENCY_MODULES");
}

bool CDependencyModulesPropPage::OnInitDialog() {
    return OpenRecordList(m_modules);
}

// Takes ownership of the module and puts it last in both the project's list and the control, which
// keeps the two in the same order. The undo state is saved last so that it includes the new row;
// set the module's values before calling this.
void CDependencyModulesPropPage::Append(CSetupDependency* module) {
    m_modules.AddTail(module);
    m_list->InsertObject(module, m_list->GetItemCount());
    m_list->SaveUndoState();
}

void CDependencyModulesPropPage::OnAdd() {
    if (m_templates.GetTemplates().IsEmpty()) {
        ShowMessage("You do not have any dependency templates installed.", "Notice", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CSetupDependency* chosen = m_chooseTemplate(m_templates.GetTemplates());
    if (!chosen)
        return;
    // The project gets its own copy, so editing the module later leaves the template unchanged and
    // it can be added again.
    std::unique_ptr<CSetupDependency> copy = CopyOf(*chosen);
    // Replaces whatever configurations the template carried. It comes before Append so that the
    // saved undo state already has them.
    CBuildConfigManager::SetToAll(copy->BuildConfigs);
    Append(copy.release());
}

// The sheet changes the module in place, so after OK only the rows need redrawing. Cancel saves no
// undo state.
void CDependencyModulesPropPage::OnProperties() {
    CSetupDependency* module = ModuleOf(m_list->GetSelectedObject());
    if (!module || !m_runModuleSheet)
        return;
    if (m_runModuleSheet(*module)) {
        m_list->RedrawItems(0, m_list->GetItemCount() - 1);
        m_list->SaveUndoState();
    }
}

void CDependencyModulesPropPage::OnRemove() {
    m_list->DeleteSelected();
    m_list->SaveUndoState();
}

void CDependencyModulesPropPage::OnMove(bool up) {
    // The undo state is saved only when a row really moved, so pressing the button at the end of
    // the list adds no empty undo step.
    if (up ? m_list->MoveSelectedUp() : m_list->MoveSelectedDown())
        m_list->SaveUndoState();
}

// Writes the selected modules under kClipboardElement, the name OnPaste looks for. A record that
// is not a module makes the writer return false.
void CDependencyModulesPropPage::OnCopy() {
    CopySelection(kClipboardElement, [](CObject* record, CXMLOutput out) {
        const CSetupDependency* module = ModuleOf(record);
        return module && module->WriteXML(out);
    });
}

void CDependencyModulesPropPage::OnCut() {
    OnCopy();
    // With nothing selected, Cut stops here and OnRemove does not save an undo state.
    if (m_list->GetSelectedCount() > 0)
        OnRemove();
}

void CDependencyModulesPropPage::OnPaste() {
    PasteRecords(m_modules, kClipboardElement, "Dependency", m_list->GetInsertIndex(), LVIS_SELECTED | LVIS_FOCUSED);
}

// The name starts as "New module" and the question may change it; Cancel creates nothing. Unlike
// OnAdd, this leaves the build configurations as the module's constructor set them.
void CDependencyModulesPropPage::OnCreate() {
    std::string name = "New module";
    if (!m_askModuleName(name))
        return;
    auto module = std::make_unique<CSetupDependency>();
    module->Name = name;
    Append(module.release());
    m_list->RedrawItems(0, m_list->GetItemCount() - 1);
}

// Adds a module from a file outside the installed templates. Its build configurations stay as
// read, whereas OnAdd sets them to all. A file that cannot be read gives null, and the list is
// left alone.
void CDependencyModulesPropPage::OnBrowse() {
    const std::string path = m_chooseTemplateFile();
    if (path.empty())
        return;
    std::unique_ptr<CSetupDependency> module = CDependencyModuleTemplateManager::ReadTemplateFile(path);
    if (!module) {
        ShowMessage("Failed to open the Varkona Dependency Module: \r\n" + path, "Error Opening Dependency Module",
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    Append(module.release());
}

void CDependencyModulesPropPage::OnExport() {
    CSetupDependency* module = ModuleOf(m_list->GetSelectedObject());
    if (!module)
        return;
    const std::string path = m_chooseExportFile();
    if (path.empty())
        return;
    if (!CDependencyModuleTemplateManager::WriteTemplateFile(*module, path)) {
        ShowMessage("Dependency Module export failed.", "Export Status", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ShowMessage("Dependency Module successfully exported.", "Export Status", MB_OK | MB_ICONINFORMATION);
    // Reads the templates again, so a module exported to where they are kept can be offered by the
    // next Add. This is possible because OnAdd copies its choice at once and the page keeps no
    // pointer to a template.
    m_templates.LoadTemplates();
}

void CDependencyModulesPropPage::OnMoreModules() {
    // The profile entry, when present, takes the place of the built-in address.
    const std::string address = GetProfileString("Links", "MoreModules", kMoreModulesDefault);
    if (!LaunchWithDesktop(QUrl(ToQt(address))))
        ShowMessage("Failed to open the Varkona Dependency Modules download\npage on the Web.", "Error Opening Web Page",
                    MB_OK | MB_ICONEXCLAMATION);
}
