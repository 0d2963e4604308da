/*
 * Moves a font description between the object's fields, a binary archive, a FontData XML element
 * and the platform's CFontSpec. Reading and writing XML share one set of child names, and the two
 * branches of Serialize must keep the same field order, so a new field has to go into reader and
 * writer together. Orientation takes part in comparison and in the CFontSpec conversions but in
 * neither stored form. The free functions at the end convert between point sizes and pixel heights
 * by the screen's vertical resolution.
 */
#include "common/QNFont.h"

#include "common/QNXMLDocument.h"
#include "platform/NumberText.h"
#include "platform/SystemMetrics.h"

VRK_IMPLEMENT_SERIAL(CQNFont, CRuntimeClass::VERSIONABLE_SCHEMA | 1)

namespace {

// The children of FontData, in the order they are written.
const char* const kFontName = "FontName";
const char* const kCharacterSet = "CharacterSet";
const char* const kHeight = "Height";
const char* const kWeight = "Weight";
const char* const kItalic = "Italic";
const char* const kUnderline = "Underline";
const char* const kStrikeOut = "StrikeOut";
const char* const kAntiAlias = "AntiAlias";

// Rewinds before each search, so the children may stand in any order in the document. The text is
// left alone when the child is missing.
bool FindChild(CQNXMLDocument& doc, const char* name, std::string& text) {
    doc.ResetChildPosition();
    if (!doc.FindChildElement(name))
        return false;
    text = doc.GetChildElementText();
    return true;
}

void ReadNumber(CQNXMLDocument& doc, const char* name, int32_t& field) {
    std::string text;
    if (FindChild(doc, name, text))
        field = TextToInt32(text);
}

void ReadByte(CQNXMLDocument& doc, const char* name, uint8_t& field) {
    std::string text;
    // Keeps the low eight bits of the parsed number: 256 becomes 0 and -1 becomes 255.
    if (FindChild(doc, name, text))
        field = uint8_t(TextToInt32(text) & 0xFF);
}

} // namespace

bool CQNFont::operator==(const CQNFont& other) const {
    return Height == other.Height && Weight == other.Weight && Italic == other.Italic &&
           Underline == other.Underline && StrikeOut == other.StrikeOut && CharacterSet == other.CharacterSet &&
           FontName == other.FontName && AntiAlias == other.AntiAlias && Orientation == other.Orientation;
}

void CQNFont::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << Height << Weight << Italic << Underline << StrikeOut << CharacterSet << FontName
           << AntiAlias;
        return;
    }
    // The leading number is read to reach the fields behind it; no branch depends on its value.
    int32_t version = 0;
    ar >> version >> Height >> Weight >> Italic >> Underline >> StrikeOut >> CharacterSet >> FontName >> AntiAlias;
}

bool CQNFont::ReadXML(CQNXMLDocument& doc, bool collect, std::vector<std::string>* names) {
    // A FontData element already at the child position is taken without rewinding, so a caller
    // stepping through several of them reads the current one and not the first again.
    if (doc.GetChildElementName() != "FontData") {
        doc.ResetChildPosition();
        if (!doc.FindChildElement("FontData"))
            return false;
    }
    // From here the searches see the children of FontData. LeaveElement below must match this
    // call, or the caller would go on at the wrong level.
    if (!doc.EnterElement())
        return false;
    std::string text;
    if (FindChild(doc, kFontName, text))
        FontName = text;
    ReadByte(doc, kCharacterSet, CharacterSet);
    ReadNumber(doc, kHeight, Height);
    ReadNumber(doc, kWeight, Weight);
    ReadByte(doc, kItalic, Italic);
    ReadByte(doc, kUnderline, Underline);
    ReadByte(doc, kStrikeOut, StrikeOut);
    ReadNumber(doc, kAntiAlias, AntiAlias);
    // Uses the name as it stands after reading, so an element without a FontName child contributes
    // the name the object already had. The comparison is exact: "Arial" and "arial" are both
    // listed.
    if (collect && names) {
        bool known = false;
        for (const std::string& name : *names)
            known = known || name == FontName;
        if (!known)
            names->push_back(FontName);
    }
    doc.LeaveElement();
    return true;
}

bool CQNFont::WriteXML(CXMLOutput out) const {
    out.Open("FontData");
    out.AddChild(kFontName, FontName);
    out.AddNumber(kCharacterSet, int(CharacterSet));
    out.AddNumber(kHeight, int(Height));
    out.AddNumber(kWeight, int(Weight));
    out.AddNumber(kItalic, int(Italic));
    out.AddNumber(kUnderline, int(Underline));
    out.AddNumber(kStrikeOut, int(StrikeOut));
    out.AddNumber(kAntiAlias, int(AntiAlias));
    out.Close();
    return true;
}

bool CQNFont::CreateGdiFont(CFontSpec* font, int quality) const {
    if (!font)
        return false;
    // Only quality 0 is resolved here; any other value passes through even when it disagrees with
    // AntiAlias.
    if (quality == DEFAULT_QUALITY) {
        if (AntiAlias)
            quality = GetSystemMetrics().IsClearTypeSmoothing() ? CLEARTYPE_QUALITY : ANTIALIASED_QUALITY;
        else
            quality = NONANTIALIASED_QUALITY;
    }
    // Filled aside and assigned whole, so nothing the target held before survives in it.
    CFontSpec made;
    made.faceName = FontName;
    made.height = Height;
    made.weight = Weight;
    made.italic = Italic != 0;
    made.underline = Underline != 0;
    made.strikeOut = StrikeOut != 0;
    made.charSet = CharacterSet;
    made.quality = quality;
    made.orientation = Orientation;
    *font = made;
    return true;
}

bool CQNFont::GetLogFont(CFontSpec* out) const {
    return CreateGdiFont(out, DEFAULT_QUALITY);
}

// Undoes GetLogFont: AntiAlias 0 goes out as quality 3 and comes back as 0, while 1 goes out as 4
// or 5 and comes back as 1.
void CQNFont::FromLogFont(const CFontSpec& font) {
    Height = font.height;
    Weight = font.weight;
    Italic = font.italic ? 1 : 0;
    Underline = font.underline ? 1 : 0;
    StrikeOut = font.strikeOut ? 1 : 0;
    CharacterSet = font.charSet;
    FontName = font.faceName;
    Orientation = font.orientation;
    // A description that asks for non-antialiased output keeps that choice.
    AntiAlias = font.quality != 0 && font.quality != NONANTIALIASED_QUALITY ? 1 : 0;
}

int PointSizeToFontHeight(int pointSize) {
    // At 96 pixels per inch, 12 points give 12 x 96 / 72 = 16, so -16.
    return -VrkMulDiv(pointSize, GetSystemMetrics().GetLogPixelsY(), 72);
}

int FontHeightToPointSize(int height) {
    // Rounding can hide a pixel: at 96 pixels per inch, -13 gives 9.75 and so 10 points, which
    // converts back to -13.
    return VrkMulDiv(-height, 72, GetSystemMetrics().GetLogPixelsY());
}
