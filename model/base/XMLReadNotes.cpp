/*
 * Collects notes on values that a read could not keep, and tests number texts against a range.
 * Collectors form a chain per thread: a new one becomes current and remembers the one before,
 * which its destructor puts back. They must therefore end in reverse order of creation, on the
 * thread that made them.
 */
#include "model/base/XMLReadNotes.h"

namespace {

thread_local CXMLReadNotes* t_current = nullptr;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

CXMLReadNotes::CXMLReadNotes() : m_outer(t_current) { t_current = this; }

CXMLReadNotes::~CXMLReadNotes() { t_current = m_outer; }

CXMLReadNotes* CXMLReadNotes::Current() { return t_current; }

void CXMLReadNotes::Add(std::string note) { m_notes.push_back(std::move(note)); }

// For a negative text the limit is the magnitude of lowest, so -128 gives 128; adding one before
// negating keeps INT64_MIN from overflowing.
bool NumberTextFits(std::string_view text, int64_t lowest, uint64_t highest) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    if (text.empty())
        return false;
    // The largest magnitude the field takes on this side of zero.
    const uint64_t limit = !negative ? highest : lowest >= 0 ? 0 : uint64_t(-(lowest + 1)) + 1;
    uint64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        const uint64_t digit = uint64_t(c - '0');
        // Both tests come before the arithmetic, so nothing wraps. With limit 255, "256" reaches
        // 25, becomes 250, and fails as 6 exceeds the 5 left.
        if (magnitude > limit / 10)
            return false;
        magnitude *= 10;
        if (digit > limit - magnitude)
            return false;
        magnitude += digit;
    }
    return true;
}

void NoteNumberNotKept(const CQNXMLDocument& doc, uint32_t pos, std::string_view text,
                       const std::string& kept, std::string_view attribute) {
    if (CXMLReadNotes* notes = CXMLReadNotes::Current())
        notes->Add(doc.GetElementPath(pos) +
                   (attribute.empty() ? "" : "/@" + std::string(attribute)) + ": \"" +
                   std::string(text) + "\" is no number that the field can hold; " + kept +
                   " was kept.");
}
