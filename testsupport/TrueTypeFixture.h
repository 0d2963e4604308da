// The bytes of a small TrueType font file: a "head" table and a "name" table holding the
// given name records, for tests of what reads a font's names.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

// One name record: platform id, encoding id, language id, name id and its text.
using TrueTypeNameRecord = std::tuple<uint16_t, uint16_t, uint16_t, uint16_t, std::string>;

// Without the name table, the second table is a "post" table in its place.
std::string TrueTypeFontBytes(const std::vector<TrueTypeNameRecord>& records, bool withNameTable = true);
