// The images a setup shows (banners, body images, background windows, slide shows), each with
// the kind of use that decides how it is converted, and the converted file the setup carries.
#pragma once

#include "platform/Archive.h"
#include "platform/ObjectList.h"

#include <cstdint>
#include <string>

// How an image is used; the kind decides its conversion and crop.
enum EImageKind : int32_t {
    IMAGE_KIND_TOP_BANNER = 1,
    IMAGE_KIND_SIDE_BANNER = 2,
    IMAGE_KIND_BODY = 3,
    IMAGE_KIND_BODY_FILL = 4,
    IMAGE_KIND_BACKGROUND = 5,
    IMAGE_KIND_SLIDESHOW = 6,
};

class CImageInfo : public CObject {
    VRK_DECLARE_SERIAL(CImageInfo)
public:
    CImageInfo() = default;
    CImageInfo(const std::string& sourcePath, int32_t kind) : m_strSourcePath(sourcePath), m_nKind(kind) {}

    // The source path, the converted path and the kind.
    void Serialize(CArchive& ar) override;
    // The converted path after its last backslash (or slash); the whole path without one.
    std::string GetConvertedFileName() const;

    std::string m_strSourcePath;
    std::string m_strConvertedPath;
    int32_t m_nKind = 0;
};

// The image records of a build; each source path is kept once per kind.
class CImageInfoList : public CObjectList<CImageInfo> {
public:
    // Appends a record unless the path is empty or the same path (any letter case) is listed
    // with the same kind; the record of the path and kind, or null for an empty path.
    CImageInfo* AddImage(const std::string& path, int32_t kind);
    CImageInfo* Find(const std::string& path, int32_t kind) const;
};
