/*
 * Reads and writes whole files and edits a text by lines. The text is held twice, as m_text and as
 * the split m_lines, and SetText is the one place that changes both. Inserting or removing a line
 * therefore builds a complete new string and hands it to SetText, which splits it again, so an
 * edit costs time in proportion to the whole text.
 */
#include "common/QNTextFile.h"
#include "platform/AtomicWrite.h"
#include "platform/FileDescriptor.h"
#include "platform/TextCase.h"

#include <cerrno>

namespace {

const char kLineBreak[] = "\r\n";

} // namespace

int ReadTextFileToString(const std::string& path, std::string& text, std::string* reason) {
    std::string read, why;
    if (ReadRegularFile(path, read, why, CQNTextFile::MAX_FILE_SIZE)) {
        // Every byte is kept, NUL bytes included.
        text = std::move(read);
        return 0;
    }
    // Saved at once, since the string assignment below may change errno.
    const int err = errno;
    if (reason)
        *reason = why;
    return err == ENOENT || err == ENOTDIR ? 1 : err == EFBIG ? 3 : 2;
}

int WriteStringToFile(const std::string& path, const std::string& text) {
    return vrk::WriteFileAtomic(path, text) == 0 ? 0 : 1;
}

CQNTextFile::CQNTextFile() : m_lines("", ",", true) {}

int CQNTextFile::Load(const std::string& path) {
    std::string text;
    const int result = ReadTextFileToString(path, text);
    if (result == 0)
        m_path = path;
    SetText(result == 0 ? text : std::string());
    return result;
}

// Saving under another path does not change m_path; a later call without a path still writes to
// the file last loaded.
int CQNTextFile::Save(const std::string& path) {
    const std::string& target = path.empty() ? m_path : path;
    if (target.empty())
        return 1;
    return WriteStringToFile(target, m_text);
}

void CQNTextFile::SetText(const std::string& text) {
    m_text = text;
    // An empty text is one empty line, as in a new object, never the lines of an older text.
    m_lines.SetString(text, kLineBreak, true);
}

int CQNTextFile::FindLine(const std::string& text, int start, bool caseSensitive, int end) const {
    const int count = GetLineCount();
    if (start < 0 || start >= count)
        return -1;
    // An end past the last line is cut back to the line count; an end at or before start finds
    // nothing.
    if (end < 0 || end > count)
        end = count;
    const std::string wanted = caseSensitive ? text : AsciiLowerCase(text);
    for (int i = start; i < end; ++i) {
        const std::string line = caseSensitive ? GetLine(i) : AsciiLowerCase(GetLine(i));
        if (line.find(wanted) != std::string::npos)
            return i;
    }
    return -1;
}

int CQNTextFile::InsertLine(const std::string& text, int index) {
    const int count = GetLineCount();
    // An index equal to the line count is refused; appending is asked for with -1.
    if (index < -1 || index >= count)
        return 1;
    std::string s;
    if (index == -1) {
        s = m_text;
        if (!m_text.empty())
            s += kLineBreak;
        s += text;
    } else {
        for (int i = 0; i < count; ++i) {
            if (i == index) {
                // Putting "x" at 1 in "a", "b" writes "a", "x", "b" with a break between each. An
                // empty text gets no break, so its one empty line is replaced by the new one.
                s += text;
                if (!m_text.empty())
                    s += kLineBreak;
            }
            s += GetLine(i);
            if (i != count - 1)
                s += kLineBreak;
        }
    }
    SetText(s);
    return 0;
}

int CQNTextFile::RemoveLine(int index) {
    const int count = GetLineCount();
    if (index < 0 || index >= count)
        return 1;
    // The last line that is kept gets no break after it. Of three lines, removing index 2 makes
    // this 1, and removing index 0 leaves it 2. Removing the only line gives -1 and an empty text.
    const int lastWritten = index == count - 1 ? count - 2 : count - 1;
    std::string s;
    for (int i = 0; i < count; ++i) {
        if (i == index)
            continue;
        s += GetLine(i);
        if (i != lastWritten)
            s += kLineBreak;
    }
    SetText(s);
    return 0;
}
