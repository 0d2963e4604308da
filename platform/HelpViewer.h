// Where help pages are shown. A page is asked for with the display string
// "<help file>::<page path>><window name>"; the program installs the windowed viewer at start,
// and without it no page can be shown.
#pragma once

#include <string>

class CHelpViewer {
public:
    virtual ~CHelpViewer() = default;
    // Shows the page; false when it could not be shown.
    virtual bool DisplayTopic(const std::string& displayString) = 0;
    // Moves the contents view to the page; nothing by default.
    virtual void SyncTopic(const std::string&, const std::string&) {}

    // The viewer in use, or null.
    static CHelpViewer* Current();
    // Installs a viewer (not owned) and returns the one it replaces.
    static CHelpViewer* Install(CHelpViewer* viewer);
};
