// Turns a registry export file (".reg", "REGEDIT4" or version 5.00, 8-bit or UTF-16LE text)
// into Lua lines of the setup's script language: one Registry.CreateKey line for a key without
// values, one Registry.SetValue line per value. The lines go, one after the other, to a text
// sink (the code editor's caret). What the script actions cannot express (a key or value
// deletion, a type without a Registry constant) and what 8-bit text cannot hold (a character
// above U+00FF or a NUL in a UTF-16 file) is left out of the script and listed by name, so that
// no line does something other than the file says. The file is outside input that ends up in a setup script, so
// every text is quoted as a Lua string literal with every control character escaped, and a
// key whose path starts with no registry root is left out, named with each of its values:
// nothing of the file can become Lua code. A key line may carry a time stamp after its "]";
// a line before the first key belongs to none and is named too.
#pragma once

#include <string>
#include <vector>

class CWorkCancel;

// Where the imported lines go: each text is inserted at the caret, which stays after it.
class CScriptTextSink {
public:
    virtual ~CScriptTextSink() = default;
    virtual void InsertTextAtCaret(const std::string& text) = 0;
};

// Collects the lines and hands them to its target in one insert when flushed or destroyed: an
// editor then takes one change for the whole import instead of one per line, which it cannot
// do fast for a large file.
class CBufferedScriptTextSink : public CScriptTextSink {
public:
    explicit CBufferedScriptTextSink(CScriptTextSink& target) : m_target(target) {}
    ~CBufferedScriptTextSink() override { Flush(); }
    CBufferedScriptTextSink(const CBufferedScriptTextSink&) = delete;
    CBufferedScriptTextSink& operator=(const CBufferedScriptTextSink&) = delete;

    void InsertTextAtCaret(const std::string& text) override { m_text += text; }
    void Flush();

private:
    CScriptTextSink& m_target;
    std::string m_text;
};

// The file as its lines: line feeds end lines, trailing white space is dropped. A file that
// starts with a UTF-16 byte-order mark is read in 16-bit little-endian units, each becoming its
// character (the mark itself becomes a 0xFF character at the start of the first line). A line
// holding a character that 8-bit text cannot hold (above U+00FF) or a NUL is marked as not held.
class CREGImportDelimitedString {
public:
    // False, with the reason in words, when the file cannot be read (also when it is not a
    // regular file, which is refused without waiting for it).
    bool LoadFile(const std::string& path, std::string& reason);
    int GetFieldCount() const { return int(m_lines.size()); }
    // The line, or an empty text outside the list.
    std::string GetField(int index) const;
    // False for a line that holds a character above U+00FF or a NUL: its text is not the file's.
    bool IsHeld(int index) const;
    // The line for a message: a character it cannot hold written as <U+XXXX>.
    std::string GetShownField(int index) const;

    // Progress while reading ("Parsing lines: %N ..."), shown when a status target is set.
    CWorkCancel* m_pStatus = nullptr;
    double m_fileSize = 0;

private:
    void OnFieldParsed(const std::string& line);

    std::vector<std::string> m_lines;
    // Beside each line not held, its shown form; empty for the others.
    std::vector<std::string> m_shown;
    double m_countedBytes = 0;
    int m_dotCount = 0;
};

class CImportREGFile {
public:
    // SINK receives the lines; WORK (may be null) shows the progress and is polled for Cancel.
    explicit CImportREGFile(CScriptTextSink& sink, CWorkCancel* work = nullptr) : m_sink(sink), m_work(work) {}
    virtual ~CImportREGFile() = default;

    // Imports one file. False, with the reason in the error text, when the file cannot be
    // read, is no registry file, or the user cancelled; the lines written before a failure stay.
    bool Import(const std::string& path);
    std::string GetErrorText() const { return m_strError; }
    // The keys, values and lines of the last import that were left out of the script, one
    // sentence each, naming the key or value and why.
    const std::vector<std::string>& GetLeftOut() const { return m_leftOut; }

    // The data text of a value as its type name and its data. False when the value has no
    // translation into the script's Registry actions; why then says what the data is.
    bool ParseValue(const std::string& text, std::string& type, std::string& data, std::string& why) const;
    // The number of the text's leading hexadecimal digits (at most four); 0 without one.
    static unsigned ParseHexDigits(const std::string& text);
    // The text as the inside of a double-quoted Lua 5.1 string literal: backslash, quotes and
    // every control character escaped.
    static std::string EscapeLuaString(const std::string& text);

protected:
    virtual bool ImportSections(int line);
    virtual void WriteScriptLines(const std::string& root, const std::string& keyPath, const std::string& text);
    bool IsSectionHeader(int line) const;

private:
    // Pumps and polls Cancel; false (with the error text) once cancelled.
    bool GoesOn();
    void Status(const std::string& text);
    void LeaveOut(const std::string& what, const std::string& why);

    CScriptTextSink& m_sink;
    CWorkCancel* m_work;
    std::string m_strError;
    std::vector<std::string> m_leftOut;
    // The section line being imported, as a message shows it.
    std::string m_shownSection;
    // Lines written into the script by this import.
    size_t m_written = 0;
    CREGImportDelimitedString m_lines;
    // "REGEDIT4" files hold 8-bit text in their hex(2) and hex(7) data, version 5 files UTF-16.
    bool m_bUnicodeData = true;
};
