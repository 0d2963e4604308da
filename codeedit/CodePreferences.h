// The code editors' shared preferences file "_codeprefs.xml": window options, language,
// colours, font styles, font, line numbering, undo limit, the ten macros and the hot-key
// table. Reading keeps what the file holds and nothing else, so that the editor applies only
// the values present; writing writes every group.
#pragma once

#include "codeedit/CodeSettings.h"

#include <array>
#include <optional>
#include <string>

struct CCodePreferences {
    static constexpr int kMacroCount = 10;
    // Largest macro or hot-key buffer read; a larger BuffSize is ignored.
    static constexpr int kMaxBufferSize = 1 << 20;

    // The file has its root CodePreferences; without it the file changes nothing at all.
    bool hasRoot = false;
    std::array<std::optional<int>, CS_COUNT> window;
    // CODE_LANGUAGE; not written when empty.
    std::optional<std::string> language;
    bool hasColors = false;
    std::array<std::optional<uint32_t>, CC_COUNT> colors;
    bool hasFontStyles = false;
    std::array<std::optional<int>, CF_COUNT> fontStyles;
    // A Font element; its missing fields take the default font's values.
    std::optional<CCodeFont> font;
    bool hasLineNumbering = false;
    std::optional<int> lineNumbersEnabled;
    std::optional<int> lineNumbersStartAt;
    std::optional<unsigned> lineNumbersStyle;
    std::optional<int> undoLimit;
    // Macro i when present with a BuffSize above 0.
    std::array<std::optional<std::string>, kMacroCount> macros;
    // Absent: no HotKeys element. Present with hotKeys empty: HOTKEYS missing or BuffSize 0.
    bool hasHotKeys = false;
    std::optional<std::string> hotKeys;
};

class CQNXMLDocument;

// Reads the file. False when it cannot be loaded; true otherwise, and a file without the root
// CodePreferences leaves every value absent.
bool ReadCodePreferences(const std::string& path, CCodePreferences& prefs);
// The same from a loaded document.
void ReadCodePreferences(CQNXMLDocument& xml, CCodePreferences& prefs);

// Writes every value present, in the file's order (absent window values and colours are
// skipped; a macro or hot-key buffer that is absent is written empty with BuffSize 0).
bool WriteCodePreferences(const std::string& path, const CCodePreferences& prefs);
