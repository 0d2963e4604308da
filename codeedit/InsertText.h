// The texts the code editor's insert commands put at the caret, and where the caret ends.
// Lines and columns count characters from 0.
#pragma once

#include <string>

struct CTextPosition {
    int line = 0;
    int column = 0;
    bool operator==(const CTextPosition&) const = default;
};

// The caret after the text (lines separated by CR LF) was inserted at the position: after its
// last character, on the start line plus the number of line ends. Text ending with CR LF ends
// on an empty line; an empty text leaves the caret at the start.
CTextPosition CaretAfterInsert(const CTextPosition& start, const std::string& text);

// The call that expands a file reference (say %AppFolder%\Docs\a.txt) when the script runs.
std::string FileReferenceCall(const std::string& reference);
