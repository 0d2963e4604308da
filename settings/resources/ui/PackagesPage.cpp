/*
 * Runs the settings page on which a document's packages are edited through a tree. Buttons, menus
 * and the tree's key presses mostly end in one command map, whose handlers change three things
 * that must stay in step: the tree's rows, the document's package list and the working file map.
 * An edit goes to the tree first, then to the list and the map, and is then saved as an undo
 * state. OnInitDialog has to run before the commands, since it hands the tree its list, its file
 * map and its first undo state.
 */
#include "settings/resources/ui/PackagesPage.h"

#include "common/ClipboardText.h"
#include "common/QNUniqueNameGenerator.h"
#include "common/QNXMLDocument.h"
#include "common/ui/QNXTPopupButton.h"
#include "model/FilePackageMap.h"
#include "model/VRKPackage.h"
#include "model/document/DesignDoc.h"
#include "platform/Archive.h"
#include "platform/TextCase.h"
#include "platform/qt/CommandMap.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/MenuText.h"
#include "platform/qt/QtText.h"
#include "settings/resources/PackageStrings.h"
#include "settings/resources/ui/PackagePropertiesDlg.h"
#include "settings/resources/ui/PackageTreeCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Copy writes this tag as the root element, and Paste along with its enabled state tests for it.
// Text with another root is refused, so a changed value would shut out text that was copied under
// the old one.
constexpr const char* kClipboardRoot = "VRK7_CB_PACKAGES";
constexpr const char* kXMLFilter = "XML files (*.xml);;All files (*)";

// Ties the wait cursor to a scope, so an early return also restores it. Qt keeps override cursors
// on a stack, so each set needs exactly one restore.
class CWaitCursor {
public:
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Turns a package into bytes in memory. OnProperties keeps them to take back a cancelled edit, and
// OnDuplicate reads them into a second package.
std::vector<uint8_t> Store(CVRKPackage& package) {
    std::vector<uint8_t> buffer;
    CArchive ar(buffer, CArchive::store);
    package.Serialize(ar);
    return buffer;
}

// Overwrites an existing package with what Store saved. Both directions go through the same
// Serialize, so the object's address stays the same and pointers held by the tree and the list
// remain good.
void Load(CVRKPackage& package, std::vector<uint8_t>& buffer) {
    CArchive ar(buffer, CArchive::load);
    package.Serialize(ar);
}

} // namespace

// A null argument selects the current document, and the result is still tested for null wherever
// the page uses it. m_document is declared ahead of m_tree, so it is already set when the tree
// receives it. The widgets have the page as parent and are deleted by Qt.
CPackagesPage::CPackagesPage(CDesignDoc* document)
    : CPropertyPage("Settings"), m_document(document ? document : CDesignDoc::GetCurrent()),
      m_FileMap(std::make_unique<CFilePackageMapManager>()), m_commands(new CCommandMap(this)), m_showFiles(new QCheckBox(tr("Show &files"), this)),
      m_showTips(new QCheckBox(tr("Show info &tips"), this)), m_tree(new CPackageTreeCtrl(this, m_document)),
      m_add(new QPushButton(tr("&Add..."), this)), m_remove(new QPushButton(tr("&Remove"), this)),
      m_edit(new QPushButton(tr("&Edit..."), this)), m_duplicate(new QPushButton(tr("D&uplicate"), this)),
      m_advanced(new CQNXTPopupButton(tr("Ad&vanced"), this)) {
    // The choosers are plain function members, so a caller can replace them and answer without a
    // dialog. Here the default suffix turns a typed "texts" into "texts.xml", and the proposed
    // name is selected in the dialog at the start.
    m_chooseExportFile = [this](const std::string& title, const std::string& folder, const std::string& name) {
        QFileDialog dialog(this, ToQt(title), ToQt(folder + "/" + name), tr(kXMLFilter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("xml"));
        dialog.selectFile(ToQt(name));
        PrepareFileDialog(dialog);
        return ChosenFileName(dialog);
    };
    m_chooseImportFile = [this] {
        return GetOpenFileName(this, tr("Import Language"), QString(), tr(kXMLFilter));
    };
    m_runProperties = [](CPackagePropertiesDlg& dialog) { return dialog.DoModal(); };

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("&Packages:"), this));
    top->addStretch(1);
    top->addWidget(m_showFiles);
    top->addWidget(m_showTips);
    layout->addLayout(top);
    // The stretch factor gives the tree the spare height when the page grows, while the rows above
    // and below keep theirs.
    layout->addWidget(m_tree, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_add, m_remove, m_edit, m_duplicate, m_advanced})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_add->setToolTip(tr("Add a new package"));
    m_remove->setToolTip(tr("Remove selected package(s)"));
    m_edit->setToolTip(tr("Edit selected package"));
    m_duplicate->setToolTip(tr("Duplicate selected package"));
    m_advanced->setToolTip(tr("Advanced options"));

    // Qt emits customContextMenuRequested only under this policy; without it OnContextMenu would
    // not run.
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The page sees the tree's events ahead of the tree itself, which is how eventFilter can claim
    // the shortcut keys.
    m_tree->installEventFilter(this);
    // The map is filled before the signals below are connected, so the first click already finds
    // its handler.
    RegisterCommands();
    // The buttons execute commands instead of calling the handlers, so a click, a key and a menu
    // entry take the same path.
    connect(m_add, &QPushButton::clicked, this, [this] { m_commands->Execute(kAdd); });
    connect(m_remove, &QPushButton::clicked, this, [this] { m_commands->Execute(kRemove); });
    connect(m_edit, &QPushButton::clicked, this, [this] { m_commands->Execute(kProperties); });
    connect(m_duplicate, &QPushButton::clicked, this, [this] { m_commands->Execute(kDuplicate); });
    // The menu is built anew for each click because its language entries depend on the selected
    // package. exec returns once the menu has closed, so a local object is enough. Focus then goes
    // back to the tree, the one widget whose keys eventFilter handles.
    connect(m_advanced, &QPushButton::clicked, this, [this] {
        QMenu menu;
        FillAdvancedMenu(menu);
        menu.exec(m_advanced->mapToGlobal(m_advanced->rect().topRight()));
        m_tree->setFocus();
    });
    // clicked reports the user's clicks but not setChecked, so filling the boxes from code does
    // not rebuild the tree.
    connect(m_showFiles, &QCheckBox::clicked, this, &CPackagesPage::OnShowFiles);
    connect(m_showTips, &QCheckBox::clicked, this, &CPackagesPage::OnShowTips);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &CPackagesPage::UpdateButtons);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { m_commands->Execute(kProperties); });
    connect(m_tree, &QWidget::customContextMenuRequested, this, &CPackagesPage::OnContextMenu);
}

CPackagesPage::~CPackagesPage() = default;

// Builds the commands from a table. A row with needsPackage is greyed while no package is
// selected; Paste, Undo and Redo get their own rules after the loop, and Add has none.
void CPackagesPage::RegisterCommands() {
    struct Entry {
        int id;
        const char* text;
        void (CPackagesPage::*handler)();
        bool needsPackage;
    };
    const Entry entries[] = {
        {kAdd, "&Add...", &CPackagesPage::OnAdd, false},
        {kRemove, "&Remove", &CPackagesPage::OnRemove, true},
        {kProperties, "&Properties...", &CPackagesPage::OnProperties, true},
        {kDuplicate, "D&uplicate", &CPackagesPage::OnDuplicate, true},
        {kCut, "Cu&t", &CPackagesPage::OnCut, true},
        {kCopy, "&Copy", &CPackagesPage::OnCopy, true},
        {kPaste, "&Paste", &CPackagesPage::OnPaste, false},
        {kUndo, "&Undo", &CPackagesPage::OnUndo, false},
        {kRedo, "&Redo", &CPackagesPage::OnRedo, false},
        {kImportLanguage, "&Import Language...", &CPackagesPage::OnImportLanguage, true},
    };
    for (const Entry& entry : entries) {
        m_commands->Action(entry.id, entry.text);
        // The handler pointer is captured by value, because the entry lies in a local table that
        // is gone when the command runs.
        m_commands->OnCommand(entry.id, [this, handler = entry.handler] { (this->*handler)(); });
        if (entry.needsPackage)
            m_commands->OnUpdate(entry.id, [this](CCmdUI& ui) { ui.Enable(SelectedPackage() != nullptr); });
    }
    m_commands->OnUpdate(kPaste, [](CCmdUI& ui) { ui.Enable(ClipboardTextHasElement(kClipboardRoot)); });
    m_commands->OnUpdate(kUndo, [this](CCmdUI& ui) { ui.Enable(m_tree->CanUndo()); });
    m_commands->OnUpdate(kRedo, [this](CCmdUI& ui) { ui.Enable(m_tree->CanRedo()); });
    // This entry has no handler and stays disabled. FillAdvancedMenu shows it when no package is
    // selected, in the place where the submenu of languages would otherwise be.
    m_commands->Action(kExportLanguage, "&Export Language");
    m_commands->OnUpdate(kExportLanguage, [](CCmdUI& ui) { ui.Enable(false); });
}

// A command without a button of its own, such as kImportLanguage, yields the Advanced button.
QPushButton* CPackagesPage::Button(int command) const {
    switch (command) {
    case kAdd:
        return m_add;
    case kRemove:
        return m_remove;
    case kProperties:
        return m_edit;
    case kDuplicate:
        return m_duplicate;
    default:
        return m_advanced;
    }
}

// UpdateData(true) uses this to bring the boxes into the two flags, which the click handlers then
// pass on to the tree.
void CPackagesPage::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_showFiles, m_bShowFiles);
    DDX_Check(dx, m_showTips, m_bShowInfoTips);
}

bool CPackagesPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The pointers and flags go in before FillTree, which builds the rows from them. The list is
    // the document's own and not a copy.
    m_tree->m_pPackageList = m_document ? &m_document->m_Packages : nullptr;
    m_tree->m_pFileMap = m_FileMap.get();
    m_tree->m_bShowFiles = m_bShowFiles;
    m_tree->m_bShowInfoTips = m_bShowInfoTips;
    m_tree->FillTree();
    UpdateButtons();
    // An undo state is saved after each edit, so the state before the first edit must be saved
    // here. Without it the first edit would have nothing to return to.
    m_tree->ClearUndoList();
    m_tree->SaveUndoState();
    return true;
}

// Showing or hiding files changes the rows, so the tree is rebuilt and the buttons are matched to
// the selection afterwards. It is a matter of view, and no undo state is saved.
void CPackagesPage::OnShowFiles() {
    UpdateData(true);
    m_tree->m_bShowFiles = m_bShowFiles;
    m_tree->m_bShowInfoTips = m_bShowInfoTips;
    m_tree->FillTree();
    UpdateButtons();
}

// Passes the flag on without refilling, since tips do not change the rows.
void CPackagesPage::OnShowTips() {
    UpdateData(true);
    m_tree->m_bShowInfoTips = m_bShowInfoTips;
}

// Sets the three buttons directly and leaves the menu actions to the update rules in the map. Add
// and Advanced remain enabled, as both have something to offer without a selection.
void CPackagesPage::UpdateButtons() {
    const bool selected = SelectedPackage() != nullptr;
    m_remove->setEnabled(selected);
    m_edit->setEnabled(selected);
    m_duplicate->setEnabled(selected);
    m_commands->UpdateAll();
}

// Null means that no package is selected. The handlers that need one test for it themselves,
// because eventFilter executes commands without looking at a button's state.
CVRKPackage* CPackagesPage::SelectedPackage() const {
    return CPackageTreeCtrl::PackageOf(m_tree->GetSelectedPackageItem());
}

// Modifiers must match exactly: Ctrl+Z is Undo here, while Ctrl+Shift+Z is passed on. Zero can
// stand for "no command" because the command numbers are all above it.
bool CPackagesPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_tree || event->type() != QEvent::KeyPress)
        return CPropertyPage::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    int command = 0;
    if (key->modifiers() == Qt::NoModifier) {
        if (key->key() == Qt::Key_Insert)
            command = kAdd;
        else if (key->key() == Qt::Key_Delete)
            command = kRemove;
    } else if (key->modifiers() == Qt::ControlModifier) {
        switch (key->key()) {
        case Qt::Key_P:
            command = kProperties;
            break;
        case Qt::Key_D:
            command = kDuplicate;
            break;
        case Qt::Key_X:
            command = kCut;
            break;
        case Qt::Key_C:
            command = kCopy;
            break;
        case Qt::Key_V:
            command = kPaste;
            break;
        case Qt::Key_Z:
            command = kUndo;
            break;
        case Qt::Key_Y:
            command = kRedo;
            break;
        default:
            break;
        }
    }
    if (!command)
        return CPropertyPage::eventFilter(watched, event);
    m_commands->Execute(command);
    // The key is consumed even if the handler found nothing to do. Otherwise Qt's item view would
    // act on Ctrl+C as well and put the current cell's text on the clipboard.
    return true;
}

// Serves both the Advanced button and the context menu. An export entry's position is the
// language's index in the package's table, so both must be walked in the same order.
void CPackagesPage::FillAdvancedMenu(QMenu& menu) {
    CVRKPackage* package = SelectedPackage();
    if (package) {
        QMenu* languages = menu.addMenu(tr("&Export Language"));
        int index = 0;
        for (const auto& table : package->GetLanguages()) {
            // Both ends of the range count: index 200 gives 8800 + 200 = 9000 and is still added,
            // while index 201 gives 9001 and ends the loop.
            if (kExportFirst + index > kExportLast)
                break;
            QAction* action = languages->addAction(ToQtMenuText(table->m_language.m_strName));
            action->setData(kExportFirst + index);
            // The index is captured by value, so later turns of the loop do not alter it. These
            // entries call the handler directly, as RegisterCommands registers nothing for their
            // numbers.
            connect(action, &QAction::triggered, this, [this, index] { OnExportLanguage(index); });
            ++index;
        }
    } else {
        menu.addAction(m_commands->Action(kExportLanguage));
    }
    menu.addAction(m_commands->Action(kImportLanguage));
    // Enabled states are worked out just before the menu opens, since the clipboard may have
    // changed since the last update.
    m_commands->UpdateAll();
}

void CPackagesPage::OnContextMenu(const QPoint& point) {
    QMenu menu;
    // A zero in the list stands for a separator.
    for (int id : std::initializer_list<int>{kAdd, kRemove, kProperties, kDuplicate, 0, kCut, kCopy, kPaste, 0, kUndo, kRedo}) {
        // QMenu does not take ownership of an action added this way, so the map's actions outlive
        // this local menu and can be used in the next one.
        if (id)
            menu.addAction(m_commands->Action(id));
        else
            menu.addSeparator();
    }
    menu.addSeparator();
    QMenu* advanced = menu.addMenu(tr("Ad&vanced"));
    // The call also updates the whole command map, so the entries added above need no update of
    // their own.
    FillAdvancedMenu(*advanced);
    // For a scrolling view Qt reports the point in viewport coordinates, so the viewport does the
    // mapping and not the tree.
    menu.exec(m_tree->viewport()->mapToGlobal(point));
}

std::string CPackagesPage::FreeID(const std::string& name, const std::string& prefix, const std::string& suffix,
                                  int width) const {
    // The generator compares exactly: give it every name in capitals, then put the name's own
    // letters back in front of the number it adds (which holds no letters).
    std::vector<std::string> ids;
    m_tree->GetPackageIDs(ids);
    for (std::string& id : ids)
        id = Latin1UpperCase(id);
    // Cutting by index below requires that capitals keep the name's length, one character for one.
    const std::string upper = Latin1UpperCase(name);
    const std::string unique = CQNUniqueNameGenerator(prefix, suffix, width).GetUniqueName(upper, ids);
    size_t same = 0;
    while (same < upper.size() && same < unique.size() && upper[same] == unique[same])
        ++same;
    // If "Package01" is taken and the generator answers "PACKAGE02", the first 8 characters agree
    // and the result is "Package0" + "2" = "Package02". An answer equal to the capitals gives the
    // name back unchanged.
    return name.substr(0, same) + unique.substr(same);
}

// Called once a package has been filled from bytes or XML, so that it shows the document's default
// language. Without a document or a default language the package keeps its selection.
void CPackagesPage::SelectDefaultLanguage(CVRKPackage& package) const {
    if (const CVRKLanguageMap* language = m_document ? m_document->GetDefaultLanguage() : nullptr)
        package.GetLanguageManager().SelectLanguage(language->m_nPrimary, language->m_secondary);
}

// Belongs after an edit, when tree, list and file map already agree, because the saved state is
// the result of the edit and not its starting point.
void CPackagesPage::Snapshot() {
    m_tree->SaveUndoState();
}

void CPackagesPage::OnAdd() {
    if (!m_document)
        return;
    auto package = std::make_unique<CVRKPackage>();
    package->SyncLanguages(m_document->m_Languages, m_document->m_LanguageMap);
    package->m_strID = FreeID("Package01", "", "", 2);
    CPackagePropertiesDlg dialog(this, m_document);
    dialog.m_pPackageList = &m_document->m_Packages;
    dialog.m_pPackage = package.get();
    dialog.m_bNewPackage = true;
    // On Cancel the tree is never asked. If either step fails, the unique_ptr deletes the new
    // package and the document's list is untouched.
    if (m_runProperties(dialog) == IDOK && m_tree->InsertPackage(package.get(), "", nullptr)) {
        // Ownership passes to the list only after the tree has accepted the package.
        m_document->m_Packages.AddTail(package.release());
        m_tree->setFocus();
        UpdateButtons();
        Snapshot();
    }
    UpdateButtons();
}

void CPackagesPage::OnProperties() {
    QTreeWidgetItem* item = m_tree->GetSelectedPackageItem();
    CVRKPackage* package = CPackageTreeCtrl::PackageOf(item);
    if (!package)
        return;
    // The dialog works on the live package, so its contents are saved first and Cancel can write
    // them back.
    std::vector<uint8_t> saved = Store(*package);
    const std::string oldID = package->m_strID;
    CPackagePropertiesDlg dialog(this, m_document);
    dialog.m_pPackageList = m_document ? &m_document->m_Packages : nullptr;
    dialog.m_pPackage = package;
    if (m_runProperties(dialog) == IDOK) {
        // IDs match exactly in the files' lists, so a change of letter case moves them too.
        if (package->m_strID != oldID)
            m_FileMap->RenamePackage(oldID, package->m_strID);
        // Only this row's text can be out of date, so the tree is not rebuilt and the selection
        // stays.
        item->setText(0, ToQt(package->m_strID));
        Snapshot();
    } else {
        Load(*package, saved);
        SelectDefaultLanguage(*package);
    }
    UpdateButtons();
}

void CPackagesPage::OnRemove() {
    QTreeWidgetItem* item = m_tree->GetSelectedPackageItem();
    CVRKPackage* package = CPackageTreeCtrl::PackageOf(item);
    if (!package)
        return;
    // Runs before DeletePackage because the ID is read from the package, which that call may
    // destroy. Unlike the copying in OnDuplicate and OnPaste, it does not depend on
    // m_bFileAssignMode.
    m_FileMap->RemovePackage(package->m_strID);
    m_tree->DeletePackage(item);
    Snapshot();
    UpdateButtons();
}

void CPackagesPage::OnDuplicate() {
    CVRKPackage* source = SelectedPackage();
    if (!source || !m_document)
        return;
    auto copy = std::make_unique<CVRKPackage>();
    std::vector<uint8_t> buffer = Store(*source);
    Load(*copy, buffer);
    // The loaded copy also carries the source's ID, so it needs a new one before the tree sees it.
    // The ID comes from the "Package01" series and not from the source's name.
    copy->m_strID = FreeID("Package01", "", "", 2);
    SelectDefaultLanguage(*copy);
    const std::string sourceID = source->m_strID;
    if (m_tree->InsertPackage(copy.get(), m_bFileAssignMode ? sourceID : std::string(), nullptr)) {
        // Read before release, after which copy is null. Copying the assignments waits until the
        // insertion has succeeded, so a refused package leaves the file map as it was.
        const std::string newID = copy->m_strID;
        m_document->m_Packages.AddTail(copy.release());
        if (m_bFileAssignMode)
            m_FileMap->DuplicatePackage(sourceID, newID);
        Snapshot();
        m_tree->setFocus();
    }
    UpdateButtons();
}

void CPackagesPage::OnCopy() {
    CVRKPackage* package = SelectedPackage();
    if (!package)
        return;
    CQNXMLDocument doc;
    doc.AddElement(kClipboardRoot);
    package->WriteXML(CXMLOutput(doc));
    CopyTextToClipboard(doc.GetDoc());
}

// Copies first, while the package still exists. The removal saves the one undo state, so a single
// Undo brings the package back.
void CPackagesPage::OnCut() {
    if (!SelectedPackage())
        return;
    OnCopy();
    OnRemove();
}

void CPackagesPage::OnPaste() {
    if (!m_document || !ClipboardTextHasElement(kClipboardRoot))
        return;
    CQNXMLDocument doc(GetClipboardText());
    if (!doc.IsWellFormed() || !doc.FindElement() || doc.GetTagName() != kClipboardRoot)
        return;
    QTreeWidgetItem* noted = nullptr;
    // Two cases need telling apart: with nothing selected, noted stays null and packages go to the
    // end; with a selection that yields no package, nothing is pasted.
    if (!m_tree->selectedItems().isEmpty()) {
        noted = m_tree->GetSelectedPackageItem();
        if (!noted)
            return;
    }
    CWaitCursor wait;
    CVRKPackage* notedPackage = CPackageTreeCtrl::PackageOf(noted);
    // Each call moves on to the next Package element, so an unreadable or refused one is skipped
    // and the rest are still pasted.
    while (doc.FindChildElement("Package")) {
        auto package = std::make_unique<CVRKPackage>();
        if (!package->ReadXML(doc))
            continue;
        // The ID as read is kept because the file map knows the assignments under it, while the
        // pasted package may get another.
        const std::string readID = package->m_strID;
        package->m_strID = FreeID(readID, " [", "]", 1);
        package->SyncLanguages(m_document->m_Languages, m_document->m_LanguageMap);
        SelectDefaultLanguage(*package);
        if (!m_tree->InsertPackage(package.get(), m_bFileAssignMode ? readID : std::string(), noted))
            continue;
        // The position is looked up again for each package, which keeps the clipboard's order.
        // With the noted package at 2, the first goes in at 2 and pushes it to 3, and the second
        // goes in at 3, right after the first.
        const long at = notedPackage ? m_document->m_Packages.Find(notedPackage) : -1;
        const std::string finalID = package->m_strID;
        if (at >= 0)
            m_document->m_Packages.InsertAt(size_t(at), package.release());
        else
            m_document->m_Packages.AddTail(package.release());
        if (m_bFileAssignMode && finalID != readID)
            m_FileMap->DuplicatePackage(readID, finalID);
    }
    if (noted)
        m_tree->scrollToItem(noted);
    // Saved once after the loop, so one Undo takes back the whole paste.
    Snapshot();
    m_tree->setFocus();
    UpdateButtons();
}

// The rows lead to package objects that Undo may replace, so they are cleared first and rebuilt
// from the restored list. No state is saved, since stepping through the history is not an edit.
void CPackagesPage::OnUndo() {
    m_tree->clear();
    m_tree->Undo();
    m_tree->FillTree();
    UpdateButtons();
}

// Follows the same order as OnUndo, for the same reason.
void CPackagesPage::OnRedo() {
    m_tree->clear();
    m_tree->Redo();
    m_tree->FillTree();
    UpdateButtons();
}

void CPackagesPage::OnExportLanguage(int index) {
    CVRKPackage* package = SelectedPackage();
    // The index comes from a menu entry, so it is checked against the package selected now before
    // it is used on the table.
    if (!package || index < 0 || size_t(index) >= package->GetLanguages().GetCount())
        return;
    const CVRKLanguageFile& table = *package->GetLanguages()[size_t(index)];
    const std::string folder = PackageStringsFolder(m_document ? m_document->m_Preferences.ProjectsFolder : "");
    const std::string path = m_chooseExportFile("Export " + table.m_language.m_strName + " Strings", folder,
                                                PackageStringsFileName(*package, table));
    if (path.empty())
        return;
    // Reached only with a chosen path, so Cancel leaves the remembered folder alone.
    RememberPackageStringsFolder(path);
    ExportPackageStrings(*package, table, path);
}

void CPackagesPage::OnImportLanguage() {
    CVRKPackage* package = SelectedPackage();
    if (!package)
        return;
    CWaitCursor wait;
    const std::string path = m_chooseImportFile();
    if (!path.empty())
        ImportPackageStrings(*package, path);
}

void CPackagesPage::ShowHelp() {
    if (m_document)
        m_document->m_HelpTopics.ShowTopic("PACKAGE_SETTINGS");
}
