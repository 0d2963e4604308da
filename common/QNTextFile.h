// A small text file held whole in memory, as one string and as lines split at CR LF. Bytes are
// kept as they are: no conversion, no byte-order mark, and only CR LF separates lines.
#pragma once

#include "common/QNDelimitedString.h"

#include <string>

// Reads a whole file: 0 success, 1 no such file, 2 cannot be opened for reading (also anything
// but a regular file, which is refused without waiting for it), 3 larger than 10,485,760 bytes.
// The text is left untouched on failure, and REASON (when given) says why in words.
int ReadTextFileToString(const std::string& path, std::string& text, std::string* reason = nullptr);
// Writes exactly the bytes of the text: 0 success, 1 the file cannot be written.
int WriteStringToFile(const std::string& path, const std::string& text);

class CQNTextFile {
public:
    static constexpr size_t MAX_FILE_SIZE = 0xA00000;

    CQNTextFile();
    virtual ~CQNTextFile() = default;

    // The result of ReadTextFileToString; on failure the text becomes empty and the path stays.
    int Load(const std::string& path);
    // Writes to the given path, or to the path last loaded when it is empty.
    int Save(const std::string& path = std::string());

    std::string GetText() const { return m_text; }
    void SetText(const std::string& text);
    const std::string& GetPath() const { return m_path; }

    int GetLineCount() const { return m_lines.GetFieldCount(); }
    std::string GetLine(int index) const { return m_lines.GetField(index); }
    // Index of the first line from start (and before end; -1 = through the last line) that
    // contains the text, or -1.
    int FindLine(const std::string& text, int start = 0, bool caseSensitive = true,
                 int end = -1) const;
    // Puts a line before the line of the index, or after the last one for -1: 0 done, 1 bad index.
    int InsertLine(const std::string& text, int index);
    // 0 done, 1 bad index.
    int RemoveLine(int index);

private:
    std::string m_path;
    std::string m_text;
    CQNDelimitedString m_lines;
};
