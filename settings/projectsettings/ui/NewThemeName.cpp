/*
 * Modal prompt for a theme name that has to be free in two themes folders and usable as a folder
 * name. OnOK runs its checks in a fixed order, and each failure ends in Refuse, which leaves the
 * dialog open with the text selected. The exact conversion comes first and reads the widget
 * directly; only then does UpdateData fill the string that the later checks use. Nothing is
 * created on disk here.
 */
#include "settings/projectsettings/ui/NewThemeName.h"

#include "common/DirectoryManager.h"
#include "common/PathFunctions.h"
#include "model/VRKThemeManager.h"
#include "platform/FileFind.h"
#include "platform/Prompt.h"
#include "platform/qt/QtText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int kProgramThemesFolder = 1;
constexpr int kUserThemesFolder = 2;
constexpr const char* kForbidden = "\\/:*?\"<>|";

// Trailing separators are trimmed before one slash is added, so a folder "C:/Themes/" and the name
// "Blue" give "C:/Themes/Blue". An empty name gives the folder itself with a slash, which is why
// OnOK reports it as already existing when that folder is there.
std::string Candidate(int folder, const std::string& name) {
    std::string path = GetProgramFolder(folder);
    TrimTrailingChar(path, '\\');
    TrimTrailingChar(path, '/');
    return path + "/" + name;
}

} // namespace

CNewThemeName::CNewThemeName(QWidget* parent) : CDialog(parent), m_name(new QLineEdit(this)) {
    setWindowTitle("New Theme Name");
    auto* label = new QLabel("Theme &name:", this);
    label->setBuddy(m_name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_name);
    layout->addWidget(buttons);
    resize(340, sizeHint().height());
}

void CNewThemeName::DoDataExchange(CDataExchange& dx) { DDX_Text(dx, m_name, m_strThemeName); }

void CNewThemeName::Refuse(const std::string& text, const std::string& caption) {
    ShowMessage(text, caption, MB_OK | MB_ICONEXCLAMATION);
    m_name->setFocus();
    m_name->selectAll();
}

void CNewThemeName::OnOK() {
    // The name becomes a folder and file name: a character the program's text cannot hold is
    // named, never turned into another one.
    std::string exact;
    char32_t unheld = 0;
    if (!FromQtExact(m_name->text(), exact, &unheld)) {
        Refuse("Theme name cannot contain the character " + CharacterLabel(unheld) + ".", "Notice");
        return;
    }
    if (!UpdateData(true))
        return;
    if (PathExists(Candidate(kProgramThemesFolder, m_strThemeName)) ||
        PathExists(Candidate(kUserThemesFolder, m_strThemeName))) {
        Refuse("A theme with that name already exists. Choose a unique theme name.", "Theme Already Exists");
        return;
    }
    // One forbidden character anywhere is enough: in "My:Theme" the search stops at index 2 and
    // the name is refused.
    if (m_strThemeName.find_first_of(kForbidden) != std::string::npos) {
        Refuse(std::string("Theme name cannot contain characters: ") + kForbidden, "Notice");
        return;
    }
    // "." and "..", control characters and the like would not make a theme folder of its own.
    if (!CVRKThemeManager::IsValidThemeName(m_strThemeName)) {
        Refuse("That name cannot be a theme's folder and file name. Choose another theme name.", "Notice");
        return;
    }
    EndDialog(IDOK);
}
