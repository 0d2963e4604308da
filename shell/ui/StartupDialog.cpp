/*
 * Asks at startup whether to create a project or open one, and leaves the answer in the dialog's
 * members for the caller. The radio buttons and the wizard box are mirrored in m_nOption and
 * m_bShowWizard through DoDataExchange, and UpdateControls enables the parts that belong to the
 * current option. An existing project can come from the recent list or from Browse; both end in
 * OnOK, which settles m_strChosenFile before closing. The window's placement is restored on
 * opening and saved in done.
 */
#include "shell/ui/StartupDialog.h"

#include "common/ArchiveImage.h"
#include "common/DirectoryManager.h"
#include "common/ui/FileDialogFilter.h"
#include "common/ui/QNISImageButton.h"
#include "platform/AppProfile.h"
#include "platform/FileFind.h"
#include "platform/HelpTopics.h"
#include "platform/RecentFileList.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtPlacement.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const char* const kPlacementName = "StartupDialog";
const char* const kHelpTopic = "PROJECT_WIZARD_START";
// Pairs of a label and its pattern, split by bars and closed by a double bar; ChooseProjectFile
// turns them into Qt name filters.
const char* const kFilter = "Project Files (*.vrk)|*.vrk|Varkona 8.0 Projects (*.vk8)|*.vk8|"
                            "Varkona 7.0 Projects (*.vk7)|*.vk7|Varkona 6.0 Projects (*.vk6)|*.vk6|"
                            "All Files (*.*)|*.*||";
const char* const kPicturesArchive = "startup_images.zip";

// A choice's radio button with its picture button before it.
QHBoxLayout* WithPicture(CQNISImageButton* picture, QWidget* choice) {
    auto* row = new QHBoxLayout;
    row->addWidget(picture, 0, Qt::AlignVCenter);
    row->addWidget(choice, 1);
    return row;
}

} // namespace

CStartupDialog::CStartupDialog(int option, int showWizard, QWidget* parent)
    : CDialog(parent), m_nOption(option), m_bShowWizard(showWizard) {
    setWindowTitle(tr("Start New Project"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_new = new QRadioButton(tr("&Create a new project"), this);
    m_wizard = new QCheckBox(tr("&Show the project wizard"), this);
    m_open = new QRadioButton(tr("&Open an existing project"), this);
    m_list = new QListWidget(this);
    m_list->setObjectName("IDC_RECENT_FILES");
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_browse = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), tr("&Browse..."), this);
    m_browse->setToolTip(tr("Browse the system to view files"));
    // Keeps Browse from becoming the button that Enter presses while it has the focus.
    m_browse->setAutoDefault(false);
    m_newPicture = new CQNISImageButton(this);
    m_newPicture->setObjectName("IDC_NEW_PICTURE");
    m_newPicture->setToolTip(tr("Create a new project"));
    m_openPicture = new CQNISImageButton(this);
    m_openPicture->setObjectName("IDC_OPEN_PICTURE");
    m_openPicture->setToolTip(tr("Open an existing project"));
    // The picture buttons stay hidden until LoadPictures has loaded their images; without them the
    // radio buttons alone offer the same choices.
    m_newPicture->hide();
    m_openPicture->hide();
    layout->addLayout(WithPicture(m_newPicture, m_new));
    auto* indented = new QVBoxLayout;
    indented->setContentsMargins(20, 0, 0, 0);
    indented->addWidget(m_wizard);
    layout->addLayout(indented);
    layout->addLayout(WithPicture(m_openPicture, m_open));
    layout->addWidget(m_list, 1);
    layout->addWidget(m_browse, 0, Qt::AlignLeft);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_help = buttons->addButton(tr("Help"), QDialogButtonBox::HelpRole);
    layout->addWidget(buttons);
    resize(420, 360);

    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(m_help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    connect(m_new, &QRadioButton::clicked, this, &CStartupDialog::UpdateControls);
    connect(m_open, &QRadioButton::clicked, this, &CStartupDialog::UpdateControls);
    connect(m_browse, &QPushButton::clicked, this, &CStartupDialog::OnBrowse);
    connect(m_newPicture, &QAbstractButton::clicked, this, [this] { ChooseByPicture(newProject); });
    connect(m_openPicture, &QAbstractButton::clicked, this, [this] { ChooseByPicture(openProject); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_list->currentRow() >= 0)
            OnOK();
    });
}

std::string CStartupDialog::PicturesArchive() {
    return GetProgramFolder(12) + "/" + kPicturesArchive;
}

bool CStartupDialog::OnInitDialog() {
    FillRecentFiles();
    LoadPictures();
    CDialog::OnInitDialog();
    RestoreWindowPlacement(this, kPlacementName);
    // The question is asked over the window, wherever the window stood when it was last asked.
    if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        // The restored size is first cut to the owner's, then the frame is centred on the owner's
        // frame. For an owner frame of 800 by 600 at (100, 100) and a dialog frame of 420 by 360,
        // the dialog moves to (290, 220).
        resize(size().boundedTo(owner->size()));
        QRect place(QPoint(), frameGeometry().size().boundedTo(owner->frameGeometry().size()));
        place.moveCenter(owner->frameGeometry().center());
        move(place.topLeft());
    }
    UpdateControls();
    return true;
}

// Files that no longer exist are left out. The first remaining row is made current, so OK can open
// it without a further click; with none left, OnOK asks for a file instead.
void CStartupDialog::FillRecentFiles() {
    m_list->clear();
    for (const std::string& path : ReadRecentFiles())
        if (FileExists(path))
            m_list->addItem(ToQt(path));
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void CStartupDialog::LoadPictures() {
    const std::string archive = PicturesArchive();
    // The order must match the images array below, since one index picks both. Choice and state
    // form the entry name, such as "new_normal.png" or "open_disabled.png".
    const char* const states[] = {"normal", "hover", "pressed", "disabled"};
    for (const auto& [button, choice] : {std::pair{m_newPicture, "new"}, std::pair{m_openPicture, "open"}}) {
        CISImageEx* const images[] = {&button->m_NormalImage, &button->m_HoverImage, &button->m_PressedImage,
                                      &button->m_DisabledImage};
        for (int i = 0; i < 4; ++i) {
            const std::string error =
                LoadArchiveImage(archive, std::string(choice) + "_" + states[i] + ".png", nullptr, *images[i]);
            // An empty string means the image was loaded. The first failure is reported once and
            // ends the loading, before either button is shown.
            if (!error.empty()) {
                ShowMessage(error, "Error", MB_OK | MB_ICONERROR);
                return;
            }
        }
    }
    for (CQNISImageButton* button : {m_newPicture, m_openPicture}) {
        // The size is fixed here rather than in the constructor because the images are loaded by
        // now.
        button->setFixedSize(button->sizeHint());
        button->show();
    }
}

void CStartupDialog::ChooseByPicture(int option) {
    (option == newProject ? m_new : m_open)->setChecked(true);
    // setChecked does not emit clicked, the signal that the radio buttons' handlers listen to, so
    // the controls have to be updated by hand.
    UpdateControls();
}

void CStartupDialog::DoDataExchange(CDataExchange& dx) {
    // The buttons' order in the list gives the option its number, so it must agree with newProject
    // and openProject.
    DDX_Radio(dx, {m_new, m_open}, m_nOption);
    DDX_Check(dx, m_wizard, m_bShowWizard);
}

void CStartupDialog::UpdateControls() {
    // Brings m_nOption up to date with the radio buttons first, as the three lines below decide by
    // it.
    UpdateData(true);
    m_wizard->setEnabled(m_nOption == newProject);
    m_list->setEnabled(m_nOption == openProject);
    m_browse->setEnabled(m_nOption == openProject);
}

std::string CStartupDialog::ChooseProjectFile() {
    QFileDialog dialog(this, tr("Open Project File"));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(NameFiltersFromFilter(kFilter));
    // Matches the first filter's extension.
    dialog.setDefaultSuffix("vrk");
    PrepareFileDialog(dialog);
    return ChosenFileName(dialog);
}

void CStartupDialog::OnBrowse() {
    const std::string path = ChooseProjectFile();
    if (path.empty())
        return;
    // With the file already set, OnOK skips the recent list and its selection. Browse is enabled
    // only while opening is the chosen option, so OnOK does not take the new-project branch.
    m_strChosenFile = path;
    OnOK();
}

// Closes only once the choice is complete. The wizard setting is stored just for a new project;
// opening one leaves the stored value as it was.
void CStartupDialog::OnOK() {
    if (!UpdateData(true))
        return;
    if (m_nOption == newProject) {
        WriteProfileInt("StartupOptions", "ShowWizard", m_bShowWizard);
    } else if (m_strChosenFile.empty()) {
        QListWidgetItem* selected = m_list->currentItem();
        // A current item is not necessarily a selected one: Qt tracks the two separately, so both
        // are tested before the row's text is taken as the path.
        if (!selected || !selected->isSelected()) {
            ShowMessage("Select a file to open.", "Notice", MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        m_strChosenFile = FromQt(selected->text());
    }
    EndDialog(IDOK);
}

// Qt's accept and reject both close a dialog through done, so the placement is saved after OK and
// after Cancel alike, while the window still has its final geometry.
void CStartupDialog::done(int result) {
    SaveWindowPlacement(this, kPlacementName);
    CDialog::done(result);
}

void CStartupDialog::keyPressEvent(QKeyEvent* event) {
    // Taken here: going on, it would press the Help button and show the topic again.
    if (event->key() == Qt::Key_F1) {
        ShowHelpTopic(kHelpTopic);
        return;
    }
    CDialog::keyPressEvent(event);
}
