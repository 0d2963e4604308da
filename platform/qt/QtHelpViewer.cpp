#include "platform/qt/QtHelpViewer.h"

#include "platform/qt/QtText.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

CQtHelpViewer::~CQtHelpViewer() {
    delete m_browser;
}

QString CQtHelpViewer::PageFile(const std::string& displayString) {
    const size_t sep = displayString.find("::");
    if (sep == std::string::npos)
        return {};
    const std::string file = displayString.substr(0, sep);
    std::string page = displayString.substr(sep + 2);
    page = page.substr(0, page.rfind('>'));
    const QFileInfo info(ToQt(file));
    const QString root = info.isDir() ? info.absoluteFilePath() : info.absoluteDir().filePath(info.completeBaseName());
    QString relative = ToQt(page);
    relative.replace('\\', '/');
    while (relative.startsWith('/'))
        relative.remove(0, 1);
    const QString anchorless = relative.section('#', 0, 0);
    return QDir(root).filePath(anchorless);
}

bool CQtHelpViewer::DisplayTopic(const std::string& displayString) {
    const QString page = PageFile(displayString);
    if (page.isEmpty())
        return false;
    if (!m_browser) {
        m_browser = new QTextBrowser;
        m_browser->setAttribute(Qt::WA_DeleteOnClose, false);
        m_browser->resize(720, 560);
    }
    const size_t window = displayString.rfind('>');
    if (window != std::string::npos && window > displayString.find("::"))
        m_browser->setWindowTitle(ToQt(displayString.substr(window + 1)));
    if (QFileInfo(page).isFile())
        m_browser->setSource(QUrl::fromLocalFile(page));
    else
        m_browser->setPlainText(QObject::tr("The page cannot be found: %1").arg(page));
    m_browser->show();
    m_browser->raise();
    return true;
}
