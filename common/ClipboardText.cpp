#include "common/ClipboardText.h"

#include "common/XMLTextWriter.h"
#include "platform/Clipboard.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr size_t kMaxPrefix = 1024;
// Only this much of the clipboard text is looked at for the root element's tag, so that a
// Paste command's update handler stays cheap whatever the clipboard holds.
constexpr size_t kTagWindow = 72;

} // namespace

void CopyTextToClipboard(const std::string& text, bool emptyFirst) {
    CClipboard::Current().SetText(text, emptyFirst);
}

void CopyRecordsToClipboard(std::string_view root, const std::function<int(CXMLOutput)>& write) {
    // The text goes on in the writer's pieces: one string grown to tens of megabytes would be
    // copied at each doubling, and each copy faults in fresh pages.
    std::vector<std::string> pieces;
    CXMLTextWriter writer([&](std::string_view piece) {
        pieces.emplace_back(piece);
        return true;
    });
    if (writer.AddRootElement(root) && write(CXMLOutput(writer)) > 0 && writer.Finish())
        CClipboard::Current().SetTextPieces(std::move(pieces), true);
}

std::string GetClipboardText() {
    CClipboard& clipboard = CClipboard::Current();
    try {
        return clipboard.HasText() ? clipboard.GetText() : std::string();
    } catch (const CClipboardTextLost& lost) {
        ShowMessage(std::string(lost.what()) + "\n\nNothing was pasted.", "Paste", MB_OK | MB_ICONEXCLAMATION);
        return {};
    }
}

std::string GetClipboardTextPrefix(size_t maxBytes) {
    if (maxBytes > kMaxPrefix)
        return {};
    CClipboard& clipboard = CClipboard::Current();
    return clipboard.HasText() ? clipboard.GetTextPrefix(maxBytes) : std::string();
}

bool ClipboardTextHasElement(const std::string& elementName) {
    const std::string head = AsciiUpperCase(GetClipboardTextPrefix(kTagWindow));
    return head.find(AsciiUpperCase("<" + elementName + ">")) != std::string::npos;
}
