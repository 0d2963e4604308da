// Ordering of texts: dotted version numbers, and the place of a text in a sorted list.
#pragma once

#include <optional>
#include <string>
#include <vector>

// 1 when the first version is higher, -1 when lower, 0 when equal. A leading "V" or "v" is
// skipped, parts are split at "." (at most 200), a part that is not a whole number counts 0
// and a missing part counts 0, so "1.0.0" equals "1" and "V2.0" equals "2".
int CompareVersionStrings(const std::string& first, const std::string& second);

// The index of the first element of a sorted list that sorts after the text (byte-wise,
// case-sensitive), or none when no element does or there is no list: inserting there (or
// appending) keeps the list sorted, with equal texts after the existing ones.
std::optional<size_t> FindSortedPosition(const std::vector<std::string>* list, const std::string& text);
