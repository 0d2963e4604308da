/*
 * Answers from the primary screen, and falls back to the classic values while Qt has none.
 */
#include "platform/qt/QtSystemMetrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

int CQtSystemMetrics::GetLogPixelsY() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Rounded, not cut: 95.9 dots per inch gives 96, where the cast alone would give 95.
    return screen ? int(std::lround(screen->logicalDotsPerInchY())) : CClassicSystemMetrics::GetLogPixelsY();
}

CSize CQtSystemMetrics::GetScreenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return CClassicSystemMetrics::GetScreenSize();
    const QSize size = screen->geometry().size();
    return {size.width(), size.height()};
}
