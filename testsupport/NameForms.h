// Names a test gives the program in both forms: the program's text (code page 1252), and the
// host's UTF-8 that stands on disk. The accented one holds letters above 127 that the text
// holds, the euro sign among them, so that a name handed to the host without its conversion
// names another file.
#pragma once

struct CNameForms {
    const char* text;
    const char* host;
};

inline constexpr CNameForms kPlainName{"plain", "plain"};
inline constexpr CNameForms kAccentedName{"Donn\xE9" "es \xFC \xDF \x80", "Donn\xC3\xA9" "es \xC3\xBC \xC3\x9F \xE2\x82\xAC"};
