/*
 * Turns one source picture into a numbered file in a format chosen from its type, depth and kind.
 * Convert runs in stages: check and load the source, settle the folder, reduce the depth, crop,
 * pick a free name, then copy or save. Each stage that fails returns through Fail, which keeps the
 * text for GetLastError. That text and the unreadable flag describe a failure only, so read them
 * after Convert has returned false.
 */
#include "builder/BuildTimeImageConverter.h"

#include "common/ISImageEx.h"
#include "common/ImageFileType.h"
#include "model/ImageInfo.h"
#include "platform/CopyFile.h"
#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"
#include "platform/PrivateFolder.h"
#include "platform/ShellFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

// Returns false so that a caller can store the text and leave in one statement.
bool CBuildTimeImageConverter::Fail(std::string text) {
    m_strLastError = std::move(text);
    return false;
}

bool CBuildTimeImageConverter::Fail(const char* step, int code) {
    // The number for those who know the codes, the reason for everyone else.
    std::string text = std::string(step) + ". Code " + std::to_string(unsigned(code));
    const std::string reason = imagekit::DescribeError(code);
    if (!reason.empty())
        text += ": " + reason + ".";
    return Fail(std::move(text));
}

bool CBuildTimeImageConverter::Convert(const std::string& source, std::string& converted, int kind, int maxWidth,
                                       int maxHeight) {
    // Emptied first, so a failure leaves no path behind; source must therefore not be the same
    // string object as converted.
    converted.clear();
    // Assumed until the image has loaded, so an empty path counts as unreadable too.
    m_bSourceUnreadable = true;
    if (source.empty())
        return Fail("Source path is empty.");
    std::string reason;
    // Only a test that gives a clear reason early; the descriptor is closed before LoadFile opens
    // the picture by its path.
    if (const FdCloser file(OpenRegularFileForReading(source, reason)); file.fd < 0)
        return Fail(errno == ENOENT ? std::string("File not found.") : reason + ".");
    const std::string sourcePath = ResolveCase(source);

    CISImageEx image;
    if (int rc = image.LoadFile(sourcePath, true, IS_TYPE_NONE, 0))
        return Fail("Failed to load image", rc);
    m_bSourceUnreadable = false;

    std::string folder = m_strOutputFolder;
    // Without its folder the converted file goes to this run's own folder in the temporary
    // folder, where no file of that name can be one another user planted.
    if (folder.empty() || !FolderExists(folder))
        folder = GetRunFolder(GetTempPath(), "vrk-images");
    if (folder.empty())
        return Fail("Could not make a folder for the converted image in " + WithoutTrailingSeparators(GetTempPath()) +
                    ": " + PrivateFolderError(GetTempPath(), errno) + ".");
    folder = WithoutTrailingSeparators(folder);

    const bool jpeg = image.m_fileType == IS_TYPE_JPG || image.m_fileType == IS_TYPE_JPG_GREY;
    const bool keepAlpha = image.GetBitsPerPixel() == 32 && kind == IMAGE_KIND_SLIDESHOW;
    bool changed = false;
    // A JPEG loaded at 8 bits is widened here too, which marks it changed and so has it saved anew
    // instead of copied.
    if (image.GetBitsPerPixel() != 24 && !keepAlpha) {
        if (int rc = image.ConvertTo24Bit())
            return Fail("Failed to convert image", rc);
        changed = true;
    }

    const int width = int(image.GetWidth()), height = int(image.GetHeight());
    // Relies on the numeric order of the kinds: one added between these two would be cropped as
    // well.
    const bool croppable = kind >= IMAGE_KIND_TOP_BANNER && kind <= IMAGE_KIND_BODY_FILL;
    if (croppable && (width > maxWidth || height > maxHeight)) {
        // Cuts and never scales. A top banner of 2000 x 90 within 1920 x 1080 keeps 1920 x 90,
        // from left 80 to right 2000; another kind keeps 0 to 1920.
        const int keptWidth = std::min(width, maxWidth), keptHeight = std::min(height, maxHeight);
        ISRect rect;
        // A top banner is anchored at its right edge; the others at the top-left corner.
        rect.left = kind == IMAGE_KIND_TOP_BANNER ? width - keptWidth : 0;
        rect.right = rect.left + keptWidth;
        rect.bottom = keptHeight;
        if (int rc = image.Crop(rect))
            return Fail("Failed to crop image", rc);
        changed = true;
    }

    const char* extension = jpeg ? "JPG" : keepAlpha ? "PNG" : "BMP";
    const int type = jpeg ? IS_TYPE_JPG : keepAlpha ? IS_TYPE_PNG_ALPHA : IS_TYPE_BMP;
    std::string target;
    // The extension is part of the test: with QNIMG1.BMP present the next BMP is QNIMG2.BMP, while
    // a JPEG may still take QNIMG1.JPG.
    for (int n = 1;; ++n) {
        target = folder + "/QNIMG" + std::to_string(n) + "." + extension;
        if (!PathExists(target))
            break;
    }

    // An untouched JPEG is copied byte for byte, as encoding it again would lose quality.
    if (jpeg && !changed) {
        if (const int error = CopyFileReplacing(sourcePath, target))
            return Fail("Failed to copy image: " + std::string(std::strerror(error)));
    } else if (int rc = image.SaveFile(target, type)) {
        return Fail("Failed to save image", rc);
    }
    converted = target;
    return true;
}
