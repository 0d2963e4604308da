#include "platform/Clipboard.h"

#include "platform/ServiceSlot.h"

#include <algorithm>
#include <string_view>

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

std::string CClipboard::GetTextPrefix(size_t maxBytes) {
    std::string text = GetText();
    if (text.size() > maxBytes)
        text.resize(maxBytes);
    return text;
}

std::string CMemoryClipboard::GetTextPrefix(size_t maxBytes) {
    if (!m_hasText)
        return {};
    const std::string_view text(m_text);
    return std::string(text.substr(0, std::min(text.find('\0'), maxBytes)));
}

std::string CMemoryClipboard::GetText() {
    if (!m_hasText)
        return {};
    return m_text.substr(0, m_text.find('\0'));
}

void CMemoryClipboard::SetText(const std::string& text, bool emptyFirst) {
    if (emptyFirst)
        Empty();
    m_text = text;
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
    m_text.clear();
    m_data.clear();
}
