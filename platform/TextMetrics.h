// Text measuring without a display. CTextMetrics lays text out the way the platform's
// DrawText does when it only calculates (line breaks, word wrapping, tab expansion); a
// backend supplies the glyph advances and the line height of a font.
#pragma once

#include "platform/FontSpec.h"
#include "platform/Geometry.h"

#include <string>
#include <vector>

// DrawText flags, with the platform's values.
enum : unsigned {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_RTLREADING = 0x20000,
};

class CTextMetrics {
public:
    virtual ~CTextMetrics() = default;

    // Advance of one character of the font, in pixels.
    virtual int GetCharWidth(const CFontSpec& font, unsigned char ch) const = 0;
    // Height of one line of the font, in pixels.
    virtual int GetLineHeight(const CFontSpec& font) const = 0;

    // Width of a text drawn on one line; tabs count as ordinary characters. By default the sum
    // of its characters' advances; a measure whose glyphs lie at fractional advances adds those
    // up and rounds once, since rounded advances can add up to less than the line drawn.
    virtual int GetTextWidth(const CFontSpec& font, const std::string& text) const;
    // Width and height of a text drawn on one line.
    CSize GetTextExtent(const CFontSpec& font, const std::string& text) const;

    // The lines DrawText draws for the text into a rectangle of the given width. Line breaks
    // (CR LF, LF or CR) start new lines unless DT_SINGLELINE is given; with DT_WORDBREAK a line
    // breaks at the last space that keeps it within the width, and a word wider than the
    // width stands alone on its line. A final line break adds no empty line.
    std::vector<std::string> BreakLines(const CFontSpec& font, int width, const std::string& text,
                                        unsigned flags) const;

    // DrawText with DT_CALCRECT: keeps the left and top edges, sets the right edge to bound the
    // widest line and the bottom edge to bound the last line; returns the text's height.
    int CalcTextRect(const CFontSpec& font, CRect& rect, const std::string& text, unsigned flags) const;

private:
    int LineWidth(const CFontSpec& font, const std::string& line, unsigned flags) const;
};

// Deterministic measures for tests and for work without a display: every character is as wide
// as half the character height (one more for bold fonts) and a line is the character height
// plus a fifth of it.
class CFixedTextMetrics : public CTextMetrics {
public:
    int GetCharWidth(const CFontSpec& font, unsigned char ch) const override;
    int GetLineHeight(const CFontSpec& font) const override;
};

// The process's text measure: the one set by the program at start-up, else a CFixedTextMetrics.
// The caller keeps ownership of what it sets; null restores the fixed measure. Returns the one
// it replaces.
CTextMetrics& GetTextMetrics();
CTextMetrics* SetTextMetrics(CTextMetrics* metrics);
