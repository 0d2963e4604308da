/*
 * Converts paths to UTF-8 for system calls and names back to program text, testing for ASCII first
 * so that plain names skip the conversion.
 */
#include "platform/HostPath.h"

#include "platform/HeldTextName.h"

#include <cstdint>
#include <cstring>

bool IsAsciiText(std::string_view text) {
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        // The mask picks the top bit of all eight bytes at once, so byte order does not matter;
        // memcpy allows any alignment.
        if (word & 0x8080808080808080ull)
            return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

// For an ASCII path m_path keeps pointing at the caller's string, which must outlive this object
// unchanged.
CHostPath::CHostPath(const std::string& path) : m_path(&path) {
    if (!IsAsciiText(path)) {
        m_own = TextToUtf8(path);
        m_path = &m_own;
    }
}

// m_path ends on m_own either way, so the argument may be a temporary.
CHostPath::CHostPath(std::string&& path) : m_own(IsAsciiText(path) ? std::move(path) : TextToUtf8(path)), m_path(&m_own) {}

bool HostNameToText(std::string_view hostName, std::string& text, CTextConversionFault* fault) {
    if (IsAsciiText(hostName)) {
        text.assign(hostName);
        return true;
    }
    return Utf8ToText(hostName, text, fault);
}

std::string HostNameForMessage(std::string_view hostName) { return Utf8ToTextForMessage(hostName); }

std::string UnheldNameMessage(const std::string& pathForMessage, char32_t character) {
    if (character == CTextConversionFault::kNotUtf8)
        return "The name of \"" + pathForMessage + "\" is not UTF-8, so " + HeldTextName() + " cannot hold it";
    return "The name of \"" + pathForMessage + "\" holds " + CharacterLabel(character) + ", which " +
           HeldTextName() + " cannot hold";
}
