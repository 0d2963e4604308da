/*
 * Reads version numbers and texts from a file's version resource, which each public call loads
 * afresh into a local block, directly or through GetVersionString. Numbers come from the fixed
 * part, texts from the string table of the first listed translation. A failure with no fallback
 * left gives an empty string, so callers cannot tell a missing file from a missing entry.
 */
#include "common/QNGetFileVersionInfo.h"

#include "common/VersionResource.h"

#include <cstdio>
#include <vector>

namespace {

std::string Dotted(uint32_t ms, uint32_t ls) {
    char text[64];
    snprintf(text, sizeof text, "%u.%u.%u.%u", ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF);
    return text;
}

// The text NAME of the first translation's string table.
bool FirstTranslationString(const std::vector<uint8_t>& block, const char* name, std::string& text) {
    auto translations = VerQueryTranslations(block);
    if (translations.empty())
        return false;
    // 25 characters come before the name, so the buffer has room for names of up to 38.
    char path[64];
    // The pair 0x0409, 0x04B0 with "ProductVersion" gives \StringFileInfo\040904b0\ProductVersion.
    snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", translations[0].first,
             translations[0].second, name);
    return VerQueryString(block, path, text);
}

} // namespace

std::string CQNGetFileVersionInfo::GetFileVersion(const std::string& path) {
    std::vector<uint8_t> block;
    CFixedFileInfo fixed;
    if (!GetFileVersionInfo(path, block) || !VerQueryFixedFileInfo(block, fixed))
        return std::string();
    return Dotted(fixed.fileVersionMS, fixed.fileVersionLS);
}

std::string CQNGetFileVersionInfo::GetProductVersion(const std::string& path) {
    std::vector<uint8_t> block;
    if (!GetFileVersionInfo(path, block) || VerQueryTranslations(block).empty())
        return std::string();
    std::string text;
    if (FirstTranslationString(block, "ProductVersion", text) && !text.empty())
        return text;
    // Reached only when a translation exists but its text is missing or empty.
    CFixedFileInfo fixed;
    if (!VerQueryFixedFileInfo(block, fixed))
        return std::string();
    return Dotted(fixed.productVersionMS, fixed.productVersionLS);
}

std::string CQNGetFileVersionInfo::GetPrivateBuild(const std::string& path) {
    return GetVersionString(path, "PrivateBuild");
}

std::string CQNGetFileVersionInfo::GetVersionString(const std::string& path, const std::string& name) {
    std::vector<uint8_t> block;
    std::string text;
    if (!GetFileVersionInfo(path, block) || !FirstTranslationString(block, name.c_str(), text))
        return std::string();
    return text;
}
