#include "platform/Clipboard.h"

namespace {

CClipboard* g_current = nullptr;

} // namespace

CClipboard& CClipboard::Current() {
    static CMemoryClipboard fallback;
    return g_current ? *g_current : fallback;
}

CClipboard* CClipboard::Install(CClipboard* clipboard) {
    CClipboard* previous = g_current;
    g_current = clipboard;
    return previous;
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
