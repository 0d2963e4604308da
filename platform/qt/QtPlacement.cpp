#include "platform/qt/QtPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

CWindowPlacement CaptureWindowPlacement(const QWidget* window) {
    CWindowPlacement p;
    const QRect normal = window->isMaximized() || window->isMinimized() ? window->normalGeometry() : window->geometry();
    p.showCmd = window->isMaximized() ? CWindowPlacement::SW_SHOWMAXIMIZED : CWindowPlacement::SW_SHOWNORMAL;
    p.normalPosition = {normal.left(), normal.top(), normal.left() + normal.width(), normal.top() + normal.height()};
    return p;
}

bool SaveWindowPlacement(const QWidget* window, const std::string& name) {
    return SaveWindowPlacement(name, CaptureWindowPlacement(window));
}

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
