// The window layout file "XTP.xml": root "Settings" with the section "DefaultLayout", which
// holds "CommandBars" (the toolkit's toolbar and dock state, as base64 text), "Shortcuts" (the
// keys of each command), "Options" (how the toolbar shows its buttons) and "DockingPane". The
// frame has no docking panes of its own: the toolkit keeps dock state together with the
// toolbars, so "DockingPane" is written empty to keep the file's four sections.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct CFrameLayout {
    std::string commandBars;
    // Each command's keys in the toolkit's portable text ("Ctrl+Z"); an empty list keeps a
    // command without keys.
    std::vector<std::pair<int, std::vector<std::string>>> shortcuts;
    int toolButtonStyle = 0;
    int iconSize = 0;
};

// Written through a temporary file; false when it cannot be written.
bool SaveFrameLayout(const std::string& path, const CFrameLayout& layout);
// False (LAYOUT untouched) for a missing or unreadable file, or one without the section.
bool LoadFrameLayout(const std::string& path, CFrameLayout& layout);
