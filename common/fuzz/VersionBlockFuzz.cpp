// Hostile version-resource blocks: every query must stay inside the bytes.
#include "common/VersionResource.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> block(data, data + size);
    CFixedFileInfo fixed;
    VerQueryFixedFileInfo(block, fixed);
    std::string text;
    for (const auto& [language, codePage] : VerQueryTranslations(block)) {
        char table[16];
        // Language 0x0409 with code page 0x04b0 gives 040904b0, the form the fixed query below
        // spells out.
        snprintf(table, sizeof table, "%04x%04x", language, codePage);
        VerQueryString(block, std::string("\\StringFileInfo\\") + table + "\\ProductVersion", text);
    }
    // This query does not depend on the translation list, so the string lookup runs even when the
    // loop above finds no pair.
    VerQueryString(block, "\\StringFileInfo\\040904b0\\PrivateBuild", text);
    return 0;
}
