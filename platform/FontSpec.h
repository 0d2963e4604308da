// A font as a value: everything needed to make the platform font, so that data code can
// name, compare and measure fonts without holding a platform font handle.
#pragma once

#include <cstdint>
#include <string>

struct CFontSpec {
    std::string faceName = "Arial";
    // Logical height: negative is the character height, positive the cell height, 0 the
    // platform's default size.
    int height = -13;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charSet = 0;
    // Rendering quality: 0 default, 3 non-antialiased, 4 antialiased, 5 ClearType.
    int quality = 0;
    // Escapement and orientation, in tenths of a degree.
    int orientation = 0;

    bool operator==(const CFontSpec&) const = default;
};
