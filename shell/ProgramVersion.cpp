/*
 * Formats a program file's product version, falling back to the version built in through
 * VRK_VERSION.
 */
#include "shell/ProgramVersion.h"

#include "common/VersionResource.h"

#include <cstdio>
#include <vector>

namespace {

const char* const kOwnVersion = VRK_VERSION;

} // namespace

std::string GetProgramProductVersion(const std::string& programFile) {
    std::vector<uint8_t> block;
    CFixedFileInfo info;
    if (!GetFileVersionInfo(programFile, block) || !VerQueryFixedFileInfo(block, info))
        return kOwnVersion;
    char text[64];
    // Each half holds two 16-bit parts: 0x00090002 prints as "9.2".
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", info.productVersionMS >> 16, info.productVersionMS & 0xFFFF,
                  info.productVersionLS >> 16, info.productVersionLS & 0xFFFF);
    return text;
}
