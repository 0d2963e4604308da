// Cut, copy and paste of project items move plain text through the system clipboard: an XML
// document whose root element names the kind of item ("VRK7_CB_FILES", "VRK80_CB_CONTROL", ...).
// No private clipboard format is registered for them.
#pragma once

#include "common/XMLOutput.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Puts the text on the clipboard (after emptying it when asked). A clipboard that cannot be
// had leaves things as they were, silently.
void CopyTextToClipboard(const std::string& text, bool emptyFirst = true);
// Puts on the clipboard an XML text whose root element ROOT holds what WRITE adds through its
// output; WRITE says how many records it wrote, and with none the clipboard stays as it was. The
// text is written in order, never held as a document first, so that copying many records costs
// about what saving them costs.
void CopyRecordsToClipboard(std::string_view root, const std::function<int(CXMLOutput)>& write);
// The clipboard's text up to its first NUL byte, or "" when it holds none. A text that could not
// be read whole (another process holds it) is not used: the user is told why, and "" returned.
std::string GetClipboardText();
// At most maxBytes leading bytes of the clipboard's text; "" when maxBytes exceeds 1024 or the
// clipboard holds no text.
std::string GetClipboardTextPrefix(size_t maxBytes);
// Whether the start tag "<name>" (without attributes, in any letter case) lies wholly within
// the first 72 bytes of the clipboard's text; the Paste commands enable themselves with it.
bool ClipboardTextHasElement(const std::string& elementName);
