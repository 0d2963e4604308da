// A font row of the property grid: shows the caller's font as "<face>; <size>pt" and edits it
// in place through the program's font dialog from the row's "..." button.
#pragma once

#include "platform/qt/PropertyGrid.h"

class CQNFont;

class CQNPropertyGridItemFont : public CPropertyGridItem {
public:
    // FONT (not owned) is shown and edited in place.
    CQNPropertyGridItemFont(std::string caption, CQNFont* font);

    CQNFont* GetFont() const { return m_font; }
    // Shows FONT: its face name and its height in points at the screen's resolution.
    void SetFont(CQNFont* font);
    // The font dialog: OK takes the chosen font into the caller's font and tells the grid's
    // owner; Cancel changes nothing.
    void OnInplaceButtonDown() override;

private:
    CQNFont* m_font = nullptr;
};

// "<face>; <size>pt", the size being the font's height in points at the screen's resolution.
std::string FontItemText(const CQNFont& font);
