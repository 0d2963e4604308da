/*
 * Holds each setting in three places: the project data, the page's members and the widgets. Fill
 * loads the members from the project, DoDataExchange moves them to and from the widgets, and Store
 * writes the members back. Fill therefore belongs before the page is shown, and Store after an
 * exchange has read the widgets. EnableControls keeps the dependent widgets in step with their
 * check boxes, and OnKillActive holds the user on the page while a custom icon path that is in use
 * is malformed.
 */
#include "settings/projectsettings/ui/GenDesignOptions.h"

#include "common/PathFunctions.h"
#include "common/ui/FileReferenceChooser.h"
#include "common/ui/VRKEdit.h"
#include "model/ProjectData.h"
#include "shell/VRKHelpTopicDisplayer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CGenDesignOptions::CGenDesignOptions(CVRKHelpTopicDisplayer* help)
    : CPropertyPage("Advanced"), m_help(help), m_silent(new QCheckBox(tr("Allow &silent installs"), this)),
      m_startSilent(new QCheckBox(tr("S&tart in silent mode"), this)),
      m_useIcon(new QCheckBox(tr("Use a &custom icon"), this)), m_icon(new CVRKEdit(this)),
      m_browse(new QPushButton(QStringLiteral("..."), this)),
      m_hideTaskbar(new QCheckBox(tr("&Hide the task bar icon"), this)),
      m_alwaysOnTop(new QCheckBox(tr("Always on to&p"), this)) {
    auto* layout = new QVBoxLayout(this);
    auto* install = new QGroupBox(tr("Installation"), this);
    auto* installRow = new QVBoxLayout(install);
    installRow->addWidget(m_silent);
    installRow->addWidget(m_startSilent);
    layout->addWidget(install);

    auto* profile = new QGroupBox(tr("Default user profile for shortcuts"), this);
    auto* profileRow = new QHBoxLayout(profile);
    auto* profiles = new QButtonGroup(this);
    m_profile[0] = new QRadioButton(tr("Current &user only"), profile);
    m_profile[1] = new QRadioButton(tr("&All users"), profile);
    // The index is the stored value, and DoDataExchange lists the buttons in the same order.
    // Reordering them would change what saved projects mean.
    for (int i = 0; i < 2; ++i) {
        profiles->addButton(m_profile[i], i);
        profileRow->addWidget(m_profile[i]);
    }
    layout->addWidget(profile);

    auto* app = new QGroupBox(tr("Application settings"), this);
    auto* appRows = new QVBoxLayout(app);
    appRows->addWidget(m_useIcon);
    auto* iconRow = new QHBoxLayout;
    iconRow->addWidget(m_icon, 1);
    iconRow->addWidget(m_browse);
    appRows->addLayout(iconRow);
    appRows->addWidget(m_hideTaskbar);
    appRows->addWidget(m_alwaysOnTop);
    layout->addWidget(app);

    auto* privilege = new QGroupBox(tr("Requested user privilege level"), this);
    auto* privilegeRows = new QVBoxLayout(privilege);
    auto* levels = new QButtonGroup(this);
    // The position here is the stored privilege level, so a new entry in the middle would shift
    // the levels after it.
    const char* names[] = {"As &invoker", "Highest a&vailable", "&Require administrator"};
    for (int i = 0; i < 3; ++i) {
        m_privilege[i] = new QRadioButton(tr(names[i]), privilege);
        levels->addButton(m_privilege[i], i);
        privilegeRows->addWidget(m_privilege[i]);
        // A radio button emits clicked for a user's click but not for setChecked, so loading the
        // saved level into the widgets does not raise the question in OnPrivilegeLevel.
        connect(m_privilege[i], &QRadioButton::clicked, this, [this, i] { OnPrivilegeLevel(i); });
    }
    layout->addWidget(privilege);
    layout->addStretch(1);
    m_browse->setToolTip(tr("Browse for an icon file"));
    // For the same reason, a state set by code does not reach EnableControls through these
    // connections; OnInitDialog and OnBrowse call it themselves.
    connect(m_silent, &QCheckBox::clicked, this, &CGenDesignOptions::EnableControls);
    connect(m_useIcon, &QCheckBox::clicked, this, &CGenDesignOptions::EnableControls);
    connect(m_browse, &QPushButton::clicked, this, &CGenDesignOptions::OnBrowse);
}

void CGenDesignOptions::Fill(const CProjectData& data) {
    m_bEnableSilentMode = data.EnableSilentMode;
    m_bStartInSilentMode = data.StartInSilentMode;
    m_nUserProfile = data.UserProfile;
    m_nUserPrivilegeLevel = data.UserPrivilegeLevel;
    m_bUseCustomIcon = data.MainWindow.UseCustomIcon;
    m_strCustomIcon = data.MainWindow.CustomIcon;
    m_bHideTaskbarIcon = data.MainWindow.HideTaskbarIcon;
    m_bAlwaysOnTop = data.MainWindow.AlwaysOnTop;
}

void CGenDesignOptions::Store(CProjectData& data) const {
    // The flags are ints, and the comparison reduces them to 0 or 1 before the narrowing. A plain
    // cast would keep just the low byte and turn 256 into 0.
    data.EnableSilentMode = uint8_t(m_bEnableSilentMode != 0);
    data.StartInSilentMode = uint8_t(m_bStartInSilentMode != 0);
    data.UserProfile = uint8_t(m_nUserProfile);
    data.UserPrivilegeLevel = m_nUserPrivilegeLevel;
    data.MainWindow.UseCustomIcon = uint8_t(m_bUseCustomIcon != 0);
    data.MainWindow.CustomIcon = m_strCustomIcon;
    data.MainWindow.HideTaskbarIcon = uint8_t(m_bHideTaskbarIcon != 0);
    data.MainWindow.AlwaysOnTop = uint8_t(m_bAlwaysOnTop != 0);
}

void CGenDesignOptions::ShowHelp() {
    if (m_help)
        m_help->ShowTopic("ADVANCED");
}

// One table serves both directions: UpdateData(true) reads the widgets into the members,
// UpdateData(false) shows the members. A new setting needs a line here as well as in Fill and
// Store.
void CGenDesignOptions::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_silent, m_bEnableSilentMode);
    DDX_Check(dx, m_startSilent, m_bStartInSilentMode);
    DDX_Radio(dx, {m_profile[0], m_profile[1]}, m_nUserProfile);
    DDX_Check(dx, m_useIcon, m_bUseCustomIcon);
    DDX_Text(dx, m_icon, m_strCustomIcon);
    DDX_Check(dx, m_hideTaskbar, m_bHideTaskbarIcon);
    DDX_Check(dx, m_alwaysOnTop, m_bAlwaysOnTop);
    DDX_Radio(dx, {m_privilege[0], m_privilege[1], m_privilege[2]}, m_nUserPrivilegeLevel);
}

bool CGenDesignOptions::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Reads the check boxes, so it has to follow the base class's initialisation of the page.
    EnableControls();
    return true;
}

void CGenDesignOptions::EnableControls() {
    // Disabled boxes keep their values.
    m_startSilent->setEnabled(m_silent->isChecked());
    m_icon->setEnabled(m_useIcon->isChecked());
    m_browse->setEnabled(m_useIcon->isChecked());
}

// Level 2, the member's initial value, passes without a word; 0 and 1 bring up the question. The
// answer decides just whether help opens: the clicked level stays selected either way.
void CGenDesignOptions::OnPrivilegeLevel(int level) {
    if (level == 2)
        return;
    // The question is the left operand, so it is asked even when there is no help displayer;
    // m_help matters after a Yes.
    if (ShowMessage("It is not recommended to change this setting.\r\n\r\nWould you like to open the help file for "
                    "more information?",
                    "Notice", MB_YESNO | MB_ICONQUESTION) == IDYES &&
        m_help)
        m_help->ShowTopic("WINDOWS_VISTA");
}

void CGenDesignOptions::OnBrowse() {
    // Takes in what the user has typed so far, because UpdateData(false) below rewrites the
    // widgets from the members and would otherwise bring back older values.
    UpdateData(true);
    CFileReferenceChooser* chooser = CFileReferenceChooser::Current();
    std::string reference;
    // The icon is shown before anything is installed, so only a primer file can serve.
    CFileReferenceRequest request;
    request.mask = kIconFileMask;
    request.primerFilesOnly = true;
    // A cancelled choice leaves the icon path as it was.
    if (!chooser || !chooser->Choose(this, reference, request))
        return;
    m_strCustomIcon = reference;
    UpdateData(false);
    EnableControls();
}

bool CGenDesignOptions::OnKillActive() {
    if (!UpdateData(true))
        return false;
    // With the box unticked the path is not checked, so a malformed one left in the disabled edit
    // cannot trap the user here, and Store still keeps it.
    if (!m_bUseCustomIcon)
        return true;
    // Result 0 accepts the path. Codes 1 and 2 have their own messages, and other codes share the
    // last one.
    const int check = CheckFolderPath(m_strCustomIcon, true, false);
    if (check == 0)
        return true;
    ShowMessage(check == 1   ? "Icon path cannot end in a slash (\"\\\")."
                : check == 2 ? "Icon path must be at least three characters."
                             : "Invalid path.",
                "Notice", MB_OK | MB_ICONEXCLAMATION);
    m_icon->setFocus();
    return false;
}
