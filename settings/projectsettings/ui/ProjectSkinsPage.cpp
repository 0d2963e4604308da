/*
 * Lets the user pick a skin file and one of its colour schemes. The check box and file name go
 * through DoDataExchange, while the sub-style is kept by hand: the list's signal and FillSubStyles
 * are what change it. The list depends on both the check box and the file, so OnInitDialog,
 * EnableControls and OnBrowse each refill it once the members are up to date.
 */
#include "settings/projectsettings/ui/ProjectSkinsPage.h"

#include "common/DirectoryManager.h"
#include "common/PathFunctions.h"
#include "common/ui/VRKEdit.h"
#include "model/ProjectData.h"
#include "platform/AppProfile.h"
#include "platform/FileFind.h"
#include "platform/TextCase.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"
#include "shell/VRKHelpTopicDisplayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr const char* kSection = "ProjPropSkinPage";
constexpr int kSkinsFolder = 21;
// Both texts hold the same four filters. The file dialog starts with the first one, so the order
// alone chooses what is shown at first.
constexpr const char* kSkinsFirst = "All Supported Skins (*.cjstyles *.msstyles);;Codejock Skin (*.cjstyles);;"
                                    "Microsoft Skin (*.msstyles);;All files (*)";
constexpr const char* kAllFirst = "All files (*);;All Supported Skins (*.cjstyles *.msstyles);;"
                                  "Codejock Skin (*.cjstyles);;Microsoft Skin (*.msstyles)";

} // namespace

CProjectSkinsPage::CProjectSkinsPage(bool useSkin, const std::string& skinFile, const std::string& subStyle,
                                     CVRKHelpTopicDisplayer* help)
    : CPropertyPage("Skin"), m_help(help), m_bUseSkin(useSkin), m_strSkinFile(skinFile), m_strSubStyle(subStyle),
      m_useSkin(new QCheckBox(tr("&Apply a skin to the setup at run time"), this)), m_file(new CVRKEdit(this)),
      m_browse(new QPushButton(QStringLiteral("..."), this)), m_subStyles(new QComboBox(this)) {
    // Both functions are looked up at each call, so a replacement set after construction takes
    // effect; to influence the first list it must be set before OnInitDialog.
    m_readSchemes = [](const std::string& file, std::vector<std::string>& schemes) {
        GetSkinColorSchemes(file, schemes);
    };
    m_chooseFile = [this](const std::string& title, const std::string& filter, const std::string& start) {
        return GetOpenFileName(this, ToQt(title), ToQt(start), ToQt(filter));
    };
    auto* form = new QFormLayout(this);
    form->addRow(m_useSkin);
    auto* row = new QHBoxLayout;
    row->addWidget(m_file, 1);
    row->addWidget(m_browse);
    form->addRow(tr("Skin &file name:"), row);
    form->addRow(tr("&Sub-style:"), m_subStyles);
    m_browse->setToolTip(tr("Browse your system for a skin file"));
    connect(m_useSkin, &QCheckBox::clicked, this, &CProjectSkinsPage::EnableControls);
    connect(m_browse, &QPushButton::clicked, this, &CProjectSkinsPage::OnBrowse);
    // QComboBox emits activated for a user's choice but not for setCurrentIndex, so refilling the
    // list does not overwrite m_strSubStyle through this path.
    connect(m_subStyles, &QComboBox::activated, this,
            [this](int index) { m_strSubStyle = FromQt(m_subStyles->itemText(index)); });
}

void CProjectSkinsPage::GetSkinSettings(bool& useSkin, std::string& skinFile, std::string& subStyle) const {
    useSkin = m_bUseSkin != 0;
    skinFile = m_strSkinFile;
    subStyle = m_strSubStyle;
}

void CProjectSkinsPage::ShowHelp() {
    if (m_help)
        m_help->ShowTopic("PROJECT_SETTINGS_SKIN");
}

void CProjectSkinsPage::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_useSkin, m_bUseSkin);
    DDX_Text(dx, m_file, m_strSkinFile);
}

bool CProjectSkinsPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    EnableControls();
    // EnableControls fills the list only when the skin is on. This call covers the other case,
    // where just the empty item is listed and a sub-style left from before is cleared.
    FillSubStyles(m_strSubStyle);
    return true;
}

void CProjectSkinsPage::EnableControls() {
    // After a click the member still holds the old state, and FillSubStyles reads the members
    // rather than the controls, so the controls are saved first.
    UpdateData(true);
    const bool on = m_bUseSkin != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{m_file, m_browse, m_subStyles})
        w->setEnabled(on);
    // Switching the skin off leaves the list and the sub-style alone, so ticking the box again can
    // find the same sub-style in the same file.
    if (on)
        FillSubStyles(m_strSubStyle);
}

void CProjectSkinsPage::FillSubStyles(const std::string& wanted) {
    m_subStyles->clear();
    m_subStyles->addItem(QString());
    if (m_bUseSkin && !m_strSkinFile.empty() && PathExists(m_strSkinFile)) {
        std::vector<std::string> schemes;
        m_readSchemes(m_strSkinFile, schemes);
        // The list is sorted, as the names are offered to the user.
        std::sort(schemes.begin(), schemes.end(),
                  [](const std::string& a, const std::string& b) { return Latin1UpperCase(a) < Latin1UpperCase(b); });
        for (const std::string& scheme : schemes)
            m_subStyles->addItem(ToQt(scheme));
    }
    // An empty WANTED matches the empty first item at once. A longer one is compared as a prefix,
    // and sorting puts a short name before its extensions: with "Blue" and "BlueDark" listed,
    // "blue" selects "Blue".
    for (int i = 0; i < m_subStyles->count(); ++i)
        if (AsciiStartsWithNoCase(FromQt(m_subStyles->itemText(i)), wanted)) {
            m_subStyles->setCurrentIndex(i);
            return;
        }
    // WANTED is often a reference to m_strSubStyle itself, so the member may be cleared only after
    // the last comparison.
    m_strSubStyle.clear();
    m_subStyles->setCurrentIndex(0);
}

void CProjectSkinsPage::OnBrowse() {
    const std::string remembered =
        GetProfileString(kSection, "LastSkinFolder", GetProgramFolder(kSkinsFolder));
    // A skin file already named is where the picker opens (or its nearest existing folder).
    const std::string typed = FromQt(m_file->text().trimmed());
    const std::string folder = typed.empty() ? remembered : NearestExistingPath(typed, remembered);
    const std::string lastExt = GetProfileString(kSection, "LastExt", "cjstyles");
    // The extension of the last chosen file decides the starting filter: after "Dark.cjstyles" the
    // skins come first, after "Dark.dat" or a name without a dot all files do.
    const bool skinLast = AsciiEqualNoCase(lastExt, "cjstyles") || AsciiEqualNoCase(lastExt, "msstyles");
    const std::string chosen = m_chooseFile("Select Skin File", skinLast ? kSkinsFirst : kAllFirst, folder);
    if (chosen.empty())
        return;
    // The member is set before both calls: UpdateData(false) copies it into the edit box, and
    // FillSubStyles reads the schemes from it. The old sub-style is kept if the new skin has a
    // match.
    m_strSkinFile = chosen;
    UpdateData(false);
    FillSubStyles(m_strSubStyle);
    const size_t slash = chosen.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
    // The dot is searched in the name only, so one in a folder does not count.
    // "C:\My.Skins\Dark.cjstyles" is remembered as folder "C:\My.Skins\" and extension "cjstyles".
    const size_t dot = name.rfind('.');
    WriteProfileString(kSection, "LastSkinFolder", slash == std::string::npos ? std::string() : chosen.substr(0, slash + 1));
    WriteProfileString(kSection, "LastExt", dot == std::string::npos ? std::string() : name.substr(dot + 1));
}

bool CProjectSkinsPage::OnKillActive() {
    if (!UpdateData(true))
        return false;
    // The name is required only while the skin is on. Whether the file exists is not tested here;
    // FillSubStyles simply offers no schemes for a missing one.
    if (m_bUseSkin && m_strSkinFile.empty()) {
        ShowMessage("To apply a skin to the runtime, you must specify a skin filename.", "Notice",
                    MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}
