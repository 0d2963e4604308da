// A colour row of the property grid: a swatch, the colour as "#RRGGBB", typed input and a
// palette that drops down from the row's button. A colour of the caller can be bound to the
// row and is kept equal to it.
#pragma once

#include "platform/SystemColors.h"
#include "platform/qt/PropertyGrid.h"

#include <QFrame>

class CQNPropertyGridItemColor : public CPropertyGridItem {
public:
    CQNPropertyGridItemColor(std::string caption, COLORREF color, COLORREF* bound = nullptr);

    COLORREF GetColor() const { return m_color; }
    // Stores the colour, writes it to the bound colour and shows it as "#RRGGBB".
    void SetColor(COLORREF color);
    // Keeps COLOR equal to the row's colour from now on (null ends it); writes the colour into it.
    void BindToColor(COLORREF* color);

    // Typed text: leading '#' and blanks and trailing white space are dropped and the rest read
    // as a hexadecimal number (a "0x" prefix and a sign allowed, reading stops at the first other
    // character, nothing readable is 0): red from bits 16-23, green 8-15, blue 0-7.
    void SetValue(const std::string& value) override;
    // The swatch, then the text past it.
    bool OnDrawItemValue(QPainter& painter, const QRect& rect) override;
    int GetValueIndent() const override { return 25; }
    // Drops the palette down below the row, right-aligned with it; nothing when the row is in
    // no grid.
    void OnInplaceButtonDown() override;

private:
    COLORREF m_color = 0;
    COLORREF* m_boundColor = nullptr;
};

// The palette of a colour row: forty colours and "More Colors..." for the full colour chooser.
// A chosen colour reaches the row as a change of the user.
class CCustomItemColorPopup : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 158;

    CCustomItemColorPopup(CQNPropertyGridItemColor* item, QWidget* parent);
    // The colour was picked: hands its text to the row and closes.
    void OnSelEndOK(COLORREF color);

private:
    CQNPropertyGridItemColor* m_item;
};
