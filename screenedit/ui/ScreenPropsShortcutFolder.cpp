/*
 * Lays out the texts, default folder, session variable and profile choice of a shortcut folder
 * screen, and ties each widget to the screen by a binding. Most edits are bound to message IDs;
 * the variable goes through the screen's own accessors, and the check boxes through the state of
 * controls on the screen. After the base class has set up the page, OnInitDialog adds the
 * document's folders to the default folder edit.
 */
#include "screenedit/ui/ScreenPropsShortcutFolder.h"

#include "common/ui/SpellCheckEdit.h"
#include "common/ui/VRKEdit.h"
#include "model/document/DesignDoc.h"
#include "screens/VRKScreenSelectShortcutFolder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

CScreenPropsShortcutFolder::CScreenPropsShortcutFolder()
    : CScreenTypePage("Select Shortcut Folder", "SELECT_SHORTCUT_FOLDER_PROPERTIES") {
    auto* textGroup = new QGroupBox(QStringLiteral("Static"), this);
    auto* textGrid = new QGridLayout(textGroup);
    auto* top = new CSpellCheckEdit(textGroup);
    textGrid->addWidget(new QLabel(QStringLiteral("Text:"), textGroup), 0, 0);
    textGrid->addWidget(top, 1, 0);
    Content()->addWidget(textGroup, 0, 0, 1, 2);

    auto* folderGroup = new QGroupBox(QStringLiteral("Shortcut folder"), this);
    auto* folderGrid = new QGridLayout(folderGroup);
    auto* prompt = new CVRKEdit(folderGroup);
    m_folder = new CVRKEdit(folderGroup);
    m_enabled = new QCheckBox(QStringLiteral("&Enabled"), folderGroup);
    folderGrid->addWidget(new QLabel(QStringLiteral("Prompt:"), folderGroup), 0, 0);
    folderGrid->addWidget(prompt, 0, 1);
    folderGrid->addWidget(new QLabel(QStringLiteral("Default shortcut folder:"), folderGroup), 1, 0);
    folderGrid->addWidget(m_folder, 1, 1);
    folderGrid->addWidget(m_enabled, 2, 1);
    Content()->addWidget(folderGroup, 1, 0);

    auto* variableGroup = new QGroupBox(QStringLiteral("Session variable"), this);
    auto* variableGrid = new QGridLayout(variableGroup);
    m_variable = new CVRKEdit(variableGroup);
    variableGrid->addWidget(new QLabel(QStringLiteral("Store folder name in:"), variableGroup), 0, 0);
    variableGrid->addWidget(m_variable, 1, 0);
    Content()->addWidget(variableGroup, 1, 1);

    auto* profileGroup = new QGroupBox(QStringLiteral("Profile"), this);
    auto* profileGrid = new QGridLayout(profileGroup);
    m_profile = new QCheckBox(QStringLiteral("Show &profile selection radio buttons"), profileGroup);
    m_perUser = new CVRKEdit(profileGroup);
    m_allUsers = new CVRKEdit(profileGroup);
    // Kept in variables, unlike the other labels, because the enable rule at the end names them
    // together with their edits.
    auto* perUserLabel = new QLabel(QStringLiteral("Per-user prompt:"), profileGroup);
    auto* allUsersLabel = new QLabel(QStringLiteral("All users prompt:"), profileGroup);
    profileGrid->addWidget(m_profile, 0, 0, 1, 2);
    profileGrid->addWidget(perUserLabel, 1, 0);
    profileGrid->addWidget(m_perUser, 1, 1);
    profileGrid->addWidget(allUsersLabel, 2, 0);
    profileGrid->addWidget(m_allUsers, 2, 1);
    Content()->addWidget(profileGroup, 2, 0, 1, 2);

    BindCheck(m_enabled, ReadEnabled(SHORTCUT_FOLDER_COMBO), WriteEnabled(SHORTCUT_FOLDER_COMBO));
    // The two profile choices are shown together: the all-users one tells, when there is one.
    const ReadOption readAllUsers = ReadVisible(SHORTCUT_FOLDER_ALL_USERS);
    const ReadOption readPerUser = ReadVisible(SHORTCUT_FOLDER_PER_USER);
    // One box stands for two controls, so reading has to pick one of them and writing has to set
    // both.
    BindCheck(
        m_profile,
        [=](CVRKScreenBase& screen) {
            // Tests whether a value exists, not whether it is nonzero: an all-users control that
            // is hidden gives 0 and leaves the box unchecked, even if the per-user one is visible.
            // The per-user control is asked only when the other gives no value.
            const std::optional<int> allUsers = readAllUsers(screen);
            return allUsers ? allUsers : readPerUser(screen);
        },
        [](CVRKScreenBase& screen, int shown) {
            // Visible and enabled are written together for both controls, so one click brings a
            // pair that had differed back into step.
            for (int control : {SHORTCUT_FOLDER_PER_USER, SHORTCUT_FOLDER_ALL_USERS}) {
                WriteVisible(control)(screen, shown);
                WriteEnabled(control)(screen, shown);
            }
        });
    // On a screen of another kind the edit reads as empty text and writing does nothing.
    BindScreenText(
        m_variable,
        [](CVRKScreenBase& screen) {
            auto* folder = dynamic_cast<CVRKScreenSelectShortcutFolder*>(&screen);
            return folder ? folder->GetNameVariable() : std::string();
        },
        [](CVRKScreenBase& screen, const std::string& variable) {
            if (auto* folder = dynamic_cast<CVRKScreenSelectShortcutFolder*>(&screen))
                folder->SetNameVariable(variable);
        });
    BindMessage(top, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS");
    BindMessage(prompt, "IDS_CTRL_STATICTEXT_LABEL_01");
    BindMessage(m_folder, "IDS_CTRL_COMBOBOX_SHORTCUTFOLDERS");
    BindMessage(m_perUser, "IDS_CTRL_RADIOBTN_PERUSER");
    BindMessage(m_allUsers, "IDS_CTRL_RADIOBTN_ALLUSERS");
    AddEnableRule(m_profile, {perUserLabel, m_perUser, allUsersLabel, m_allUsers});
}

// Without a current document the edit simply gets no folders to suggest; the rest of the page
// works the same.
bool CScreenPropsShortcutFolder::OnInitDialog() {
    CScreenTypePage::OnInitDialog();
    if (CDesignDoc* document = CDesignDoc::GetCurrent()) {
        std::vector<std::string> folders;
        document->GetDestinationFolders(folders);
        m_folder->AddSearchStrings(folders);
    }
    return true;
}
