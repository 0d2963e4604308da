/*
 * Loads and saves the code editors' settings as groups of child elements below one XML root. The
 * Child helpers return nothing for a missing element, so a caller can tell a value that is not in
 * the file from 0. Everything depends on the document's current position: FindGroup selects a
 * group before the Child helpers look inside it, and on writing, each AddElement starts the group
 * that the following AddChildElement calls fill. Macros and the hot-key table travel as Base64
 * text with their byte count beside it.
 */
#include "codeedit/CodePreferences.h"

#include "common/QNXMLDocument.h"

#include <charconv>

namespace {

// A decimal as the file writes it ("%d" or "%u"); leading spaces are allowed, trailing text
// is ignored, and no digits give 0.
long long ParseDecimal(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    // long long covers both int and uint32_t, so "4294967295" arrives whole and is narrowed only
    // by the caller.
    long long value = 0;
    // from_chars does not skip blanks itself, hence the loop above, and it leaves value at 0 when
    // it fails. " -5px" gives -5.
    std::from_chars(text.data() + i, text.data() + text.size(), value);
    return value;
}

std::optional<std::string> ChildText(CQNXMLDocument& xml, const char* name) {
    // Rewinding first keeps a lookup independent of the one before it, so the children need not
    // stand in the order they are asked for.
    xml.ResetChildPosition();
    if (!xml.FindChildElement(name))
        return std::nullopt;
    return xml.GetChildElementText();
}

std::optional<int> ChildInt(CQNXMLDocument& xml, const char* name) {
    const auto text = ChildText(xml, name);
    if (!text)
        return std::nullopt;
    // An element that is present but has no digits gives 0, not an absent value.
    return int(ParseDecimal(*text));
}

std::optional<uint32_t> ChildUnsigned(CQNXMLDocument& xml, const char* name) {
    const auto text = ChildText(xml, name);
    if (!text)
        return std::nullopt;
    // Negative text wraps around: "-1" becomes 4294967295.
    return uint32_t(ParseDecimal(*text));
}

// A child of the current element holding a Base64 buffer with its size in BuffSize; absent
// when missing, its size is not above 0 or too large, or the text does not decode.
std::optional<std::string> ChildBuffer(CQNXMLDocument& xml, const char* name) {
    xml.ResetChildPosition();
    if (!xml.FindChildElement(name))
        return std::nullopt;
    const long long size = ParseDecimal(xml.GetChildAttribute("BuffSize"));
    // Tested before the buffer is allocated; the upper limit also lets the size fit the int passed
    // to the decoder.
    if (size <= 0 || size > CCodePreferences::kMaxBufferSize)
        return std::nullopt;
    std::string buffer(size_t(size), '\0');
    const int decoded = XMLBase64Decode(xml.GetChildElementText(), reinterpret_cast<unsigned char*>(buffer.data()),
                                        int(size));
    if (decoded <= 0)
        return std::nullopt;
    // BuffSize is only the room offered to the decoder; the result keeps the length actually
    // decoded.
    buffer.resize(size_t(decoded));
    return buffer;
}

// Makes the group of that name below the root current, wherever it stands among the others.
bool FindGroup(CQNXMLDocument& xml, const char* name) {
    xml.RestartLevel();
    return xml.FindElement(name);
}

// The caller passes a font holding its defaults, and a field whose element is missing is left as
// it was.
void ReadFont(CQNXMLDocument& xml, CCodeFont& font) {
    auto setInt = [&](const char* name, int& field) {
        if (auto value = ChildInt(xml, name))
            field = *value;
    };
    auto setUnsigned = [&](const char* name, unsigned& field) {
        if (auto value = ChildUnsigned(xml, name))
            field = *value;
    };
    setInt("lfHeight", font.lfHeight);
    setUnsigned("lfWidth", font.lfWidth);
    setUnsigned("lfEscapement", font.lfEscapement);
    setUnsigned("lfOrientation", font.lfOrientation);
    setUnsigned("lfWeight", font.lfWeight);
    setInt("lfItalic", font.lfItalic);
    setInt("lfUnderline", font.lfUnderline);
    setInt("lfStrikeOut", font.lfStrikeOut);
    setInt("lfCharSet", font.lfCharSet);
    setInt("lfOutPrecision", font.lfOutPrecision);
    setInt("lfClipPrecision", font.lfClipPrecision);
    setInt("lfQuality", font.lfQuality);
    setInt("lfPitchAndFamily", font.lfPitchAndFamily);
    if (auto face = ChildText(xml, "lfFaceName"))
        font.lfFaceName = *face;
}

std::string Decimal(long long value) { return std::to_string(value); }

// Absent and empty buffers are written alike, and ChildBuffer reads both back as absent because
// their BuffSize is 0.
void AddBuffer(CQNXMLDocument& xml, const char* name, const std::optional<std::string>& buffer) {
    if (!buffer || buffer->empty()) {
        xml.AddChildElement(name, "");
        xml.SetChildAttribute("BuffSize", 0);
        return;
    }
    const std::string text =
        XMLBase64Encode(reinterpret_cast<const unsigned char*>(buffer->data()), buffer->size());
    xml.AddChildElement(name, text.c_str());
    // BuffSize counts the raw bytes, not the longer Base64 text, because ChildBuffer allocates its
    // buffer by it.
    xml.SetChildAttribute("BuffSize", int(buffer->size()));
}

}  // namespace

bool ReadCodePreferences(const std::string& path, CCodePreferences& prefs) {
    // Cleared before loading, so a file that cannot be loaded leaves no earlier values behind.
    prefs = CCodePreferences();
    CQNXMLDocument xml;
    if (!xml.LoadFile(path))
        return false;
    ReadCodePreferences(xml, prefs);
    return true;
}

void ReadCodePreferences(CQNXMLDocument& xml, CCodePreferences& prefs) {
    prefs = CCodePreferences();
    // The caller may already have moved about in the document, and the root has to be looked for
    // from the top.
    xml.ResetToTop();
    if (!xml.FindElement("CodePreferences") || !xml.EnterElement())
        return;
    prefs.hasRoot = true;

    if (FindGroup(xml, "WindowProperties")) {
        for (int i = 0; i < CS_COUNT; ++i)
            prefs.window[i] = ChildInt(xml, kCodeSettingNames[i]);
        prefs.language = ChildText(xml, "CODE_LANGUAGE");
    }
    if (FindGroup(xml, "ColorInfo")) {
        // Records that the group itself exists, even when it holds none of the known colours. The
        // flags for font styles, line numbering and hot keys work the same way.
        prefs.hasColors = true;
        for (int i = 0; i < CC_COUNT; ++i)
            prefs.colors[i] = ChildUnsigned(xml, kCodeColorNames[i]);
    }
    if (FindGroup(xml, "FontStyleInfo")) {
        prefs.hasFontStyles = true;
        // The table pairs an element name with its slot, so its order need not follow the slot
        // numbers.
        for (const CodeFontStyleName& style : kCodeFontStyleNames)
            prefs.fontStyles[style.index] = ChildInt(xml, style.name);
    }
    if (FindGroup(xml, "Font")) {
        CCodeFont font;
        ReadFont(xml, font);
        prefs.font = font;
    }
    if (FindGroup(xml, "LineNumbering")) {
        prefs.hasLineNumbering = true;
        prefs.lineNumbersEnabled = ChildInt(xml, "Enabled");
        prefs.lineNumbersStartAt = ChildInt(xml, "StartAt");
        prefs.lineNumbersStyle = ChildUnsigned(xml, "Style");
    }
    if (FindGroup(xml, "UndoLevels")) {
        prefs.undoLimit = ChildInt(xml, "UndoLimit");
    }
    if (FindGroup(xml, "Macros")) {
        // The elements are named Macro0 to Macro9, the number being the index in prefs.macros.
        for (int i = 0; i < CCodePreferences::kMacroCount; ++i)
            prefs.macros[i] = ChildBuffer(xml, ("Macro" + std::to_string(i)).c_str());
    }
    if (FindGroup(xml, "HotKeys")) {
        prefs.hasHotKeys = true;
        prefs.hotKeys = ChildBuffer(xml, "HOTKEYS");
    }
}

bool WriteCodePreferences(const std::string& path, const CCodePreferences& prefs) {
    CQNXMLDocument xml;
    // Entering the root makes the groups added below its children, which is where the reader looks
    // for them.
    if (!xml.AddElement("CodePreferences") || !xml.EnterElement())
        return false;

    xml.AddElement("WindowProperties");
    for (int i = 0; i < CS_COUNT; ++i)
        if (prefs.window[i])
            xml.AddChildElement(kCodeSettingNames[i], Decimal(*prefs.window[i]).c_str());
    // A longer name is cut to its first 259 bytes. An empty one is skipped and so reads back as
    // absent.
    if (prefs.language && !prefs.language->empty())
        xml.AddChildElement("CODE_LANGUAGE", prefs.language->substr(0, 259).c_str());

    // hasColors is not consulted: the group is written even without a colour, and reading it back
    // sets the flag. The same holds for FontStyleInfo and LineNumbering.
    xml.AddElement("ColorInfo");
    for (int i = 0; i < CC_COUNT; ++i)
        if (prefs.colors[i])
            xml.AddChildElement(kCodeColorNames[i], Decimal(*prefs.colors[i]).c_str());

    xml.AddElement("FontStyleInfo");
    for (const CodeFontStyleName& style : kCodeFontStyleNames)
        if (prefs.fontStyles[style.index])
            xml.AddChildElement(style.name, Decimal(*prefs.fontStyles[style.index]).c_str());

    // This group is left out when there is no font, because a bare Font element would make the
    // reader produce one with default values.
    if (prefs.font) {
        const CCodeFont& font = *prefs.font;
        xml.AddElement("Font");
        // long long takes the signed and unsigned fields alike without changing their values.
        const std::pair<const char*, long long> fields[] = {
            {"lfHeight", font.lfHeight},         {"lfWidth", font.lfWidth},
            {"lfEscapement", font.lfEscapement}, {"lfOrientation", font.lfOrientation},
            {"lfWeight", font.lfWeight},         {"lfItalic", font.lfItalic},
            {"lfUnderline", font.lfUnderline},   {"lfStrikeOut", font.lfStrikeOut},
            {"lfCharSet", font.lfCharSet},       {"lfOutPrecision", font.lfOutPrecision},
            {"lfClipPrecision", font.lfClipPrecision}, {"lfQuality", font.lfQuality},
            {"lfPitchAndFamily", font.lfPitchAndFamily},
        };
        for (const auto& [name, value] : fields)
            xml.AddChildElement(name, Decimal(value).c_str());
        xml.AddChildElement("lfFaceName", font.lfFaceName.c_str());
    }

    xml.AddElement("LineNumbering");
    if (prefs.lineNumbersEnabled)
        xml.AddChildElement("Enabled", Decimal(*prefs.lineNumbersEnabled).c_str());
    if (prefs.lineNumbersStartAt)
        xml.AddChildElement("StartAt", Decimal(*prefs.lineNumbersStartAt).c_str());
    if (prefs.lineNumbersStyle)
        xml.AddChildElement("Style", Decimal(*prefs.lineNumbersStyle).c_str());

    xml.AddElement("UndoLevels");
    if (prefs.undoLimit)
        xml.AddChildElement("UndoLimit", Decimal(*prefs.undoLimit).c_str());

    xml.AddElement("Macros");
    for (int i = 0; i < CCodePreferences::kMacroCount; ++i)
        AddBuffer(xml, ("Macro" + std::to_string(i)).c_str(), prefs.macros[i]);

    // Written even when hotKeys is absent; the file then reads back with hasHotKeys true and
    // hotKeys empty.
    xml.AddElement("HotKeys");
    AddBuffer(xml, "HOTKEYS", prefs.hotKeys);

    return xml.SaveFile(path);
}
