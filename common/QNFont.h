// The persistent description of a font (screen styles, the background window's texts, font
// items of the property grid): what the platform font needs plus the anti-aliasing choice,
// with its XML form (a FontData element) and its archive form.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"
#include "platform/FontSpec.h"

#include <cstdint>
#include <string>
#include <vector>

class CQNXMLDocument;

// Font qualities and clip precision of the platform font.
enum : int {
    DEFAULT_QUALITY = 0,
    NONANTIALIASED_QUALITY = 3,
    ANTIALIASED_QUALITY = 4,
    CLEARTYPE_QUALITY = 5,
};

class CQNFont : public CObject {
    VRK_DECLARE_SERIAL(CQNFont)
public:
    CQNFont() = default;
    CQNFont(const CQNFont&) = default;
    CQNFont& operator=(const CQNFont&) = default;

    // Every field, Orientation and AntiAlias included, the face name compared exactly.
    bool operator==(const CQNFont& other) const;
    bool operator!=(const CQNFont& other) const { return !(*this == other); }

    // int32 1, Height, Weight, the bytes Italic, Underline, StrikeOut, CharacterSet, the face
    // name and AntiAlias. Orientation is not stored: a loaded object keeps its own.
    void Serialize(CArchive& ar) override;
    // Reads the FontData element at the child position, or else the first FontData child of
    // the current element; false (nothing changed) without one. Missing children keep their
    // fields. With collect set and a list given, a face name the list lacks is appended.
    virtual bool ReadXML(CQNXMLDocument& doc, bool collect = false, std::vector<std::string>* names = nullptr);
    // Adds a FontData child to the current element; true.
    virtual bool WriteXML(CXMLOutput out) const;

    // Makes the platform font into the given object (replacing what it held). A quality of 0
    // follows AntiAlias: the desktop's smoothing (ClearType or antialiased) when set,
    // non-antialiased otherwise. False without an object.
    bool CreateGdiFont(CFontSpec* font, int quality = DEFAULT_QUALITY) const;
    // The platform description of the font made with quality 0; false without a target.
    bool GetLogFont(CFontSpec* out) const;
    // Takes the fields from a platform description; AntiAlias is whether it asks for a
    // quality other than the default or non-antialiased one.
    void FromLogFont(const CFontSpec& font);

    int32_t Height = -16;
    int32_t Weight = 400;
    uint8_t Italic = 0;
    uint8_t Underline = 0;
    uint8_t StrikeOut = 0;
    uint8_t CharacterSet = 0;
    std::string FontName = "Arial";
    int32_t AntiAlias = 1;
    // Escapement and orientation in tenths of a degree; in neither persistent form.
    int32_t Orientation = 0;
};

// The height of a font of the point size on the screen: -(points x pixels per inch / 72),
// rounded to the nearest pixel.
int PointSizeToFontHeight(int pointSize);
// The point size of a font height on the screen (the inverse, for a negative height).
int FontHeightToPointSize(int height);
