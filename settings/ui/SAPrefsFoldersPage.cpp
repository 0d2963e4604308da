/*
 * Edits four folder fields and an ordered list of theme folders. The fields are tied to their
 * members by index and travel through the exchange; the theme list does not, and is filled from
 * AdditionalThemesFolder in OnInitDialog and written back in OnOK. A change of the temporary
 * folder's text runs SharedFolderFault and shows or hides the warning, which informs the user but
 * does not hold back OK.
 */
#include "settings/ui/SAPrefsFoldersPage.h"

#include "common/QNDelimitedString.h"
#include "platform/FolderPicker.h"
#include "platform/PathSeparators.h"
#include "platform/PrivateFolder.h"
#include "platform/Prompt.h"
#include "platform/ShellFolders.h"
#include "platform/qt/QtText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// File-system folders only, with an edit box, in the resizable style.
constexpr unsigned kFolderBrowseFlags = 0x1 | 0x10 | 0x40;

// Text of blanks alone gives an empty string, and inner blanks stay. For "  C:\My Themes " the
// start is 2 and the last character is at 13, so 13 - 2 + 1 = 12 characters are kept.
std::string Trimmed(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return std::string();
    return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

} // namespace

CSAPrefsFoldersPage::CSAPrefsFoldersPage(QWidget* parent)
    : CSAPrefsSubDlg("Folders", "PREFERENCES_FOLDERS", parent), m_themeFolders(new QListWidget(this)),
      m_tempFolderWarning(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const char* labels[] = {"Temporary build files:", "Default output folder:", "Preferences file folder:",
                            "Project files:"};
    // The index i means the same folder in labels, m_edits, m_browse and Member, so a further
    // field needs the same position in each. Index 0 must stay the temporary folder, whose text
    // the warning reads.
    for (int i = 0; i < 4; ++i) {
        m_edits[i] = new QLineEdit(this);
        m_browse[i] = new QToolButton(this);
        m_browse[i]->setText("...");
        m_browse[i]->setToolTip("Browse for a folder");
        grid->addWidget(new QLabel(labels[i], this), i, 0);
        grid->addWidget(m_edits[i], i, 1);
        grid->addWidget(m_browse[i], i, 2);
        connect(m_browse[i], &QToolButton::clicked, this, [this, i] { Browse(i); });
    }
    layout->addLayout(grid);
    m_tempFolderWarning->setWordWrap(true);
    m_tempFolderWarning->setStyleSheet("color: #b00000");
    m_tempFolderWarning->hide();
    layout->addWidget(m_tempFolderWarning);
    connect(m_edits[0], &QLineEdit::textChanged, this, [this] { ShowTempFolderFault(); });

    auto* themes = new QGroupBox("Theme Folders", this);
    auto* themeLayout = new QGridLayout(themes);
    themeLayout->addWidget(m_themeFolders, 0, 0, 5, 1);
    auto* add = new QPushButton("New", themes);
    auto* remove = new QPushButton("Delete", themes);
    auto* up = new QPushButton("Move Up", themes);
    auto* down = new QPushButton("Move Down", themes);
    themeLayout->addWidget(add, 0, 1);
    themeLayout->addWidget(remove, 1, 1);
    themeLayout->addWidget(up, 2, 1);
    themeLayout->addWidget(down, 3, 1);
    layout->addWidget(themes, 1);
    connect(add, &QPushButton::clicked, this, [this] {
        std::string folder;
        CFolderPicker* picker = CFolderPicker::Current();
        if (picker && picker->Pick("Select Folder", std::string(), kFolderBrowseFlags, folder) == IDOK)
            m_themeFolders->addItem(ToQt(folder));
    });
    // Deleting an item also takes it out of its list widget. With no current item the pointer is
    // null and delete does nothing.
    connect(remove, &QPushButton::clicked, this, [this] { delete m_themeFolders->currentItem(); });
    auto move = [this](int by) {
        const int row = m_themeFolders->currentRow();
        // Without a current item the row is -1. At the ends nothing moves: with three items, row 2
        // moved by 1 gives 3, which is not below the count.
        if (row < 0 || row + by < 0 || row + by >= m_themeFolders->count())
            return;
        // takeItem hands the item over without deleting it, and insertItem gives it back to the
        // list. Making it current again lets repeated clicks move the same folder.
        QListWidgetItem* item = m_themeFolders->takeItem(row);
        m_themeFolders->insertItem(row + by, item);
        m_themeFolders->setCurrentRow(row + by);
    };
    connect(up, &QPushButton::clicked, this, [move] { move(-1); });
    connect(down, &QPushButton::clicked, this, [move] { move(1); });
}

std::string* CSAPrefsFoldersPage::Member(int which) {
    std::string* members[] = {&TempFilesFolder, &OutputFolder, &PreferencesXMLLocation, &ProjectsFolder};
    return members[which];
}

void CSAPrefsFoldersPage::ShowTempFolderFault() {
    std::string folder = FromQt(m_edits[0]->text());
    if (folder.empty())
        folder = GetTempPath();
    const std::string fault = SharedFolderFault(folder);
    m_tempFolderWarning->setText(ToQt("Temporary files cannot go to " + WithoutTrailingSeparators(folder) + ": " +
                                      fault + ". Builds there are refused; choose a folder of your own."));
    m_tempFolderWarning->setVisible(!fault.empty());
}

void CSAPrefsFoldersPage::DoDataExchange(CDataExchange& dx) {
    for (int i = 0; i < 4; ++i)
        DDX_Text(dx, m_edits[i], *Member(i));
}

bool CSAPrefsFoldersPage::OnInitDialog() {
    m_themeFolders->clear();
    CQNDelimitedString folders(AdditionalThemesFolder.c_str(), ";");
    // Empty fields are skipped, so "A;;B" gives the two items A and B.
    for (int i = 0; i < folders.GetFieldCount(); ++i)
        if (!folders.GetField(i).empty()) {
            auto* item = new QListWidgetItem(ToQt(folders.GetField(i)), m_themeFolders);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
    const bool shown = CSAPrefsSubDlg::OnInitDialog();
    // Filling an empty TempFilesFolder into an empty field changes no text and sends no
    // textChanged, so without this call the system's temporary folder would go unchecked.
    ShowTempFolderFault();
    return shown;
}

void CSAPrefsFoldersPage::Browse(int which) {
    // The UpdateData(false) below refills the four fields from the members. Taking in the typed
    // text first keeps edits made in the other fields and lets the picker start from the text now
    // shown.
    UpdateData(true);
    CFolderPicker* picker = CFolderPicker::Current();
    std::string folder;
    if (!picker || picker->Pick("Select Folder", *Member(which), kFolderBrowseFlags, folder) != IDOK)
        return;
    *Member(which) = folder;
    UpdateData(false);
}

void CSAPrefsFoldersPage::OnOK() {
    std::string joined;
    for (int i = 0; i < m_themeFolders->count(); ++i) {
        const std::string folder = Trimmed(FromQt(m_themeFolders->item(i)->text()));
        if (!folder.empty())
            joined += folder + ";";
    }
    // Each folder was added with a ";" after it, so A and B give "A;B;" and the last separator is
    // cut here. Semicolons typed at either end of the joined text go as well.
    while (!joined.empty() && joined.back() == ';')
        joined.pop_back();
    while (!joined.empty() && joined.front() == ';')
        joined.erase(0, 1);
    AdditionalThemesFolder = joined;
}
