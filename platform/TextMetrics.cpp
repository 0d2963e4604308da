/*
 * Lays text out from two measures a backend gives, the advance of a character and the height of a
 * line, and keeps the measure the process uses. CalcTextRect has BreakLines cut the text, takes
 * the widest line by LineWidth and multiplies the count by the line height. BreakLines wraps with
 * the same LineWidth and flags, so the breaks and the rectangle agree.
 */
#include "platform/TextMetrics.h"

#include "platform/ServiceSlot.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Tab stops lie every eight average character widths, as DrawText sets them by default.
constexpr int kTabChars = 8;

// A negative height is the character height itself; of a positive one, the cell height, five
// sixths are taken, so 24 gives 20. Zero falls back to 13.
int CharHeight(const CFontSpec& font) {
    if (font.height < 0)
        return -font.height;
    if (font.height > 0)
        return font.height * 5 / 6;
    return 13;
}

} // namespace

int CTextMetrics::GetTextWidth(const CFontSpec& font, const std::string& text) const {
    int width = 0;
    for (unsigned char ch : text)
        width += GetCharWidth(font, ch);
    return width;
}

CSize CTextMetrics::GetTextExtent(const CFontSpec& font, const std::string& text) const {
    return {GetTextWidth(font, text), GetLineHeight(font)};
}

int CTextMetrics::LineWidth(const CFontSpec& font, const std::string& line, unsigned flags) const {
    const bool prefixes = !(flags & DT_NOPREFIX);
    // With no tab to expand and no '&' to drop, the line goes to GetTextWidth whole, so a backend
    // that rounds once keeps its exact sum; the loop below adds up single advances.
    if (!(flags & DT_EXPANDTABS) && (!prefixes || line.find('&') == std::string::npos))
        return GetTextWidth(font, line);
    // At least 1, as the tab step is divided by below.
    const int tab = std::max(1, kTabChars * GetCharWidth(font, 'x'));
    int x = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(line[i]);
        if (ch == '\t' && (flags & DT_EXPANDTABS)) {
            // Moves to the next stop beyond x, even from a stop: with stops every 56, 10 goes to
            // 56 and 56 to 112.
            x = (x / tab + 1) * tab;
            continue;
        }
        // A prefix '&' marks the next character and takes no room; "&&" shows one '&'.
        if (ch == '&' && prefixes && i + 1 < line.size())
            ++i;
        // A '&' that ends the line marks nothing and is measured as itself.
        x += GetCharWidth(font, static_cast<unsigned char>(line[i]));
    }
    return x;
}

std::vector<std::string> CTextMetrics::BreakLines(const CFontSpec& font, int width, const std::string& text,
                                                  unsigned flags) const {
    std::vector<std::string> lines;
    if (flags & DT_SINGLELINE) {
        lines.push_back(text);
        return lines;
    }
    std::vector<std::string> paragraphs;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        paragraphs.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // "a\n" leaves nothing after its break and gives one paragraph, while an empty text still
    // gives one empty line.
    if (start < text.size() || paragraphs.empty())
        paragraphs.push_back(text.substr(start));

    for (const std::string& para : paragraphs) {
        if (!(flags & DT_WORDBREAK)) {
            lines.push_back(para);
            continue;
        }
        size_t pos = 0;
        // The body runs once even for an empty paragraph, which keeps blank lines.
        do {
            // Take words while the line stays within the width; the first word always fits.
            size_t end = pos;
            size_t lineEnd = pos;
            while (end < para.size()) {
                size_t wordEnd = end;
                while (wordEnd < para.size() && para[wordEnd] == ' ')
                    ++wordEnd;
                while (wordEnd < para.size() && para[wordEnd] != ' ')
                    ++wordEnd;
                // With advances of 10 and a width of 50, "aaa bbb" measures 70, so "aaa" is the
                // line and "bbb" starts the next.
                if (lineEnd > pos && LineWidth(font, para.substr(pos, wordEnd - pos), flags) > width)
                    break;
                lineEnd = end = wordEnd;
            }
            lines.push_back(para.substr(pos, lineEnd - pos));
            pos = lineEnd;
            // The spaces at a break belong to neither line.
            while (pos < para.size() && para[pos] == ' ')
                ++pos;
        } while (pos < para.size());
    }
    return lines;
}

int CTextMetrics::CalcTextRect(const CFontSpec& font, CRect& rect, const std::string& text, unsigned flags) const {
    const int lineHeight = GetLineHeight(font);
    if (text.empty()) {
        rect.right = rect.left;
        rect.bottom = rect.top + ((flags & DT_SINGLELINE) ? lineHeight : 0);
        return lineHeight;
    }
    // The incoming width is the wrapping limit; the right edge is overwritten below, so a caller
    // that reuses the rectangle must set it again.
    const std::vector<std::string> lines = BreakLines(font, rect.Width(), text, flags);
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, LineWidth(font, line, flags));
    const int height = int(lines.size()) * lineHeight;
    rect.right = rect.left + widest;
    rect.bottom = rect.top + height;
    return height;
}

int CFixedTextMetrics::GetCharWidth(const CFontSpec& font, unsigned char) const {
    // Half the height, rounded up: 13 gives 7, or 8 from weight 700.
    return std::max(1, (CharHeight(font) + 1) / 2) + (font.weight >= 700 ? 1 : 0);
}

int CFixedTextMetrics::GetLineHeight(const CFontSpec& font) const {
    // The added fifth is rounded up: 13 gives 13 + 3 = 16.
    const int h = CharHeight(font);
    return h + (h + 4) / 5;
}

namespace {
CServiceSlot<CTextMetrics*> g_metrics{"text measure"};
}

CTextMetrics& GetTextMetrics() {
    static CFixedTextMetrics fixed;
    return g_metrics.Get() ? *g_metrics.Get() : fixed;
}

CTextMetrics* SetTextMetrics(CTextMetrics* metrics) { return g_metrics.Install(metrics); }
