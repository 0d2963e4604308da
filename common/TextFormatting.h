// Display texts for numbers and small rewrites of short texts. All take 8-bit texts and
// return new ones; none keeps state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The value in decimal with "," between groups of three digits: 1234567 gives "1,234,567".
// Fractions are rounded away; a minus sign stays in front of the digits.
std::string FormatNumberWithGroups(uint32_t value);
std::string FormatNumberWithGroups(uint64_t value);
std::string FormatNumberWithGroups(double value);
std::string FormatNumberWithGroups(long double value);

// A short size text: "1 K" below one kilobyte, whole kilobytes below one megabyte, else
// megabytes with one decimal below 99 MB ("1.5 MB") and whole ones above ("100 MB").
std::string FormatFileSize(uint64_t bytes);

// The text when it has at most maximum characters, else its first maximum-3 characters and "...".
std::string TruncateWithEllipsis(const std::string& text, int maximum);

// The text without leading and trailing blanks, tabs and line breaks.
std::string TrimWhiteSpace(const std::string& text);

// Replaces the first occurrence of search; false (text unchanged) when there is none. An
// empty search inserts the replacement at the start.
bool ReplaceFirst(std::string& text, const std::string& search, const std::string& replacement);

// CR LF and lone LF become the two characters "\n", TAB becomes "\t" (the form of language files);
// a lone CR becomes "\r" and every other control character (0x00-0x1F, 0x7F) "\x" and its two
// hexadecimal digits, so that the text shows no control character at all.
std::string EscapeControlCharacters(const std::string& text);
// The same, appended to OUT (a line being put together costs no string of its own).
void AppendEscapedControlCharacters(std::string& out, std::string_view text);
// With escape, the same as EscapeControlCharacters in place; without, the reverse: "\r\n" and
// "\n" become CR LF and "\t" becomes TAB.
void ConvertEscapes(std::string& text, bool escape);

// CR LF and lone LF become one space.
std::string LineBreaksToSpaces(const std::string& text);
std::string SpacesToUnderscores(const std::string& text);

// True when every character is a digit 0-9 (an empty text counts); with allowSign a first "+"
// or "-" is accepted too.
bool IsDigitText(const std::string& text, bool allowSign);
// True when the text starts, ignoring case, with "http", "ftp" or "mailto".
bool IsWebAddress(const std::string& text);
// Every character of code 1 becomes "=" and "&" in turn, starting with "=".
std::string SeparatorsToQuery(const std::string& text);
// Appends the font names of a rich text's font table to the list; returns 0.
int GetRtfFontNames(const std::string& richText, std::vector<std::string>& names);
// Every character XOR the key byte (applying it twice gives the text back).
std::string XorText(const std::string& text, uint8_t key);
// True for the codes 2-14, 17-22, 28-38, 42-46, 50-63, 70-80, 100-105, 200 and 201.
bool IsListedCode(int code);

// The text for an HTML page: "&", "<" and ">" written as "&amp;", "&lt;" and "&gt;".
std::string EscapeHtml(const std::string& text);
