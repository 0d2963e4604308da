/*
 * Finds the type code of a picture and maps type codes back to codec formats. A file is read whole
 * into memory, its content is matched to a format, and the name's extension is used when no format
 * matches. The picture's header then narrows the general type to a grey, palette, 1-bit or alpha
 * variant where one exists, and supplies the width and height. A header that cannot be read leaves
 * the general type standing and the size at zero.
 */
#include "common/ImageFileType.h"

#include "platform/FileDescriptor.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <cerrno>

using namespace imagekit;

// The dot stays in the compared text, so "Scan.old.TIFF" is looked up as ".tiff". A dot in a
// folder name does no harm: "a.b/c" gives ".b/c", which matches no row.
int GetImageTypeFromExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return IS_TYPE_NONE;
    const std::string ext = AsciiLowerCase(name.substr(dot));
    static const struct {
        const char* ext;
        int type;
    } table[] = {{".bmp", IS_TYPE_BMP},  {".wbmp", IS_TYPE_WBMP}, {".wbm", IS_TYPE_WBMP},
                 {".tga", IS_TYPE_TGA},  {".jpeg", IS_TYPE_JPG},  {".jpg", IS_TYPE_JPG},
                 {".tif", IS_TYPE_TIFF}, {".tiff", IS_TYPE_TIFF}, {".pcx", IS_TYPE_PCX},
                 {".gif", IS_TYPE_GIF},  {".png", IS_TYPE_PNG},   {".wmf", IS_TYPE_WMF},
                 {".emf", IS_TYPE_EMF},  {".psd", IS_TYPE_PSD}};
    for (const auto& row : table)
        if (ext == row.ext)
            return row.type;
    return IS_TYPE_NONE;
}

// Several type codes share a codec, since the variants differ in depth and not in format.
// IS_TYPE_NONE and unlisted codes give FMT_UNKNOWN, for which ReadHeader returns
// IS_ERR_UNSUPPORTED.
Format FormatOfImageType(int type) {
    switch (type) {
    case IS_TYPE_JPG:
    case IS_TYPE_JPG_GREY:
        return FMT_JPEG;
    case IS_TYPE_BMP:
    case IS_TYPE_BMP_8:
    case IS_TYPE_BMP_1:
        return FMT_BMP;
    case IS_TYPE_PCX:
    case IS_TYPE_PCX_8:
        return FMT_PCX;
    case IS_TYPE_PNG:
    case IS_TYPE_PNG_8:
    case IS_TYPE_PNG_ALPHA:
    case IS_TYPE_PNG_1:
        return FMT_PNG;
    case IS_TYPE_TIFF:
    case IS_TYPE_TIFF_8:
    case IS_TYPE_TIFF_ALPHA:
    case IS_TYPE_TIFF_1:
        return FMT_TIFF;
    case IS_TYPE_TGA:
    case IS_TYPE_TGA_8:
        return FMT_TGA;
    case IS_TYPE_WMF:
        return FMT_WMF;
    case IS_TYPE_EMF:
        return FMT_EMF;
    case IS_TYPE_PSD:
    case IS_TYPE_PSD_8:
        return FMT_PSD;
    case IS_TYPE_WBMP:
        return FMT_WBMP;
    case IS_TYPE_PCD:
        return FMT_PCD;
    case IS_TYPE_GIF:
        return FMT_GIF;
    default:
        return FMT_UNKNOWN;
    }
}

int DetectImageType(const Source& source, const char* name, uint32_t* width, uint32_t* height) {
    int type;
    switch (GuessFormat(source)) {
    case FMT_BMP:
        type = IS_TYPE_BMP;
        break;
    case FMT_GIF:
        type = IS_TYPE_GIF;
        break;
    case FMT_JPEG:
        type = IS_TYPE_JPG;
        break;
    case FMT_PNG:
        type = IS_TYPE_PNG;
        break;
    case FMT_PCX:
        type = IS_TYPE_PCX;
        break;
    case FMT_TIFF:
        type = IS_TYPE_TIFF;
        break;
    case FMT_WMF:
        type = IS_TYPE_WMF;
        break;
    case FMT_EMF:
        type = IS_TYPE_EMF;
        break;
    case FMT_PSD:
        type = IS_TYPE_PSD;
        break;
    case FMT_WBMP:
        type = IS_TYPE_WBMP;
        break;
    case FMT_TGA:
        type = IS_TYPE_TGA;
        break;
    case FMT_PCD:
        type = IS_TYPE_PCD;
        break;
    default:
        type = name ? GetImageTypeFromExtension(name) : IS_TYPE_JPG;
        break;
    }
    Header h;
    // The format is derived from the type again, so a type found by extension also gets its header
    // tried. h is used below only when this succeeds.
    const bool known = ReadHeader(FormatOfImageType(type), source, h) == IS_OK;
    if (known) {
        switch (type) {
        case IS_TYPE_JPG:
            if (h.bits <= 8)
                type = IS_TYPE_JPG_GREY;
            break;
        case IS_TYPE_BMP:
            // The 1-bit test has to come first, because a depth of 1 also satisfies the wider test
            // for up to 8 bits.
            if (h.bits == 1)
                type = IS_TYPE_BMP_1;
            else if (h.bits <= 8)
                type = IS_TYPE_BMP_8;
            break;
        case IS_TYPE_PCX:
            if (h.bits <= 8)
                type = IS_TYPE_PCX_8;
            break;
        case IS_TYPE_PNG:
            // These tests are not exclusive and a later match wins. A 1-bit palette picture, with
            // colour type 3, first becomes IS_TYPE_PNG_8 and then IS_TYPE_PNG_1.
            if (h.colorType == 6)
                type = IS_TYPE_PNG_ALPHA;
            if (h.bits <= 8 && (h.colorType == 3 || h.colorType == 0))
                type = IS_TYPE_PNG_8;
            if (h.bits == 1)
                type = IS_TYPE_PNG_1;
            break;
        case IS_TYPE_TIFF:
            // The depth here is bits per sample times samples, as FillHeader computes it: 4
            // samples of 8 bits give 32, while 3 give 24 and keep the general type.
            if (h.bits == 32)
                type = IS_TYPE_TIFF_ALPHA;
            else if (h.bits == 1)
                type = IS_TYPE_TIFF_1;
            else if (h.bits <= 8)
                type = IS_TYPE_TIFF_8;
            break;
        case IS_TYPE_TGA:
            if (h.bits <= 8)
                type = IS_TYPE_TGA_8;
            break;
        case IS_TYPE_PSD:
            if (h.colorType == 0 || h.colorType == 1 || h.colorType == 2 || h.colorType == 8)
                type = IS_TYPE_PSD_8;
            break;
        default:
            break;
        }
    }
    if (width)
        *width = known ? h.width : 0;
    if (height)
        *height = known ? h.height : 0;
    return type;
}

int ReadWholeFile(const std::string& path, std::vector<uint8_t>& data) {
    std::string reason;
    if (ReadRegularFile(path, data, reason))
        return IS_OK;
    // errno must be read straight after ReadRegularFile, before another call can change it. Causes
    // other than lack of memory or an input error are reported as a failure to open.
    return errno == ENOMEM ? IS_ERR_MEMORY : errno == EIO ? IS_ERR_FILE_READ : IS_ERR_FILE_OPEN;
}

int GetImageFileType(const std::string& path, uint32_t* width, uint32_t* height) {
    std::vector<uint8_t> data;
    // The sizes are cleared on failure too, so a caller that passed pointers finds zeros and not
    // old values.
    if (ReadWholeFile(path, data) != IS_OK) {
        if (width)
            *width = 0;
        if (height)
            *height = 0;
        return IS_TYPE_NONE;
    }
    return DetectImageType(Source{data.data(), data.size()}, path.c_str(), width, height);
}
