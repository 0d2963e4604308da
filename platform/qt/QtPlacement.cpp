/*
 * Saves and restores where windows stand, and keeps them on a screen. Restoring loads a placement
 * by name, sets the normal geometry, fits it and only then maximises. Fitting adds the frame's
 * margins, picks the screen the window overlaps most, and shrinks and shifts the window into that
 * screen's available area. A window that is still hidden is fitted again at its first show through
 * an event filter.
 */
#include "platform/qt/QtPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

CWindowPlacement CaptureWindowPlacement(const QWidget* window) {
    CWindowPlacement p;
    // A maximised or minimised window is saved with the place it would return to; a minimised one
    // that is not also maximised is recorded as normal.
    const QRect normal = window->isMaximized() || window->isMinimized() ? window->normalGeometry() : window->geometry();
    p.showCmd = window->isMaximized() ? CWindowPlacement::SW_SHOWMAXIMIZED : CWindowPlacement::SW_SHOWNORMAL;
    // Right and bottom lie one past the last pixel, unlike QRect::right(): left 100 and width 400
    // give 500.
    p.normalPosition = {normal.left(), normal.top(), normal.left() + normal.width(), normal.top() + normal.height()};
    return p;
}

bool SaveWindowPlacement(const QWidget* window, const std::string& name) {
    return SaveWindowPlacement(name, CaptureWindowPlacement(window));
}

// Returns false and leaves the window as it is when no placement is loaded under the name.
bool RestoreWindowPlacement(QWidget* window, const std::string& name) {
    const std::optional<CWindowPlacement> p = LoadWindowPlacement(name);
    if (!p)
        return false;
    ApplyWindowPlacement(window, *p);
    return true;
}

void ApplyWindowPlacement(QWidget* window, const CWindowPlacement& p) {
    const CRect& r = p.normalPosition;
    window->setGeometry(r.left, r.top, r.Width(), r.Height());
    // The normal place is fitted before maximising, so that restoring the window brings it back
    // on the screen.
    FitWindowToScreen(window);
    if (p.showCmd == CWindowPlacement::SW_SHOWMAXIMIZED)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

QRect GetWorkArea(const QWidget* window) {
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, 1024, 768);
    const QRect area = screen->availableGeometry();
    return area.isEmpty() ? screen->geometry() : area;
}

namespace {

void FitNow(QWidget* window) {
    // In these states the geometry is not the normal place, so there is nothing to fit.
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QMargins frame = FrameMarginsOf(window);
    const QRect place = window->geometry();
    QScreen* screen = ScreenOfPlace(place.marginsAdded(frame));
    if (!screen)
        return;
    // A window's geometry leaves out its frame, so the area is reduced by the frame instead: with
    // a 30-pixel title bar the content may start no higher than 30 below the area's top.
    const QRect area = screen->availableGeometry().marginsRemoved(frame);
    const QRect fitted = FitToArea(place, area);
    if (fitted != place)
        window->setGeometry(fitted);
}

// Fits its window once, when it first shows, then goes.
class CFitOnShow : public QObject {
public:
    // Being a child of the window, the filter is deleted with it even if the window never shows.
    explicit CFitOnShow(QWidget* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Show) {
            // Removed first, so that later shows leave the window where the user put it. The
            // object is still running its own handler, hence deleteLater, and returning false lets
            // the window receive its show event.
            m_window->removeEventFilter(this);
            FitNow(m_window);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

QRect FitToArea(const QRect& rect, const QRect& area) {
    // The size is cut first; otherwise a rectangle larger than the area would give the clamps an
    // upper bound below the lower one. In an area spanning 0 to 999, a width of 300 at left 900
    // moves to 999 - 300 + 1 = 700.
    QRect fitted(rect.topLeft(), rect.size().boundedTo(area.size()));
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() - fitted.height() + 1));
    return fitted;
}

// On equal overlap the earlier screen wins; a place off every screen gets the primary one, which
// is null when there are no screens.
QScreen* ScreenOfPlace(const QRect& place) {
    QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(place);
        const qint64 area = qint64(common.width()) * common.height();
        if (!common.isEmpty() && area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best ? best : QGuiApplication::primaryScreen();
}

QMargins FrameMarginsOf(const QWidget* window) {
    const auto framed = [](const QWidget* w) {
        return w && w->isVisible() && w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
    };
    // A visible window's own margins are final, even when they are zero. A hidden one borrows from
    // its owner's window, then from another visible window or dialog, and gets zero margins if
    // none has a frame.
    if (window->windowHandle() && window->isVisible())
        return framed(window);
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (const QMargins margins = framed(owner); !margins.isNull())
        return margins;
    for (const QWidget* shown : QApplication::topLevelWidgets())
        if (shown != window && (shown->windowType() == Qt::Window || shown->windowType() == Qt::Dialog))
            if (const QMargins margins = framed(shown); !margins.isNull())
                return margins;
    return {};
}

void FitWindowToScreen(QWidget* window) {
    FitNow(window);
    // A window not shown yet may not know its frame (nor borrow one): it is fitted again when it
    // shows, once the window system has made its frame.
    if (!window->isVisible())
        window->installEventFilter(new CFitOnShow(window));
}
