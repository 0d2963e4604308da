// Version resources of executable files: the block of the first version resource of a file,
// and the values in it, found by paths such as "\", "\VarFileInfo\Translation" and
// "\StringFileInfo\040904b0\ProductVersion" (names compared without regard to case). Every
// read is checked against the block, so a broken or hostile file gives "not found".
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The fixed part of a version resource.
struct CFixedFileInfo {
    uint32_t fileVersionMS = 0;
    uint32_t fileVersionLS = 0;
    uint32_t productVersionMS = 0;
    uint32_t productVersionLS = 0;
    uint32_t fileFlagsMask = 0;
    uint32_t fileFlags = 0;
    uint32_t fileOS = 0;
    uint32_t fileType = 0;
    uint32_t fileSubtype = 0;
    uint32_t fileDateMS = 0;
    uint32_t fileDateLS = 0;
};

// The version block of the first version resource of a PE file; false when the file cannot be
// read, is no PE image or has no version resource. A resource tree that claims more than the
// file holds is read no further than the file, and DAMAGE (when asked for) names the file and
// says how it is damaged; else it is cleared.
bool GetFileVersionInfo(const std::string& path, std::vector<uint8_t>& block, std::string* damage = nullptr);

// The fixed file information of the first version resource of a PE file; false when there is
// none. DAMAGE (when asked for) is set as GetFileVersionInfo sets it when the resource tree is
// damaged, and names the file and says how when the version block itself is damaged (cut
// short, or its fixed part without its signature); a block that simply has no fixed part is
// no damage.
bool GetFileFixedVersion(const std::string& path, CFixedFileInfo& info, std::string* damage = nullptr);

// The value at SUBBLOCK: its bytes, and whether it is text (UTF-16). False when there is none.
bool VerQueryValue(const std::vector<uint8_t>& block, const std::string& subBlock,
                   std::vector<uint8_t>& value, bool& isText);

// The fixed file information ("\"); false when missing or without its signature.
bool VerQueryFixedFileInfo(const std::vector<uint8_t>& block, CFixedFileInfo& info);
// The language and code-page pairs of "\VarFileInfo\Translation".
std::vector<std::pair<uint16_t, uint16_t>> VerQueryTranslations(const std::vector<uint8_t>& block);
// A text value as 8-bit text (characters above U+00FF become "?"), up to its first NUL.
bool VerQueryString(const std::vector<uint8_t>& block, const std::string& subBlock, std::string& text);
