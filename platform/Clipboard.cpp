/*
 * Routes clipboard use to the installed implementation, or to one in-process store while none is
 * installed. Text goes in as pieces, a single string being a list of one, and is joined only when
 * read. The store holds text and named data side by side until it is emptied.
 */
#include "platform/Clipboard.h"

#include "platform/ServiceSlot.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

CServiceSlot<CClipboard*> g_clipboard{"clipboard"};

} // namespace

CClipboard& CClipboard::Current() {
    static CMemoryClipboard fallback;
    return g_clipboard.Get() ? *g_clipboard.Get() : fallback;
}

CClipboard* CClipboard::Install(CClipboard* clipboard) {
    return g_clipboard.Install(clipboard);
}

void CClipboard::SetText(std::string text, bool emptyFirst) {
    std::vector<std::string> pieces;
    pieces.push_back(std::move(text));
    SetTextPieces(std::move(pieces), emptyFirst);
}

std::string TextOfPieces(const std::vector<std::string>& pieces, size_t maxBytes) {
    size_t size = 0;
    for (const std::string& piece : pieces)
        size += piece.size();
    std::string text;
    text.reserve(std::min(size, maxBytes));
    for (const std::string& piece : pieces) {
        // The text never grows past maxBytes, so the subtraction cannot wrap: with a limit of 5,
        // "abc" and "def" give "abcde". The cut counts bytes and may split a UTF-8 sequence.
        const std::string_view part = std::string_view(piece).substr(0, maxBytes - text.size());
        // A NUL ends the whole text, not just its piece; later pieces are dropped.
        const size_t nul = part.find('\0');
        text += part.substr(0, nul);
        if (nul != std::string_view::npos || text.size() == maxBytes)
            break;
    }
    return text;
}

std::string CMemoryClipboard::GetTextPrefix(size_t maxBytes) {
    return m_hasText ? TextOfPieces(m_pieces, maxBytes) : std::string();
}

std::string CMemoryClipboard::GetText() {
    return GetTextPrefix(std::string::npos);
}

void CMemoryClipboard::SetTextPieces(std::vector<std::string> pieces, bool emptyFirst) {
    // Without emptyFirst, named data already held stays beside the new text.
    if (emptyFirst)
        Empty();
    m_pieces = std::move(pieces);
    m_hasText = true;
}

std::vector<uint8_t> CMemoryClipboard::GetData(const std::string& name) {
    auto it = m_data.find(name);
    return it == m_data.end() ? std::vector<uint8_t>{} : it->second;
}

void CMemoryClipboard::SetData(const std::string& name, const std::vector<uint8_t>& data, bool emptyFirst) {
    if (emptyFirst)
        Empty();
    m_data[name] = data;
}

void CMemoryClipboard::Empty() {
    m_hasText = false;
    m_pieces.clear();
    m_data.clear();
}
