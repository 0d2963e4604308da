/*
 * Loads an image, cuts it to the given limits and saves it as a bitmap for the preview. The first
 * step to fail ends the conversion, leaving its message in m_strLastError and the result path
 * empty. Making and removing the output folders rely on the same name stem.
 */
#include "screens/PreviewImageConverter.h"

#include "common/ISImageEx.h"
#include "common/ImageFileType.h"
#include "platform/PrivateFolder.h"

#include <algorithm>

namespace {
const char* const kPreviewImageFolderStem = "vrkscrn_preview_data";
} // namespace

std::string GetPreviewImageFolder(const std::string& tempFolder) {
    return GetRunFolder(tempFolder, kPreviewImageFolderStem);
}

void RemovePreviewImageFolders() { RemoveRunFolders(kPreviewImageFolderStem); }

bool CPreviewImageConverter::Convert(const std::string& source, std::string& converted, int kind, int maxWidth,
                                     int maxHeight) {
    converted.clear();
    CISImageEx image;
    if (int rc = image.LoadFile(source, false, GetImageTypeFromExtension(source), 0)) {
        m_strLastError = "Could not read image \"" + source + "\" (error " + std::to_string(rc) + ")";
        return false;
    }
    const int width = int(image.GetWidth()), height = int(image.GetHeight());
    // A smaller image keeps its size; limits only cut and never enlarge.
    const int keepWidth = maxWidth > 0 ? std::min(width, maxWidth) : width;
    const int keepHeight = maxHeight > 0 ? std::min(height, maxHeight) : height;
    if (keepWidth < width || keepHeight < height) {
        // An 800 pixel wide top banner limited to 500 starts at 300 and keeps columns 300 to 800.
        const int left = kind == STYLE_IMAGE_TOP_BANNER ? width - keepWidth : 0;
        if (int rc = image.Crop({left, 0, left + keepWidth, keepHeight})) {
            m_strLastError = "Could not crop image \"" + source + "\" (error " + std::to_string(rc) + ")";
            return false;
        }
    }
    if (image.GetBitsPerPixel() == 32)
        image.ConvertTo24Bit();
    // The name depends on the kind alone, so a second image of one kind goes to the same path.
    const std::string path = m_strOutputFolder + "/preview_" + std::to_string(kind) + ".bmp";
    if (int rc = image.SaveFile(path, IS_TYPE_BMP)) {
        m_strLastError = "Could not write \"" + path + "\" (error " + std::to_string(rc) + ")";
        return false;
    }
    converted = path;
    return true;
}
