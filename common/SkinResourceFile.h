// A skin file as the setup's window toolkit ships it: a resource-only Windows module that
// carries its theme list as a text resource ("TEXTFILE" / "THEMES_INI") and a string table.
// Only what the design environment needs to offer a skin's colour schemes is read here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSkinResourceFile {
public:
    // Reads the module; false when the file is missing or is not a Windows module.
    bool Open(const std::string& path);
    // The text of the theme list; false when the module has none. A UTF-16 text (with its
    // byte-order mark) is brought to 8 bits, characters above U+00FF becoming '?'.
    bool GetThemesIni(std::string& text) const;
    // Whether the module's string table holds a non-empty string with the id.
    bool HasString(uint16_t id) const;

private:
    std::vector<uint8_t> m_file;
};
