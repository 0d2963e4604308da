// Turns a registry export file (".reg", "REGEDIT4" or version 5.00, 8-bit or UTF-16LE text)
// into Lua lines of the setup's script language: one Registry.CreateKey line for a key without
// values, one Registry.SetValue line per value. The lines go, one after the other, to a text
// sink (the code editor's caret). The file is outside input that ends up in a setup script, so
// every text is quoted as a Lua string literal with every control character escaped, and a
// root key must be one of the five registry roots: nothing of the file can become Lua code.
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
// low byte (the mark itself becomes a 0xFF character at the start of the first line).
class CREGImportDelimitedString {
public:
    // False when the file cannot be read.
    bool LoadFile(const std::string& path);
    int GetFieldCount() const { return int(m_lines.size()); }
    // The line, or an empty text outside the list.
    std::string GetField(int index) const;

    // Progress while reading ("Parsing lines: %N ..."), shown when a status target is set.
    CWorkCancel* m_pStatus = nullptr;
    double m_fileSize = 0;

private:
    void OnFieldParsed(const std::string& line);

    std::vector<std::string> m_lines;
    double m_countedBytes = 0;
    int m_dotCount = 0;
};

class CImportREGFile {
public:
    // SINK receives the lines; WORK (may be null) shows the progress and is polled for Cancel.
    explicit CImportREGFile(CScriptTextSink& sink, CWorkCancel* work = nullptr) : m_sink(sink), m_work(work) {}
    virtual ~CImportREGFile() = default;

    // Imports one file. False, with the reason in the error text, when the file cannot be
    // read, is no registry file, names a root that is not a registry root, or the user
    // cancelled; the lines written before a failure stay.
    bool Import(const std::string& path);
    std::string GetErrorText() const { return m_strError; }

    // The data text of a value as its type name and its data.
    void ParseValue(const std::string& text, std::string& type, std::string& data) const;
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

    CScriptTextSink& m_sink;
    CWorkCancel* m_work;
    std::string m_strError;
    CREGImportDelimitedString m_lines;
    // "REGEDIT4" files hold 8-bit text in their hex(2) and hex(7) data, version 5 files UTF-16.
    bool m_bUnicodeData = true;
};
