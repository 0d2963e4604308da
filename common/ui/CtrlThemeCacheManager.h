// One ready-drawn picture per visual-style state of one part of one kind of themed control
// (push button, check box or radio button of the screen preview): the first request for a
// state draws it through the style, later ones copy the picture. Every picture is dropped when
// the control's rectangle changes, so the state index is the whole key.
#pragma once

#include "common/ui/ThemePartPainter.h"

#include <QPixmap>
#include <QRect>
#include <array>
#include <memory>

class QPainter;
class QWidget;

// One cached picture.
class CCtrlThemeCacheItem {
public:
    virtual ~CCtrlThemeCacheItem() = default;
    QPixmap m_bitmap;
};

class CCtrlThemeCacheManager {
public:
    static constexpr int kStates = 38; // state indexes 1-38 are cached

    // The class name is not copied; the painter is not owned.
    CCtrlThemeCacheManager(const char* className, CThemePartPainter& painter);
    virtual ~CCtrlThemeCacheManager() = default;

    // Draws the part in the state for the control's rectangle onto the target at the rectangle's
    // top-left corner; non-zero when the picture was copied. The parent window is accepted for
    // the callers' sake and not used. A picture whose style drawing failed is not kept: the
    // next request asks the style again.
    int DrawPart(QWidget* window, QWidget* parent, const QRect& controlRect, const QRect& partRect,
                 QPainter* target, int part, int state);

    bool IsCached(int state) const { return state >= 1 && state <= kStates && m_items[size_t(state - 1)]; }

private:
    void DropItems();

    std::array<std::unique_ptr<CCtrlThemeCacheItem>, kStates> m_items;
    QRect m_rect;
    const char* m_className;
    CThemePartPainter& m_painter;
};
