// Language descriptions for tests, given by what tells them apart.
#pragma once

#include "model/base/VRKLanguageMap.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Kept in the header: the library links no layer above common, and only the tests of the
// folders that hold languages use it.
inline CVRKLanguageMap LanguageMap(const std::string& name, int primary, std::vector<uint8_t> secondary,
                                   int isDefault = 0) {
    CVRKLanguageMap language;
    language.m_strName = name;
    language.m_nPrimary = primary;
    language.m_secondary = std::move(secondary);
    language.m_nDefault = isDefault;
    return language;
}
