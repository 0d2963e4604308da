/*
 * Answers paint requests from an array of pictures indexed by state and calls the style painter
 * only when a slot is empty. DrawPart first empties the array if the control rectangle has
 * changed, then finds or draws the picture, and last copies it to the target. A hit compares
 * nothing but the state and that rectangle, so an object must be used with the same part and part
 * rectangle throughout.
 */
#include "common/ui/CtrlThemeCacheManager.h"

#include "platform/SystemColors.h"

#include <QColor>
#include <QPainter>

CCtrlThemeCacheManager::CCtrlThemeCacheManager(const char* className, CThemePartPainter& painter)
    : m_className(className), m_painter(painter) {}

void CCtrlThemeCacheManager::DropItems() {
    for (auto& item : m_items)
        item.reset();
}

int CCtrlThemeCacheManager::DrawPart(QWidget* window, QWidget*, const QRect& controlRect, const QRect& partRect,
                                     QPainter* target, int part, int state) {
    if (controlRect != m_rect) {
        DropItems();
        m_rect = controlRect;
    }
    const bool cacheable = state >= 1 && state <= kStates;
    std::unique_ptr<CCtrlThemeCacheItem> uncached;
    CCtrlThemeCacheItem* item = cacheable ? m_items[size_t(state - 1)].get() : nullptr;
    if (!item) {
        HTHEME theme = m_painter.OpenThemeData(window, m_className);
        if (!theme)
            return 0;
        auto drawn = std::make_unique<CCtrlThemeCacheItem>();
        bool done = false;
        // An empty rectangle skips the drawing but still reaches CloseThemeData; done stays false,
        // so the call returns 0.
        if (!controlRect.isEmpty()) {
            drawn->m_bitmap = QPixmap(controlRect.size());
            QPainter painter(&drawn->m_bitmap);
            // The picture's origin is the control rectangle's top-left corner.
            painter.translate(-controlRect.topLeft());
            const COLORREF face = GetClassicSysColor(SYSCOLOR_BTNFACE);
            painter.fillRect(controlRect, QColor(int(VrkGetRValue(face)), int(VrkGetGValue(face)),
                                                 int(VrkGetBValue(face))));
            m_painter.DrawThemeParentBackground(window, painter, controlRect);
            m_painter.DrawThemeParentBackground(window, painter, partRect);
            done = m_painter.DrawThemeBackground(theme, window, painter, part, state, partRect) == 0;
        }
        m_painter.CloseThemeData(theme);
        if (!done)
            return 0;
        item = drawn.get();
        if (cacheable)
            m_items[size_t(state - 1)] = std::move(drawn);
        else
            uncached = std::move(drawn);
    }
    // A null target also gives 0, yet the picture just drawn for a state from 1 to 38 stays
    // cached.
    if (!target || item->m_bitmap.isNull())
        return 0;
    target->drawPixmap(controlRect.topLeft(), item->m_bitmap);
    return 1;
}
