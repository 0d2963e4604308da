/*
 * Ties a grid row to a caller's font: the button edits that font in place and the row's text is
 * rebuilt from it.
 */
#include "common/ui/QNPropertyGridItemFont.h"

#include "common/QNFont.h"
#include "common/ui/QNFontDialog.h"
#include "platform/SystemMetrics.h"

#include <QTreeWidget>

std::string FontItemText(const CQNFont& font) {
    // A negative height is a character height, so the sign is turned: -16 at 96 dots per inch
    // gives 16 * 72 / 96 = 12 points.
    const int points = -VrkMulDiv(font.Height, 72, GetSystemMetrics().GetLogPixelsY());
    return font.FontName + "; " + std::to_string(points) + "pt";
}

CQNPropertyGridItemFont::CQNPropertyGridItemFont(std::string caption, CQNFont* font)
    : CPropertyGridItem(std::move(caption)) {
    SetFont(font);
    SetFlags(kItemHasExpandButton);
}

void CQNPropertyGridItemFont::SetFont(CQNFont* font) {
    m_font = font;
    CPropertyGridItem::SetValue(font ? FontItemText(*font) : std::string());
}

void CQNPropertyGridItemFont::OnInplaceButtonDown() {
    if (!m_font)
        return;
    CPropertyGrid* grid = GetGrid();
    if (!EditFontDescription(*m_font, grid))
        return;
    OnValueChanged(FontItemText(*m_font));
    if (grid)
        grid->GetView()->viewport()->update();
}
