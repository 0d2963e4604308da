// The system clipboard as core code sees it: plain 8-bit text, and blocks of bytes under a
// format name. The program installs the windowed clipboard at start; without it a clipboard
// private to the process stands in, so that copy and paste work within one run and in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// What GetText throws when the clipboard holds text that could not be had whole (another
// process holds it and the transfer broke off): nothing may work on part of a text.
class CClipboardTextLost : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CClipboard {
public:
    virtual ~CClipboard() = default;

    virtual bool HasText() = 0;
    // The text up to its first NUL byte; empty when the clipboard holds none. Throws
    // CClipboardTextLost when the text is there but could not be read whole.
    virtual std::string GetText() = 0;
    // At most the first MAX_BYTES bytes of the text, up to its first NUL byte: a look at the
    // start of a large text need not copy all of it.
    virtual std::string GetTextPrefix(size_t maxBytes) = 0;
    // Puts the text, the pieces one after the other, on the clipboard; with emptyFirst every
    // other format is dropped first. A text of many records keeps the pieces it was written in:
    // joining tens of megabytes is left to the paste that reads them.
    virtual void SetTextPieces(std::vector<std::string> pieces, bool emptyFirst) = 0;
    void SetText(std::string text, bool emptyFirst);

    virtual bool HasFormat(const std::string& name) = 0;
    virtual std::vector<uint8_t> GetData(const std::string& name) = 0;
    virtual void SetData(const std::string& name, const std::vector<uint8_t>& data, bool emptyFirst) = 0;

    virtual void Empty() = 0;

    // The clipboard in use; the process-private one when none was installed.
    static CClipboard& Current();
    // Installs a clipboard (not owned) and returns the one it replaces; null restores the default.
    static CClipboard* Install(CClipboard* clipboard);
};

// The text the pieces make up to its first NUL byte, at most MAX_BYTES long.
std::string TextOfPieces(const std::vector<std::string>& pieces, size_t maxBytes);

class CMemoryClipboard : public CClipboard {
public:
    bool HasText() override { return m_hasText; }
    std::string GetText() override;
    std::string GetTextPrefix(size_t maxBytes) override;
    void SetTextPieces(std::vector<std::string> pieces, bool emptyFirst) override;
    bool HasFormat(const std::string& name) override { return m_data.count(name) != 0; }
    std::vector<uint8_t> GetData(const std::string& name) override;
    void SetData(const std::string& name, const std::vector<uint8_t>& data, bool emptyFirst) override;
    void Empty() override;

private:
    bool m_hasText = false;
    std::vector<std::string> m_pieces;
    std::map<std::string, std::vector<uint8_t>> m_data;
};
