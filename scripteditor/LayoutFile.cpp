/*
 * Writes a CFrameLayout to XML and reads it back. Both directions move one position through the
 * document, so each step into an element whose siblings follow needs its matching step out. Saving
 * adds the sections in a fixed order, while loading looks each one up by name from the start and
 * accepts them in any order.
 */
#include "scripteditor/LayoutFile.h"

#include "common/QNXMLDocument.h"
#include "platform/NumberText.h"

namespace {

constexpr const char* kRoot = "Settings";
constexpr const char* kSection = "DefaultLayout";

}  // namespace

bool SaveFrameLayout(const std::string& path, const CFrameLayout& layout) {
    CQNXMLDocument doc;
    doc.SetDocument("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    doc.AddElement(kRoot);
    doc.EnterElement();
    doc.AddElement(kSection);
    doc.EnterElement();
    doc.AddElement("CommandBars");
    doc.SetAttribute("State", layout.commandBars.c_str());
    doc.AddElement("Shortcuts");
    doc.EnterElement();
    for (const auto& [command, keys] : layout.shortcuts) {
        doc.AddElement("Shortcut");
        // Set while the new element is still the current one; after EnterElement the position is
        // inside it, ready for its keys.
        doc.SetAttribute("Command", command);
        doc.EnterElement();
        for (const std::string& key : keys)
            doc.AddElement("Key", key.c_str());
        doc.LeaveElement();
    }
    // Back to the level of DefaultLayout, so that Options becomes a sibling of Shortcuts and not
    // its child.
    doc.LeaveElement();
    doc.AddElement("Options");
    doc.SetAttribute("ToolButtonStyle", layout.toolButtonStyle);
    doc.SetAttribute("IconSize", layout.iconSize);
    doc.AddElement("DockingPane");
    return doc.SaveFile(path);
}

bool LoadFrameLayout(const std::string& path, CFrameLayout& layout) {
    CQNXMLDocument doc;
    if (!doc.LoadFile(path) || !doc.FindElement(kRoot) || !doc.FindChildElement(kSection))
        return false;
    doc.EnterElement();
    // Filled apart from the caller's layout. A section the file lacks keeps the defaults here,
    // empty or 0, and the load still succeeds.
    CFrameLayout read;
    if (doc.FindChildElement("CommandBars"))
        read.commandBars = doc.GetChildAttribute("State");
    doc.ResetChildPosition();
    if (doc.FindChildElement("Shortcuts")) {
        doc.EnterElement();
        while (doc.FindChildElement("Shortcut")) {
            // A Shortcut with Command "57" and one Key "Ctrl+Z" becomes the pair 57 and
            // {"Ctrl+Z"}.
            std::pair<int, std::vector<std::string>> entry{TextToInt32(doc.GetChildAttribute("Command")), {}};
            doc.EnterElement();
            while (doc.FindChildElement("Key"))
                entry.second.push_back(doc.GetChildElementText());
            doc.LeaveElement();
            read.shortcuts.push_back(std::move(entry));
        }
        // Leaves Shortcuts before the reset below, which must act on the children of
        // DefaultLayout.
        doc.LeaveElement();
    }
    doc.ResetChildPosition();
    if (doc.FindChildElement("Options")) {
        read.toolButtonStyle = TextToInt32(doc.GetChildAttribute("ToolButtonStyle"));
        read.iconSize = TextToInt32(doc.GetChildAttribute("IconSize"));
    }
    layout = std::move(read);
    return true;
}
