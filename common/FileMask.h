// The file mask of a folder reference: wildcard patterns joined by "|" ("*.txt|*.doc"), with
// the choice whether the matching files of the folder are taken or left out.
#pragma once

#include "common/QNDelimitedString.h"

#include <atomic>
#include <cstdint>
#include <string>

class CFileInfoArray;

class CFileMask : public CQNDelimitedString {
public:
    CFileMask() = default;
    explicit CFileMask(const std::string& text) { SetMask(text); }
    CFileMask(const CFileMask& other) : CQNDelimitedString() { SetMask(other.GetMask()); }
    CFileMask& operator=(const std::string& text) {
        SetMask(text);
        return *this;
    }
    CFileMask& operator=(const CFileMask& other) {
        if (this != &other)
            SetMask(other.GetMask());
        return *this;
    }
    ~CFileMask() override = default;

    // Takes a mask text: separators at either end go, an empty text becomes "*.*", empty
    // pieces are dropped and of patterns equal without regard to case only the first stays.
    // Pieces are kept as written, blanks included.
    void SetMask(const std::string& text);
    // The patterns joined with "|".
    std::string GetMask() const;

    // Checks a mask as the user typed it: 0 valid (an empty text too); 1 it begins with "|";
    // 2 it ends with "|"; 3 it holds one of \ / : " < >; 4 a pattern is longer than 260
    // characters (259 for every pattern after a "|").
    static int CheckMaskText(const std::string& text);
    static bool HasInvalidCharacters(const std::string& text);

    // Adds the files of FOLDER (and of its subfolders when RECURSE) that the mask takes: with
    // LEAVEOUT off, the files that match any pattern as the file system matches names, each
    // file once however many patterns it matches; with LEAVEOUT on, every file whose name
    // matches no pattern (MatchesWildcard, without regard to case). Returns how many records
    // were added.
    int AddMatchingFiles(CFileInfoArray& files, const std::string& folder, bool recurse, bool leaveOut,
                         const std::atomic<int32_t>* abort = nullptr,
                         std::atomic<uint32_t>* progress = nullptr) const;
};
