// The system clipboard through Qt: text as plain text, named blocks under their own MIME type.
#pragma once

#include "platform/Clipboard.h"

class CQtClipboard : public CClipboard {
public:
    bool HasText() override;
    std::string GetText() override;
    std::string GetTextPrefix(size_t maxBytes) override;
    void SetTextPieces(std::vector<std::string> pieces, bool emptyFirst) override;
    bool HasFormat(const std::string& name) override;
    std::vector<uint8_t> GetData(const std::string& name) override;
    void SetData(const std::string& name, const std::vector<uint8_t>& data, bool emptyFirst) override;
    void Empty() override;

    // The MIME type under which a named block travels.
    static std::string MimeType(const std::string& name) { return "application/x-vrk-clip-" + name; }
};
