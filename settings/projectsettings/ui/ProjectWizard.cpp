/*
 * Puts the project wizard together and gives its pages a common base with a side picture, help and
 * dialog-style data exchange. Entering a page for the first time creates its contents, Next saves
 * and checks them, and Back saves them too. The derived pages supply DoDataExchange and their own
 * widgets, and work on the document they are given.
 */
#include "settings/projectsettings/ui/ProjectWizard.h"

#include "common/DirectoryManager.h"
#include "common/ImageFileType.h"
#include "common/ui/ISImageQt.h"
#include "model/document/DesignDoc.h"
#include "platform/Prompt.h"
#include "platform/qt/MnemonicLabels.h"
#include "platform/qt/QtText.h"
#include "platform/qt/SteadyWizard.h"
#include "settings/projectsettings/ui/ProjectWizardFirstPages.h"
#include "settings/projectsettings/ui/ProjectWizardLastPages.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The side of a page: 92 by 157 dialog units.
constexpr int kPictureWidth = 138;
constexpr int kPictureHeight = 255;

constexpr int kDataFolder = 12;

// Trailing separators are stripped so that exactly one stands before the file name: both "C:\Data"
// and "C:\Data\" give "C:\Data/projw.jpi".
std::string SidePicturePath() {
    std::string folder = GetProgramFolder(kDataFolder);
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    return folder + "/projw.jpi";
}

} // namespace

CProjectWizardPicture::CProjectWizardPicture(QWidget* parent) : QWidget(parent) {
    setFixedWidth(kPictureWidth);
    setMinimumHeight(kPictureHeight);
}

// LoadFile returns 0 for success. OnInitDialog ignores the result, and paintEvent draws nothing
// without an image, so a missing picture only leaves the side blank.
bool CProjectWizardPicture::Load(const std::string& path) {
    return m_image.LoadFile(path, false, IS_TYPE_NONE, 0) == 0;
}

void CProjectWizardPicture::paintEvent(QPaintEvent*) {
    if (!m_image.IsLoaded())
        return;
    // The image is scaled in place and keeps its new size, so later paints at the same size skip
    // this step. The lower bound of 1 avoids asking for an empty image.
    if (int(m_image.GetWidth()) != width() || int(m_image.GetHeight()) != height())
        m_image.Resize(uint32_t(std::max(1, width())), uint32_t(std::max(1, height())), 0, false);
    QPainter painter(this);
    painter.drawImage(0, 0, ToQImage(m_image));
}

// The page gets only the picture and an empty body layout on its right; derived pages add their
// controls to m_body.
CProjectWizardPage::CProjectWizardPage(CDesignDoc& document, const char* title, const char* helpTopic)
    : m_doc(document), m_helpTopic(helpTopic), m_picture(new CProjectWizardPicture(this)), m_body(new QVBoxLayout) {
    setTitle(QString::fromLatin1(title));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picture, 0, Qt::AlignTop | Qt::AlignLeft);
    layout->addLayout(m_body, 1);
}

void CProjectWizardPage::ShowHelp() { m_doc.m_HelpTopics.ShowTopic(m_helpTopic); }

bool CProjectWizardPage::UpdateData(bool saveAndValidate) {
    CDataExchange dx(saveAndValidate);
    // DoDataExchange reports a bad value by throwing, which also skips the fields after it. The
    // failure may name no control, hence the null test before moving the focus.
    try {
        DoDataExchange(dx);
    } catch (const CDataExchangeFailure& failure) {
        ShowMessage(failure.what(), "Project Wizard", MB_OK | MB_ICONEXCLAMATION);
        if (failure.m_control)
            failure.m_control->setFocus();
        return false;
    }
    return true;
}

void CProjectWizardPage::EnsureCreated() {
    if (m_created)
        return;
    // Set before the call so that a nested EnsureCreated returns at once. QWizard calls
    // initializePage again when Next returns to a page after Back, and the flag keeps that from
    // resetting the controls.
    m_created = true;
    OnInitDialog();
}

void CProjectWizardPage::OnInitDialog() {
    m_picture->Load(SidePicturePath());
    UpdateData(false);
}

void CProjectWizardPage::initializePage() { EnsureCreated(); }

void CProjectWizardPage::cleanupPage() {
    // Back keeps what was typed: the controls go into the answers, nothing is checked.
    if (m_created)
        UpdateData(true);
}

// OnWizardNext runs only after the controls have been saved, so it can rely on the members. If
// either part fails, the wizard stays on the page.
bool CProjectWizardPage::validatePage() { return UpdateData(true) && OnWizardNext(); }

CProjectWizard::CProjectWizard(CDesignDoc& document, QWidget* parent)
    : QWizard(parent), m_general(new CProjectWizardSessionVariables(document)),
      m_platform(new CProjectWizardPlatformPage(document)), m_sourceDir(new CProjectWizardSourceDirPage(document)),
      m_windowStyle(new CProjectWizardWindowStyle(document)), m_theme(new CProjectWizardThemePage(document)),
      m_languages(new CProjectWizardLanguages(document)), m_runtimes(new CProjectWizardRuntimesPage(document)),
      m_options(new CProjectWizardOptionsPage(document)) {
    setWindowTitle(tr("Project Wizard"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::HaveHelpButton);
    // QWizard numbers pages as they are added and by default goes through them in that order, so
    // this list is the order the user sees. The wizard also takes ownership of them.
    for (QWizardPage* page : std::initializer_list<QWizardPage*>{m_general, m_platform, m_sourceDir, m_windowStyle,
                                                                  m_theme, m_languages, m_runtimes, m_options})
        addPage(page);
    // Shared by the Help button and F1. The cast gives null when there is no current page or it
    // has another base, and the request is then ignored.
    const auto help = [this] {
        if (auto* page = dynamic_cast<CProjectWizardPage*>(currentPage()))
            page->ShowHelp();
    };
    connect(this, &QWizard::helpRequested, this, help);
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(key, &QShortcut::activated, this, help);
    LinkMnemonicLabels(this);
    HoldWizardSize(this);
}

CProjectWizard::~CProjectWizard() = default;

// Translates Qt's result for callers that expect dialog codes: acceptance gives kFinished, and
// closing or cancelling gives IDCANCEL.
int CProjectWizard::DoModal() { return exec() == QDialog::Accepted ? kFinished : IDCANCEL; }
