// Writing a build configuration's version information and icon into an executable: our own
// module over the PE writer (common/PEImage.h), in the place of an outside resource library.
// Each call reads the executable, replaces its resources and saves it atomically, so on any
// failure the file stays exactly as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The version information a build stamps. Texts hold at most kTextLimit bytes.
struct CVersionRecord {
    static constexpr size_t kTextLimit = 254;

    uint32_t fileVersionMS = 0;
    uint32_t fileVersionLS = 0;
    uint32_t productVersionMS = 0;
    uint32_t productVersionLS = 0;
    std::string Comments;
    std::string InternalName;
    std::string ProductName;
    std::string CompanyName;
    std::string LegalCopyright;
    std::string FileDescription;
    std::string LegalTrademarks;
    std::string PrivateBuild;
    std::string OriginalFilename;
    std::string SpecialBuild;

    // Sets a text field, cut to kTextLimit bytes.
    static void SetText(std::string& field, const std::string& text);
    // Splits "a.b.c.d" at the dots: each of the first four parts counts as the number its
    // leading digits form (0 when it has none or is missing), cut to 16 bits.
    static void ParseVersion(const std::string& text, uint32_t& high, uint32_t& low);
};

// Results of the replacing calls besides 0.
enum : int {
    kResourceReadFailed = 1,   // the executable or the icon cannot be read
    kResourceNotExecutable = 2, // not a PE image, or no room for its resources
    kResourceBadIcon = 3,       // the icon file is no icon
    kResourceWriteFailed = 4,   // the executable cannot be saved
};

// The version information of the executable's first version resource; a file without one
// leaves the record as it was.
void ReadVersionResource(const std::string& executable, CVersionRecord& record);

// Replaces the executable's version resource by one made from the record (keeping the old
// one's language, code page and file flags). 0, or one of the results above with its cause
// in error.
int ReplaceVersionResources(const std::string& executable, const CVersionRecord& record, std::string& error);

// One image of an icon file: where its 16-byte directory entry and its bytes lie in the file.
struct CIconFileImage {
    size_t entry = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// Reads the directory of the icon file held in the bytes. Every image must have bytes, lie
// behind the directory inside the file and share no byte with another, so the images together
// never ask for more than the file holds. False with the reason (a sentence that names the
// images by their place in the directory, from 1) when the bytes are no icon file or a damaged one.
bool ReadIconDirectory(const uint8_t* data, size_t size, std::vector<CIconFileImage>& images, std::string& reason);

// Makes the icon group iconId of the executable hold the images of the icon file. 0, or one
// of the results above with its cause in error.
int ReplaceIconResource(const std::string& executable, const std::string& iconFile, uint16_t iconId,
                        std::string& error);
