// Image type codes and how a file's type is found: by its content first, then by the
// extension of its name.
#pragma once

#include "common/ImageKit.h"

#include <cstdint>
#include <string>

enum ISImageType : int {
    IS_TYPE_JPG = 0,
    IS_TYPE_JPG_GREY = 1,
    IS_TYPE_BMP = 2,
    IS_TYPE_BMP_8 = 3,
    IS_TYPE_PCX = 4,
    IS_TYPE_PCX_8 = 5,
    IS_TYPE_PNG = 6,
    IS_TYPE_PNG_8 = 7,
    IS_TYPE_PNG_ALPHA = 8,
    IS_TYPE_TIFF = 9,
    IS_TYPE_TIFF_8 = 10,
    IS_TYPE_TIFF_ALPHA = 11,
    IS_TYPE_TGA = 12,
    IS_TYPE_TGA_8 = 13,
    IS_TYPE_WMF = 14,
    IS_TYPE_EMF = 15,
    IS_TYPE_PSD = 16,
    IS_TYPE_PSD_8 = 17,
    IS_TYPE_WBMP = 18,
    IS_TYPE_TIFF_1 = 19,
    IS_TYPE_PNG_1 = 20,
    IS_TYPE_BMP_1 = 21,
    IS_TYPE_PCD = 22,
    IS_TYPE_GIF = 23,
    IS_TYPE_NONE = 24,
};

// The type by the extension (from the last "." of the name, any letter case); IS_TYPE_NONE
// when it is not listed or the name has no ".".
int GetImageTypeFromExtension(const std::string& name);
// The type of image content: the content's format refined by its header; content of no known
// format goes by the name's extension, or is taken for JPEG when there is no name.
int DetectImageType(const imagekit::Source& source, const char* name, uint32_t* width = nullptr,
                    uint32_t* height = nullptr);
// The type of a file; IS_TYPE_NONE when it cannot be read.
int GetImageFileType(const std::string& path, uint32_t* width = nullptr,
                     uint32_t* height = nullptr);
// The codec format that reads and writes a type code.
imagekit::Format FormatOfImageType(int type);
// Reads a whole file; 0, or IS_ERR_FILE_OPEN / IS_ERR_FILE_READ.
int ReadWholeFile(const std::string& path, std::vector<uint8_t>& data);
