/*
 * Builds the About box at fixed pixel positions and opens the web site when either of its two
 * links is clicked. The constructor makes the controls, OnInitDialog supplies the title and
 * version, and DoDataExchange ties the version text to its label.
 */
#include "shell/ui/AboutDlg.h"

#include "platform/AppProfile.h"
#include "platform/ShellFolders.h"
#include "platform/TextCase.h"
#include "platform/qt/DesktopLauncher.h"
#include "platform/qt/QtText.h"
#include "shell/ProgramVersion.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

namespace {

const char* const kTitle = "Varkona";
const char* const kDefaultWebSite = "https://www.quentara.com";
constexpr QSize kSize(372, 190);
constexpr QPoint kOkPosition(150, 125);

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(parent) {
    setWindowTitle(tr("About Varkona"));
    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    icon->setGeometry(16, 16, 32, 32);
    m_title = new QLabel(this);
    m_title->setObjectName("IDC_TITLE");
    m_title->setGeometry(64, 16, 290, 20);
    m_version = new QLabel(this);
    m_version->setObjectName("IDC_VERSION");
    m_version->setGeometry(64, 40, 290, 20);
    for (int i = 0; i < 2; ++i) {
        m_links[i] = new QLabel(ToQt(GetWebSite()), this);
        QFont underlined = m_links[i]->font();
        underlined.setUnderline(true);
        m_links[i]->setFont(underlined);
        m_links[i]->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so the dialog watches the label's events and finds the
        // click in eventFilter.
        m_links[i]->installEventFilter(this);
        m_links[i]->setGeometry(64, 68 + i * 24, 290, 20);
    }
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setDefault(true);
    m_ok->resize(75, 25);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    resize(kSize);
}

std::string CAboutDlg::GetWebSite() {
    return GetProfileString("About", "WebSite", kDefaultWebSite);
}

bool CAboutDlg::OnInitDialog() {
    // Set before the base class call below, so that the text is ready when DoDataExchange passes
    // it to the label.
    m_strVersion = "Version: " + GetProgramProductVersion(GetModuleFileName());
    m_title->setText(kTitle);
    setFixedSize(kSize);
    m_ok->move(kOkPosition);
    return CDialog::OnInitDialog();
}

void CAboutDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_version, m_strVersion);
}

bool CAboutDlg::eventFilter(QObject* watched, QEvent* event) {
    // Only the release of the left button counts. Returning true ends the event here; everything
    // else goes on to the base class.
    if ((watched == m_links[0] || watched == m_links[1]) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        OpenWebSite(GetWebSite());
        return true;
    }
    return CDialog::eventFilter(watched, event);
}

void CAboutDlg::OpenWebSite(const std::string& address) {
    const QUrl url(ToQt(address));
    const std::string scheme = AsciiLowerCase(FromQt(url.scheme()));
    // Compared in lower case. Any other scheme, such as "file", and an address without a scheme
    // are ignored without a message.
    if (scheme == "http" || scheme == "https")
        LaunchWithDesktop(url);
}
