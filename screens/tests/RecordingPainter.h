// A painter that writes down every call, in order, as one line of text each.
#pragma once

#include "platform/Painter.h"

#include <string>
#include <vector>

// Each drawing call appends one line to m_calls, so the order of painting is itself part of what a
// test compares. The static formatters are public so that a test can build its expected lines with
// the same text.
class CRecordingPainter : public CPainter {
public:
    struct Text {
        std::string text;
        CRect rect;
        unsigned flags;
        CFontSpec font;
    };

    void FillRect(const CRect& r, COLORREF color) override { m_calls.push_back("fill " + Rect(r) + " " + Color(color)); }
    void DrawLine(CPoint from, CPoint to, COLORREF color) override {
        m_calls.push_back("line " + Point(from) + "-" + Point(to) + " " + Color(color));
    }
    // The line in m_calls leaves out flags and font, so each text is also kept whole in m_texts,
    // in drawing order.
    void DrawText(const std::string& text, const CRect& r, unsigned flags, const CFontSpec& font, COLORREF color) override {
        m_calls.push_back("text " + Rect(r) + " " + Color(color) + " " + text);
        m_texts.push_back({text, r, flags, font});
    }
    void DrawImage(CPoint topLeft, const CImageView& image) override {
        m_calls.push_back("image " + Point(topLeft) + " " + std::to_string(image.width) + "x" +
                          std::to_string(image.height));
    }

    static std::string Rect(const CRect& r) {
        return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom) + ")";
    }
    static std::string Point(CPoint p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }
    // A COLORREF holds red in its lowest byte, so the hex reads blue, green, red: red 1, green 2,
    // blue 3 gives 030201.
    static std::string Color(COLORREF c) {
        char text[8];
        std::snprintf(text, sizeof text, "%06X", unsigned(c));
        return text;
    }

    std::vector<std::string> m_calls;
    std::vector<Text> m_texts;
};
