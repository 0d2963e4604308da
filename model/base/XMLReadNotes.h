// What reading a project keeps other than its file says. The readers keep their rules (a number
// that does not fit its field is clamped, a text that is no number reads as 0), and while a whole
// project is read every such value is noted with where it stood, what it said and what was
// kept, so that the user hears of it before a save writes the kept value over the file's.
#pragma once

#include "common/QNXMLDocument.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The notes of one read, collected from the typed value readers of this thread while it lives.
class CXMLReadNotes {
public:
    CXMLReadNotes();
    ~CXMLReadNotes();
    CXMLReadNotes(const CXMLReadNotes&) = delete;
    CXMLReadNotes& operator=(const CXMLReadNotes&) = delete;

    // The innermost read of this thread; null outside one.
    static CXMLReadNotes* Current();

    void Add(std::string note);
    const std::vector<std::string>& Notes() const { return m_notes; }

private:
    CXMLReadNotes* m_outer;
    std::vector<std::string> m_notes;
};

// Whether the text is a whole decimal number (blanks around it allowed) from lowest to highest.
bool NumberTextFits(std::string_view text, int64_t lowest, uint64_t highest);

// Notes the number field at pos when its text is no whole number from lowest to highest, as
//   /DocumentData/ArchiveFiles/FileData[2]/InstallOrder: "99999999999" is no number that the
//   field can hold; 2147483647 was kept.
// A field held in an attribute of that element is named after it: ".../CompressionType/@WordSize".
void NoteNumberNotKept(const CQNXMLDocument& doc, uint32_t pos, std::string_view text,
                       const std::string& kept, std::string_view attribute = {});

// The check the number readers make after reading: cheap when no read is noting.
template <class T>
void CheckNumberRead(const CQNXMLDocument& doc, uint32_t pos, std::string_view text, int64_t lowest,
                     uint64_t highest, T kept) {
    if (CXMLReadNotes::Current() && !NumberTextFits(text, lowest, highest))
        NoteNumberNotKept(doc, pos, text, std::to_string(kept));
}
