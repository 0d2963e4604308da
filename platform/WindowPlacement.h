// Where a window was and how big, kept in the application profile under the window's
// placement name (the section) as the binary entry "WindowPlacement": the platform's
// 44-byte placement record (length, flags, show command, minimised and maximised positions,
// normal rectangle; little-endian 32-bit fields).
#pragma once

#include "platform/Geometry.h"

#include <optional>
#include <string>

struct CWindowPlacement {
    enum : int { SW_SHOWNORMAL = 1, SW_SHOWMAXIMIZED = 3 };
    int flags = 0;
    int showCmd = SW_SHOWNORMAL;
    CPoint minPosition{-1, -1};
    CPoint maxPosition{-1, -1};
    CRect normalPosition;
    bool operator==(const CWindowPlacement&) const = default;
};

// ENTRY names the profile entry within the section NAME, for programs that keep their
// placement under an entry of their own.
bool SaveWindowPlacement(const std::string& name, const CWindowPlacement& placement,
                         const std::string& entry = "WindowPlacement");
// The stored placement; none when nothing (or a record of another size, or an empty
// rectangle) is stored under the name.
std::optional<CWindowPlacement> LoadWindowPlacement(const std::string& name,
                                                    const std::string& entry = "WindowPlacement");
