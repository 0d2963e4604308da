/*
 * Builds the controls of the wizard's opening pages and moves their contents to and from public
 * answer members. The caller fills those members before the run; a page's DoDataExchange then
 * carries them in the direction its CDataExchange argument gives, so one method serves both
 * loading and saving. Handlers that change an answer save the controls before they set the member
 * and load the page again, because a load rewrites the whole page. The texts of the first page go
 * on from there through PutAnswers, which writes them into a variable manager.
 */
#include "settings/projectsettings/ui/ProjectWizardFirstPages.h"

#include "common/ui/QNColorPicker.h"
#include "common/ui/VRKEdit.h"
#include "model/base/SessionVar.h"
#include "model/base/SessionVariableManager.h"
#include "platform/FileFind.h"
#include "platform/Prompt.h"
#include "settings/projectsettings/ui/AppearanceBGWindowPage.h"
#include "shell/ui/ShellFolderDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLabel* Text(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QPushButton* MakeBrowseButton(QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    button->setToolTip(QObject::tr("Browse"));
    button->setFixedWidth(32);
    return button;
}

// The shipped "%Copyright%" is this followed by the shipped "%CompanyName%".
const std::string kCopyrightPrefix = "Copyright (c) ";

// The two window styles at the size of their icons: the wizard window alone, and the same window
// over a background that fills the screen.
constexpr int kStylePicture = 32;

// Paints the picture in code, so no image file is needed. With a background the gradient covers
// rows 2 to 29 of the 32 and leaves two transparent rows above and below; the window on top
// shrinks from 28 by 22 to 18 by 15 pixels so that the gradient shows around it.
QPixmap WindowStylePicture(bool withBackground) {
    QPixmap picture(kStylePicture, kStylePicture);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    if (withBackground) {
        QLinearGradient gradient(0, 0, 0, kStylePicture);
        // These match the starting gradient of the Window Settings page. A COLORREF keeps red in
        // its low byte, so 0xB67159 is red 0x59 = 89, green 0x71 = 113 and blue 0xB6 = 182. Change
        // both places together to keep the picture true to the defaults.
        gradient.setColorAt(0, QColor(89, 113, 182));
        gradient.setColorAt(1, QColor(180, 194, 227));
        painter.fillRect(QRect(0, 2, kStylePicture, kStylePicture - 4), gradient);
    }
    const QRect window = withBackground ? QRect(8, 9, 18, 15) : QRect(2, 5, 28, 22);
    painter.fillRect(window, QColor(236, 233, 216));
    painter.fillRect(QRect(window.left(), window.top(), window.width(), 4), QColor(10, 36, 106));
    painter.setPen(QColor(64, 64, 64));
    // With a one pixel pen, drawRect covers one pixel more than the width and height it is given.
    // The 28 pixel window starting at x = 2 is therefore drawn with width 27, and its frame ends
    // at x = 29, the last filled column.
    painter.drawRect(window.adjusted(0, 0, -1, -1));
    return picture;
}

} // namespace

CProjectWizardSessionVariables::CProjectWizardSessionVariables(CDesignDoc& document)
    : CProjectWizardPage(document, "General Information", "PROJ_WIZ_GENERAL_INFORMATION"),
      m_company(new CVRKEdit(this)), m_product(new CVRKEdit(this)), m_version(new CVRKEdit(this)),
      m_url(new CVRKEdit(this)) {
    Body()->addWidget(Text(tr("Welcome to the Varkona Project Wizard. This wizard guides you through the steps of "
                              "creating a setup for your software."),
                           this));
    auto* form = new QFormLayout;
    form->addRow(tr("&Company name:"), m_company);
    form->addRow(tr("&Product name or title:"), m_product);
    form->addRow(tr("Product &version:"), m_version);
    form->addRow(tr("Company &web site:"), m_url);
    Body()->addLayout(form);
    Body()->addStretch(1);
}

void CProjectWizardSessionVariables::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_company, m_strCompany);
    DDX_Text(dx, m_product, m_strProductName);
    DDX_Text(dx, m_version, m_strVersion);
    DDX_Text(dx, m_url, m_strURL);
}

void CProjectWizardSessionVariables::PutAnswers(CSessionVariableManager& variables) const {
    const std::string companyBefore = variables.GetVariableValue("%CompanyName%");
    if (variables.GetVariableValue("%Copyright%") == kCopyrightPrefix + companyBefore)
        variables.SetVariable("%Copyright%", kCopyrightPrefix + m_strCompany, CSessionVar::TypeProductInfo);
    variables.SetVariable("%CompanyName%", m_strCompany, CSessionVar::TypeProductInfo);
    variables.SetVariable("%ProductName%", m_strProductName, CSessionVar::TypeProductInfo);
    variables.SetVariable("%ProductVer%", m_strVersion, CSessionVar::TypeProductInfo);
    variables.SetVariable("%CompanyURL%", m_strURL, CSessionVar::TypeProductInfo);
}

CProjectWizardPlatformPage::CProjectWizardPlatformPage(CDesignDoc& document)
    : CProjectWizardPage(document, "Platform", "PROJ_WIZ_PLATFORM") {
    Body()->addWidget(Text(tr("Choose the platform of your setup."), this));
    Body()->addWidget(Text(tr("Choose 32-bit for a 32-bit application and 64-bit for a 64-bit application."), this));
    auto* group = new QButtonGroup(this);
    m_radio[0] = new QRadioButton(tr("&32-bit"), this);
    m_radio[1] = new QRadioButton(tr("&64-bit"), this);
    // The button ids follow the numbering of m_nPlatform, as does the order of the radios in
    // DoDataExchange; keep the three in step.
    for (int i = 0; i < 2; ++i) {
        group->addButton(m_radio[i], i);
        Body()->addWidget(m_radio[i]);
    }
    Body()->addWidget(Text(tr("The wizard configures the build settings for this platform. Build configurations for "
                              "both platforms can be made later, and the required platform can be changed at any "
                              "time in the build settings."),
                           this));
    Body()->addStretch(1);
}

void CProjectWizardPlatformPage::DoDataExchange(CDataExchange& dx) { DDX_Radio(dx, {m_radio[0], m_radio[1]}, m_nPlatform); }

CProjectWizardSourceDirPage::CProjectWizardSourceDirPage(CDesignDoc& document)
    : CProjectWizardPage(document, "Source Folder", "PROJ_WIZ_SOURCE_FOLDER"), m_folder(new CVRKEdit(this)),
      m_browse(MakeBrowseButton(this)), m_subfolders(new QCheckBox(tr("&Include files in subfolders"), this)) {
    // A member instead of a direct call, so that OnBrowse can run without opening a dialog. The
    // edit box flag lets the user type a path, and a result other than OK becomes an empty string,
    // which OnBrowse takes as no choice.
    m_chooseFolder = [this](const std::string& start) {
        CShellFolderDialog dialog("Select Folder", start.c_str(), this,
                                  BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE);
        return dialog.DoModal() == IDOK ? dialog.GetFolderPath() : std::string();
    };
    Body()->addWidget(Text(tr("Where are the files that you want to install located?"), this));
    auto* row = new QHBoxLayout;
    row->addWidget(m_folder, 1);
    row->addWidget(m_browse);
    Body()->addLayout(row);
    Body()->addWidget(m_subfolders);
    Body()->addWidget(Text(tr("The wizard references every file of this folder and, optionally, of all its "
                              "subfolders. You can change the list later on the main screen."),
                           this));
    Body()->addStretch(1);
    connect(m_browse, &QPushButton::clicked, this, &CProjectWizardSourceDirPage::OnBrowse);
}

void CProjectWizardSourceDirPage::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_folder, m_strSourceDir);
    DDX_Check(dx, m_subfolders, m_bIncludeSubfolders);
}

void CProjectWizardSourceDirPage::OnBrowse() {
    // Saving first makes a path that was just typed the start of the dialog. It also keeps the
    // subfolder tick, which the load at the end would otherwise set back to the last saved answer.
    UpdateData(true);
    const std::string chosen = m_chooseFolder ? m_chooseFolder(m_strSourceDir) : std::string();
    if (chosen.empty())
        return;
    m_strSourceDir = chosen;
    UpdateData(false);
}

// Runs after the controls were saved, so it can test the member. Yes goes on without clearing
// m_strSourceDir: an empty or nonexistent path can still be there after Finish, and whoever reads
// the answer must allow for that.
bool CProjectWizardSourceDirPage::OnWizardNext() {
    if (!m_strSourceDir.empty() && PathExists(m_strSourceDir))
        return true;
    const int answer = ShowMessage("You have not specified a valid source folder.\r\nDo you want to skip this step "
                                   "and add your files later?",
                                   "Notice", MB_YESNO | MB_ICONQUESTION);
    if (answer == IDYES)
        return true;
    m_folder->setFocus();
    return false;
}

// The colour pickers, the image field and its button are children of m_group, so m_group has to be
// declared before them in the class: members are initialized in the order of declaration, not in
// the order of this list.
CProjectWizardWindowStyle::CProjectWizardWindowStyle(CDesignDoc& document)
    : CProjectWizardPage(document, "Window Settings", "PROJ_WIZ_WINDOW_SETTINGS"),
      m_group(new QGroupBox(tr("Background window"), this)), m_solid(new CQNColorPicker(m_group)),
      m_top(new CQNColorPicker(m_group)), m_bottom(new CQNColorPicker(m_group)), m_image(new CVRKEdit(m_group)),
      m_browse(MakeBrowseButton(m_group)) {
    m_chooseImage = [this] { return ChooseBackgroundImageFile(this); };
    // The caller can seed the colours only after construction, so the pickers' defaults are the
    // initial values from the class, not the seeded ones.
    m_solid->SetDefaultColor(m_clrSolid);
    m_top->SetDefaultColor(m_clrGradientTop);
    m_bottom->SetDefaultColor(m_clrGradientBottom);
    Body()->addWidget(Text(tr("Choose a style for your setup application's window."), this));

    auto* styles = new QGridLayout;
    auto* windowGroup = new QButtonGroup(this);
    m_window[0] = new QRadioButton(tr("&Wizard"), this);
    m_window[1] = new QRadioButton(tr("Wizard with bac&kground window"), this);
    for (int i = 0; i < 2; ++i) {
        windowGroup->addButton(m_window[i], i);
        auto* picture = new QLabel(this);
        picture->setObjectName(i == 0 ? "WizardPicture" : "BackgroundPicture");
        picture->setPixmap(WindowStylePicture(i == 1));
        picture->setFixedSize(kStylePicture, kStylePicture);
        styles->addWidget(picture, i, 0);
        styles->addWidget(m_window[i], i, 1);
        // clicked comes from the user, not from setChecked. This matters because EnableControls
        // saves the page: run in the middle of a load, it would store controls not yet filled over
        // answers still waiting to be shown.
        connect(m_window[i], &QRadioButton::clicked, this, &CProjectWizardWindowStyle::EnableControls);
    }
    Body()->addLayout(styles);

    auto* grid = new QGridLayout(m_group);
    auto* backgroundGroup = new QButtonGroup(this);
    // The order gives the values of m_nBackgroundStyle and the grid rows: the pickers and the
    // image field are placed in rows 0, 1 and 2 below to stand beside their own radio.
    const char* const texts[3] = {"&Solid color", "&Gradient", "&Image"};
    for (int i = 0; i < 3; ++i) {
        m_background[i] = new QRadioButton(tr(texts[i]), m_group);
        backgroundGroup->addButton(m_background[i], i);
        grid->addWidget(m_background[i], i, 0);
        connect(m_background[i], &QRadioButton::clicked, this, &CProjectWizardWindowStyle::EnableControls);
    }
    grid->addWidget(m_solid, 0, 1);
    auto* gradient = new QHBoxLayout;
    gradient->addWidget(m_top);
    gradient->addWidget(m_bottom);
    gradient->addStretch(1);
    grid->addLayout(gradient, 1, 1);
    auto* image = new QHBoxLayout;
    image->addWidget(m_image, 1);
    image->addWidget(m_browse);
    grid->addLayout(image, 2, 1);
    m_solid->setToolTip(tr("Select solid color"));
    m_top->setToolTip(tr("Select top gradient color"));
    m_bottom->setToolTip(tr("Select bottom gradient color"));
    Body()->addWidget(m_group);
    Body()->addStretch(1);
    connect(m_browse, &QPushButton::clicked, this, &CProjectWizardWindowStyle::OnBrowse);
}

void CProjectWizardWindowStyle::OnInitDialog() {
    // The base call loads the answers into the controls and has to come first. EnableControls
    // starts with a save, which would otherwise replace the seeded answers with the contents of
    // untouched controls.
    CProjectWizardPage::OnInitDialog();
    EnableControls();
}

// Exchanges the values of the styles not chosen as well, so a colour or image path survives
// switching to another style and back.
void CProjectWizardWindowStyle::DoDataExchange(CDataExchange& dx) {
    DDX_Radio(dx, {m_window[0], m_window[1]}, m_nWindowStyle);
    DDX_Radio(dx, {m_background[0], m_background[1], m_background[2]}, m_nBackgroundStyle);
    DDX_ColorPicker(dx, m_solid, m_clrSolid);
    DDX_ColorPicker(dx, m_top, m_clrGradientTop);
    DDX_ColorPicker(dx, m_bottom, m_clrGradientBottom);
    DDX_Text(dx, m_image, m_strImagePath);
}

// Saves the page so that the two style members reflect the click just made, then derives the
// enabled states from them. Window style 1 with background style 1 enables the group, its radios
// and both gradient pickers; the solid picker, image field and browse button go off. A window
// style of 0 or -1 disables them all.
void CProjectWizardWindowStyle::EnableControls() {
    UpdateData(true);
    const bool background = m_nWindowStyle == 1;
    m_group->setEnabled(background);
    for (QRadioButton* radio : m_background)
        radio->setEnabled(background);
    // Enabling the group is not enough: Qt keeps a child disabled that was disabled by itself, so
    // these controls need a state of their own on every call.
    m_solid->setEnabled(background && m_nBackgroundStyle == 0);
    m_top->setEnabled(background && m_nBackgroundStyle == 1);
    m_bottom->setEnabled(background && m_nBackgroundStyle == 1);
    m_image->setEnabled(background && m_nBackgroundStyle == 2);
    m_browse->setEnabled(background && m_nBackgroundStyle == 2);
}

void CProjectWizardWindowStyle::OnBrowse() {
    const std::string chosen = m_chooseImage ? m_chooseImage() : std::string();
    if (chosen.empty())
        return;
    // Picks up edits made since the last save, because the load below rewrites the colours and
    // radios too. After Cancel neither the answers nor the controls are touched.
    UpdateData(true);
    m_strImagePath = chosen;
    UpdateData(false);
}
