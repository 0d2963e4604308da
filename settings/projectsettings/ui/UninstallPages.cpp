/*
 * Edits the uninstall options on four property pages that share one cycle of load, save and
 * enable. A click on a governing check box or radio calls UpdateEnabled, which saves the controls
 * into the page's members and then lets the page's EnableControls decide from them what can be
 * edited. The create switch is not a member: the Settings page writes it through a pointer to the
 * caller's integer, and the pages ask IsUninstallOn for it. As it can change while another page is
 * hidden, a page loads and enables its controls again when it becomes active.
 */
#include "settings/projectsettings/ui/UninstallPages.h"

#include "common/ui/FileReferenceChooser.h"
#include "common/ui/VRKEdit.h"
#include "platform/qt/PropertyGrid.h"
#include "platform/qt/QtText.h"
#include "shell/VRKHelpTopicDisplayer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

void Enable(std::initializer_list<QWidget*> controls, bool enabled) {
    for (QWidget* w : controls)
        w->setEnabled(enabled);
}

// The exchange for a spin box. QSpinBox holds a value to its range, so with 0 to 255 a stored 300
// is shown as 255 and read back as 255 at the next save.
void ExchangeSpin(CDataExchange& dx, QSpinBox* spin, int& value) {
    if (dx.m_bSaveAndValidate)
        value = spin->value();
    else
        spin->setValue(value);
}

// The two icon-mode radios (default, custom) in a row.
void AddIconModeRow(QWidget* owner, QFormLayout* form, QRadioButton* (&radios)[2]) {
    auto* row = new QHBoxLayout;
    // The group keeps these two radios exclusive whatever other radios the owner has. Their
    // positions, 0 for default and 1 for custom, are the values exchanged with m_nIconMode.
    auto* group = new QButtonGroup(owner);
    radios[0] = new QRadioButton(QObject::tr("D&efault icon"), owner);
    radios[1] = new QRadioButton(QObject::tr("C&ustom icon"), owner);
    for (int i = 0; i < 2; ++i) {
        group->addButton(radios[i], i);
        row->addWidget(radios[i]);
    }
    form->addRow(QObject::tr("Icon:"), row);
}

} // namespace

// The page keeps the pointer without owning the integer, which must live as long as the page uses
// it. DoDataExchange and ShowHelp accept a null switch and a null help displayer.
CUninstallPageBase::CUninstallPageBase(const std::string& title, const char* helpTopic, int32_t* createUninstall,
                                       CVRKHelpTopicDisplayer* help)
    : CPropertyPage(title), m_pCreateUninstall(createUninstall), m_helpTopic(helpTopic), m_help(help) {}

bool CUninstallPageBase::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The controls must already show the members here, since UpdateEnabled starts by saving the
    // controls back.
    UpdateEnabled();
    return true;
}

bool CUninstallPageBase::OnSetActive() {
    // Loading comes before UpdateEnabled, which saves: the other way round, stale controls would
    // overwrite members changed since this page was last shown.
    UpdateData(false);
    UpdateEnabled();
    return true;
}

void CUninstallPageBase::UpdateEnabled() {
    // A click has changed the control alone, so the members must be brought up to date before
    // EnableControls reads them.
    UpdateData(true);
    EnableControls();
}

void CUninstallPageBase::ShowHelp() {
    if (m_help)
        m_help->ShowTopic(m_helpTopic);
}

// ---- Settings ----

CUninstallBasicSettingsPage::CUninstallBasicSettingsPage(int32_t* createUninstall, CVRKHelpTopicDisplayer* help)
    : CUninstallPageBase("Settings", "UNINSTALL_SETTINGS", createUninstall, help),
      m_create(new QCheckBox(tr("&Create uninstall"), this)), m_files(new QGroupBox(tr("File names and location"), this)),
      m_folder(new CVRKEdit(m_files)), m_cfg(new CVRKEdit(m_files)), m_exe(new CVRKEdit(m_files)),
      m_existing(new QGroupBox(tr("If an uninstall already exists"), this)),
      m_options(new QGroupBox(tr("Options"), this)),
      m_allowSilent(new QCheckBox(tr("Allow &silent uninstall"), m_options)),
      m_startSilent(new QCheckBox(tr("Start in silent &mode"), m_options)),
      m_alwaysOnTop(new QCheckBox(tr("Always on &top"), m_options)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_create);
    auto* files = new QFormLayout(m_files);
    files->addRow(tr("Uninstall files &folder:"), m_folder);
    files->addRow(tr("Configuration file &name:"), m_cfg);
    files->addRow(tr("&Executable path and file name:"), m_exe);
    layout->addWidget(m_files);
    auto* existing = new QVBoxLayout(m_existing);
    const char* overwrite[] = {"Overwrite the &data file", "Overwrite the Control &Panel entry",
                               "Overwrite the uninstall s&hortcut"};
    // The captions follow the order of m_overwrite, which DoDataExchange ties to the data file,
    // Control Panel and shortcut flags.
    for (int i = 0; i < 3; ++i) {
        m_overwrite[i] = new QCheckBox(tr(overwrite[i]), m_existing);
        existing->addWidget(m_overwrite[i]);
    }
    layout->addWidget(m_existing);
    auto* options = new QVBoxLayout(m_options);
    options->addWidget(m_allowSilent);
    options->addWidget(m_startSilent);
    options->addWidget(m_alwaysOnTop);
    layout->addWidget(m_options);
    layout->addStretch(1);
    // Qt emits clicked for the user's click and not for setChecked, so loading the controls does
    // not come back into UpdateEnabled.
    connect(m_create, &QCheckBox::clicked, this, &CUninstallPageBase::UpdateEnabled);
    connect(m_allowSilent, &QCheckBox::clicked, this, &CUninstallPageBase::UpdateEnabled);
}

// The create box is left out, being the one that governs the rest.
std::vector<QWidget*> CUninstallBasicSettingsPage::GovernedControls() const {
    return {m_files,         m_folder,        m_cfg,         m_exe,         m_existing,    m_overwrite[0],
            m_overwrite[1],  m_overwrite[2],  m_options,     m_allowSilent, m_startSilent, m_alwaysOnTop};
}

void CUninstallBasicSettingsPage::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_folder, m_strFilesFolder);
    DDX_Text(dx, m_cfg, m_strCfgFile);
    DDX_Text(dx, m_exe, m_strExeLocation);
    DDX_Check(dx, m_overwrite[0], m_bOverwriteDatFile);
    DDX_Check(dx, m_overwrite[1], m_bOverwriteCtrlPanel);
    DDX_Check(dx, m_overwrite[2], m_bOverwriteSC);
    DDX_Check(dx, m_allowSilent, m_bAllowSilent);
    DDX_Check(dx, m_startSilent, m_bStartSilent);
    DDX_Check(dx, m_alwaysOnTop, m_bAlwaysOnTop);
    // The switch lives in the project while the sheet is open.
    if (m_pCreateUninstall) {
        // A nonzero value counts as on and is written back as 1, on loading as well as on saving:
        // a stored 5 becomes 1.
        int create = *m_pCreateUninstall != 0;
        DDX_Check(dx, m_create, create);
        *m_pCreateUninstall = create;
    }
}

void CUninstallBasicSettingsPage::EnableControls() {
    const bool on = IsUninstallOn();
    Enable({m_files, m_folder, m_cfg, m_exe, m_existing, m_overwrite[0], m_overwrite[1], m_overwrite[2], m_options,
            m_allowSilent, m_alwaysOnTop},
           on);
    // Starting silently depends on two switches. With uninstall on but silent uninstall not
    // allowed, the rest of the group can be edited and this box stays grey; its check mark is not
    // cleared.
    m_startSilent->setEnabled(on && m_bAllowSilent);
}

// ---- Control Panel ----

const char* const CUninstallControlPanelPage::kSupportCaptions[13] = {
    "Publisher",          "Publisher URL",   "Help Contact", "Help URL",        "Product Version",
    "Registered Owner",   "Registered Company", "Update Info URL", "Readme File", "Comments",
    "InstallLocation",    "VersionMajor",    "VersionMinor"};

CUninstallControlPanelPage::CUninstallControlPanelPage(int32_t* createUninstall, CVRKHelpTopicDisplayer* help)
    : CUninstallPageBase("Control Panel", "UNINSTALL_CONTROL_PANEL", createUninstall, help),
      m_entry(new QCheckBox(tr("&List the uninstall in Add or Remove Programs"), this)), m_desc(new CVRKEdit(this)),
      m_regKey(new CVRKEdit(this)), m_iconFile(new CVRKEdit(this)),
      m_browse(new QPushButton(QStringLiteral("..."), this)), m_index(new QSpinBox(this)),
      m_grid(new CPropertyGrid(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_entry);
    auto* form = new QFormLayout;
    form->addRow(tr("&Description:"), m_desc);
    form->addRow(tr("Unique &registry key:"), m_regKey);
    AddIconModeRow(this, form, m_iconMode);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_iconFile, 1);
    fileRow->addWidget(m_browse);
    form->addRow(tr("Icon &file name:"), fileRow);
    form->addRow(tr("Icon &index:"), m_index);
    layout->addLayout(form);
    m_grid->ShowHelp(false);
    layout->addWidget(m_grid, 1);
    m_index->setRange(0, 255);
    m_browse->setToolTip(tr("Browse for an icon file"));
    connect(m_entry, &QCheckBox::clicked, this, &CUninstallPageBase::UpdateEnabled);
    for (QRadioButton* radio : m_iconMode)
        connect(radio, &QRadioButton::clicked, this, &CUninstallPageBase::UpdateEnabled);
    connect(m_browse, &QPushButton::clicked, this, &CUninstallControlPanelPage::OnBrowse);
}

bool CUninstallControlPanelPage::OnInitDialog() {
    // An item receives its string's current value as well as its address, so the texts must be in
    // m_strSupport before this runs.
    CPropertyGridCategory* category = m_grid->AddCategory("Support Information");
    // Captions and strings are paired by index, so both must keep one order: index 2 is Help
    // Contact in either.
    for (int i = 0; i < 13; ++i)
        category->AddChildItem(std::make_unique<CPropertyGridItem>(kSupportCaptions[i], m_strSupport[i], &m_strSupport[i]));
    category->Expand();
    // With half the width each, the default Help Contact value ("%CompanyName% Support
    // Department") was cut in a sheet of its first size.
    m_grid->FitColumnsToContents();
    return CUninstallPageBase::OnInitDialog();
}

std::vector<QWidget*> CUninstallControlPanelPage::GovernedControls() const {
    return {m_desc, m_regKey, m_iconMode[0], m_iconMode[1], m_iconFile, m_browse, m_index, m_grid};
}

void CUninstallControlPanelPage::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_entry, m_bCreateCPEntry);
    DDX_Text(dx, m_iconFile, m_strIconFile);
    DDX_Text(dx, m_desc, m_strDesc);
    DDX_Text(dx, m_regKey, m_strRegKeyName);
    ExchangeSpin(dx, m_index, m_nIconIndex);
    DDX_Radio(dx, {m_iconMode[0], m_iconMode[1]}, m_nIconMode);
    // A cell may still be open for editing when the page is saved; committing it keeps the typed
    // text from being left out.
    if (dx.m_bSaveAndValidate)
        m_grid->CommitInplaceEdit();
}

void CUninstallControlPanelPage::EnableControls() {
    const bool entry = IsUninstallOn() && m_bCreateCPEntry;
    // The entry box follows the uninstall switch alone; if it also depended on its own state, it
    // could not be ticked again once cleared.
    m_entry->setEnabled(IsUninstallOn());
    Enable({m_desc, m_regKey, m_iconMode[0], m_iconMode[1], m_grid}, entry);
    // With the entry on and icon mode 0, the description can be edited but the icon fields cannot;
    // mode 1 opens them too.
    Enable({m_iconFile, m_browse, m_index}, entry && m_nIconMode == 1);
}

void CUninstallControlPanelPage::OnBrowse() {
    // Saving first keeps what was typed in the other fields, because the load at the end rewrites
    // the controls from the members.
    UpdateData(true);
    CFileReferenceChooser* chooser = CFileReferenceChooser::Current();
    std::string reference;
    CFileReferenceRequest request;
    request.mask = kIconFileMask;
    // Without a chooser, or when no choice is made, the icon name stays as it was.
    if (!chooser || !chooser->Choose(this, reference, request))
        return;
    m_strIconFile = reference;
    UpdateData(false);
}

// ---- Shortcut ----

CUninstallShortcutPage::CUninstallShortcutPage(int32_t* createUninstall, CVRKHelpTopicDisplayer* help)
    : CUninstallPageBase("Shortcut", "UNINSTALL_SHORTCUT", createUninstall, help),
      m_create(new QCheckBox(tr("&Create an uninstall shortcut in the Start menu application folder"), this)),
      m_desc(new CVRKEdit(this)), m_comment(new CVRKEdit(this)), m_iconFile(new CVRKEdit(this)),
      m_browse(new QPushButton(QStringLiteral("..."), this)), m_index(new QSpinBox(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_create);
    auto* form = new QFormLayout;
    form->addRow(tr("&Description:"), m_desc);
    form->addRow(tr("C&omment:"), m_comment);
    AddIconModeRow(this, form, m_iconMode);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_iconFile, 1);
    fileRow->addWidget(m_browse);
    form->addRow(tr("Icon &path:"), fileRow);
    form->addRow(tr("Icon &index:"), m_index);
    layout->addLayout(form);
    layout->addStretch(1);
    m_browse->setToolTip(tr("Browse for an icon file"));
    connect(m_create, &QCheckBox::clicked, this, &CUninstallPageBase::UpdateEnabled);
    for (QRadioButton* radio : m_iconMode)
        connect(radio, &QRadioButton::clicked, this, &CUninstallPageBase::UpdateEnabled);
    // The same save, choose and load as on the Control Panel page, but without a request, so no
    // icon file mask is passed.
    connect(m_browse, &QPushButton::clicked, this, [this] {
        UpdateData(true);
        CFileReferenceChooser* chooser = CFileReferenceChooser::Current();
        std::string reference;
        if (!chooser || !chooser->Choose(this, reference))
            return;
        m_strIconFile = reference;
        UpdateData(false);
    });
}

std::vector<QWidget*> CUninstallShortcutPage::GovernedControls() const {
    return {m_desc, m_comment, m_iconMode[0], m_iconMode[1], m_iconFile, m_browse, m_index};
}

void CUninstallShortcutPage::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_create, m_bCreateShortcut);
    DDX_Radio(dx, {m_iconMode[0], m_iconMode[1]}, m_nIconMode);
    DDX_Text(dx, m_desc, m_strDesc);
    DDX_Text(dx, m_iconFile, m_strIconFile);
    DDX_Text(dx, m_comment, m_strComment);
    ExchangeSpin(dx, m_index, m_nIconIndex);
}

void CUninstallShortcutPage::EnableControls() {
    const bool shortcut = IsUninstallOn() && m_bCreateShortcut;
    m_create->setEnabled(IsUninstallOn());
    Enable({m_desc, m_comment, m_iconMode[0], m_iconMode[1]}, shortcut);
    // The icon fields need three things at once: uninstall on, the shortcut wanted and the custom
    // icon chosen.
    Enable({m_iconFile, m_browse, m_index}, shortcut && m_nIconMode == 1);
}

// ---- Log ----

CUninstallLogsPage::CUninstallLogsPage(int32_t* createUninstall, CVRKHelpTopicDisplayer* help)
    : CUninstallPageBase("Log", "UNINSTALL_LOGS", createUninstall, help), m_group(new QGroupBox(tr("Log file"), this)),
      m_create(new QCheckBox(tr("&Create a log file"), m_group)), m_file(new CVRKEdit(m_group)),
      m_detail(new QComboBox(m_group)) {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout(m_group);
    form->addRow(m_create);
    form->addRow(tr("&File name:"), m_file);
    auto* modes = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    m_mode[0] = new QRadioButton(tr("&Append"), m_group);
    m_mode[1] = new QRadioButton(tr("&Overwrite"), m_group);
    // Position 0 is append and 1 is overwrite, the values kept in m_nWriteMode.
    for (int i = 0; i < 2; ++i) {
        group->addButton(m_mode[i], i);
        modes->addWidget(m_mode[i]);
    }
    form->addRow(tr("Write mode:"), modes);
    // The combo index is the stored detail level: 0 is None, 1 is Errors, 2 is Extended errors. A
    // new entry belongs at the end, or stored values change their meaning.
    m_detail->addItems({tr("None"), tr("Errors"), tr("Extended errors")});
    form->addRow(tr("Include action &details:"), m_detail);
    layout->addWidget(m_group);
    layout->addStretch(1);
    connect(m_create, &QCheckBox::clicked, this, &CUninstallPageBase::UpdateEnabled);
}

// Unlike on the Settings page, the create box is in the list, since here the uninstall switch
// governs it.
std::vector<QWidget*> CUninstallLogsPage::GovernedControls() const {
    return {m_group, m_create, m_file, m_mode[0], m_mode[1], m_detail};
}

void CUninstallLogsPage::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_create, m_bCreateLog);
    DDX_Text(dx, m_file, m_strFileName);
    DDX_CBIndex(dx, m_detail, m_nDetailLevel);
    DDX_Radio(dx, {m_mode[0], m_mode[1]}, m_nWriteMode);
}

void CUninstallLogsPage::EnableControls() {
    // The group box is the parent of the other controls, and Qt keeps the children of a disabled
    // widget disabled, so the group must be on for the next line to open anything.
    Enable({m_group, m_create}, IsUninstallOn());
    Enable({m_file, m_mode[0], m_mode[1], m_detail}, IsUninstallOn() && m_bCreateLog);
}
