#include "platform/qt/QtHelpViewer.h"

#include "platform/qt/QtPlacement.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>


namespace {

constexpr QSize kHelpSize(720, 560);

// The help window. It is a window of its own owned by the window that asked, so that a modal
// dialog does not block it; when that owner closes, the help moves to the owner's own window (or
// to another window of the program that is still open) and stays open. When the program's last
// window closes, the help closes with it: left alone it would keep the program running.
class CHelpBrowser : public QTextBrowser {
public:
    CHelpBrowser() {
        setAttribute(Qt::WA_DeleteOnClose, false);
        setWindowFlag(Qt::Window);
        resize(kHelpSize);
        connect(this, &QTextBrowser::sourceChanged, this, [this] { UpdateTitle(); });
    }

    void SetWindowName(const QString& name) {
        m_windowName = name;
        UpdateTitle();
    }

    // Makes OWNER (or none) the window the help stands in front of.
    void SetOwner(QWidget* owner) {
        if (owner == parentWidget())
            return;
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        const bool wasVisible = isVisible();
        const QRect geometry = this->geometry();
        setParent(owner, Qt::Window);
        if (owner)
            owner->installEventFilter(this);
        setGeometry(geometry);
        if (wasVisible)
            show();
    }

    // Puts the window whole on the screen, its frame included, over the middle of its owner
    // (which may itself be larger than the screen).
    void PlaceOverOwner() {
        QWidget* owner = parentWidget();
        QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect available = screen->availableGeometry().marginsRemoved(FrameMargins());
        QRect placed(QPoint(0, 0), kHelpSize.boundedTo(available.size()));
        placed.moveCenter(owner ? owner->frameGeometry().center() : available.center());
        setGeometry(FitToArea(placed, available));
    }

    // The frame the window system draws around the window. Until the window has been shown
    // some window systems do not tell: the owner's frame is the same kind of frame.
    QMargins FrameMargins() {
        create();
        QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        if (frame.isNull() && parentWidget() && parentWidget()->window()->windowHandle())
            frame = parentWidget()->window()->windowHandle()->frameMargins();
        return frame;
    }

    void UpdateTitle() {
        const QString page = documentTitle().trimmed();
        setWindowTitle(page.isEmpty() ? m_windowName : m_windowName.isEmpty() ? page : page + " - " + m_windowName);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The owner closes (a minimised owner is hidden by the window system, and keeps its help).
        if (watched == parentWidget() && event->type() == QEvent::Hide && !event->spontaneous()) {
            if (QWidget* next = NextOwner(parentWidget()))
                SetOwner(next);
            else {
                SetOwner(nullptr);
                hide();
            }
        }
        return QTextBrowser::eventFilter(watched, event);
    }

private:
    // The window the help stands in front of once OWNER has closed: the owner's own window, else
    // another open window of the program; none when the program has no window left open.
    QWidget* NextOwner(QWidget* owner) const {
        QWidget* above = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
        if (above && above->isVisible())
            return above;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = window->windowType();
            if (window != this && window != owner && window->isVisible() && (type == Qt::Window || type == Qt::Dialog))
                return window;
        }
        return nullptr;
    }

    QString m_windowName;
};

} // namespace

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

QWidget* CQtHelpViewer::AskingWindow() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->window() : nullptr;
}

bool CQtHelpViewer::DisplayTopic(const std::string& displayString) {
    const QString page = PageFile(displayString);
    if (page.isEmpty())
        return false;
    auto* browser = static_cast<CHelpBrowser*>(m_browser.data());
    const bool opening = !browser || !browser->isVisible();
    if (!browser)
        m_browser = browser = new CHelpBrowser;
    QWidget* owner = AskingWindow();
    // Asked from the help window itself, it keeps the owner it has.
    if (owner != browser)
        browser->SetOwner(owner);
    const size_t window = displayString.rfind('>');
    if (window != std::string::npos && window > displayString.find("::"))
        browser->SetWindowName(ToQt(displayString.substr(window + 1)));
    const QUrl url = QUrl::fromLocalFile(page);
    if (!QFileInfo(page).isFile())
        browser->setPlainText(QObject::tr("The page cannot be found: %1").arg(page));
    else if (browser->source() == url)
        browser->reload();
    else
        browser->setSource(url);
    browser->UpdateTitle();
    if (opening)
        browser->PlaceOverOwner();
    browser->show();
    browser->raise();
    browser->activateWindow();
    return true;
}
