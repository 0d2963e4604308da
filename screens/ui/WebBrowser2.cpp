#include "screens/ui/WebBrowser2.h"

#include "platform/FileDescriptor.h"
#include "platform/PathSeparators.h"
#include "platform/TextFileForm.h"
#include "platform/qt/QtText.h"
#include "screens/HtmlPageText.h"
#include "screens/ui/DesignModeInput.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QUrl>

namespace {

// A local path for an address: a file address or a plain path. Nothing for other addresses.
std::optional<QString> LocalPath(const QString& address) {
    const QUrl url(address);
    if (url.isLocalFile())
        return url.toLocalFile();
    // A drive letter ("C:") or no scheme at all: a path.
    if (url.scheme().size() <= 1)
        return ToQt(WithForwardSlashes(FromQt(address)));
    return std::nullopt;
}

} // namespace

CWebBrowser2::CWebBrowser2(QWidget* parent, bool designMode) : QTextBrowser(parent), m_designMode(designMode) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFocusPolicy(Qt::StrongFocus);
    for (QWidget* part : {static_cast<QWidget*>(this), viewport(), static_cast<QWidget*>(verticalScrollBar()),
                          static_cast<QWidget*>(horizontalScrollBar())})
        part->installEventFilter(this);
}

void CWebBrowser2::MoveWindow(const CRect& rect, bool repaint) {
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    if (repaint)
        update();
}

std::string CWebBrowser2::GetWindowText() const { return FromQt(toPlainText()); }

void CWebBrowser2::SetHtml(const std::string& html) { setHtml(ToQt(html)); }

void CWebBrowser2::Navigate(const std::string& address) {
    const QString target = ToQt(address);
    if (target.isEmpty() || target == QLatin1String("about:blank")) {
        clear();
    } else if (const std::optional<QString> path = LocalPath(target)) {
        setSource(QUrl::fromLocalFile(*path));
    } else {
        // Never fetched: the user sees which address the page would have come from.
        setPlainText(target);
    }
    PostDocumentComplete();
}

bool CWebBrowser2::ForwardDesignModeKey(QEvent* event) {
    QWidget* parent = parentWidget();
    if (!parent || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    QCoreApplication::postEvent(parent, new QKeyEvent(key->type(), key->key(), key->modifiers(), key->text(),
                                                      key->isAutoRepeat(), ushort(key->count())));
    return true;
}

void CWebBrowser2::PostDocumentComplete() {
    QMetaObject::invokeMethod(
        this,
        [window = QPointer<CWebBrowser2>(this)] {
            if (window)
                if (CControlWindowOwner* owner = window->GetOwner())
                    owner->OnWindowDocumentComplete(window);
        },
        Qt::QueuedConnection);
}

QVariant CWebBrowser2::loadResource(int type, const QUrl& name) {
    const QUrl resolved = source().isValid() && name.isRelative() ? source().resolved(name) : name;
    if (!resolved.isLocalFile() && !resolved.scheme().isEmpty())
        return QVariant();
    // The files a page links to are named in the program's text like every other file, so that
    // a link to a name with a euro sign or an oe ligature finds the file the user sees under that
    // name, whatever encoding the page itself is in. A name the program's text cannot hold names no file of the user's.
    // What cannot be read is an empty resource, never nothing: for nothing the text document
    // would open the file itself, around these rules.
    std::string path;
    std::string bytes;
    std::string reason;
    const bool read = FromQtExact(resolved.isLocalFile() ? resolved.toLocalFile() : resolved.toString(), path) &&
                      ReadRegularFile(path, bytes, reason);
    // A page and its style sheets are read by the encoding they name, the program's text when
    // they name none.
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource) {
        if (!read)
            return QString();
        const std::u32string characters =
            type == QTextDocument::HtmlResource ? HtmlPageCharacters(bytes) : StyleSheetCharacters(bytes);
        return QString::fromUcs4(characters.data(), qsizetype(characters.size()));
    }
    // A Markdown page is a plain text file: read by its mark, as UTF-8 or as code page 1252.
    if (type == QTextDocument::MarkdownResource) {
        if (!read)
            return QString();
        const std::u32string characters = TextFileCharacters(bytes);
        return QString::fromUcs4(characters.data(), qsizetype(characters.size()));
    }
    return read ? QByteArray(bytes.data(), qsizetype(bytes.size())) : QByteArray();
}

bool CWebBrowser2::eventFilter(QObject* watched, QEvent* event) {
    auto* part = qobject_cast<QWidget*>(watched);
    if (m_designMode && part && (ForwardDesignModeKey(event) || ForwardDesignModeInput(this, event, part)))
        return true;
    if (event->type() == QEvent::KeyPress && watched == this) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (CControlWindowOwner* owner = GetOwner();
            owner && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            owner->OnWindowTab(this, key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QTextBrowser::eventFilter(watched, event);
}
