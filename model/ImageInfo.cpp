/*
 * Keeps the image records of a build, one for each pair of source path and kind. AddImage looks a
 * pair up with Find before appending, so repeated requests share one record.
 */
#include "model/ImageInfo.h"

#include "platform/PathSeparators.h"
#include "platform/TextCase.h"

VRK_IMPLEMENT_SERIAL(CImageInfo, 0)

void CImageInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_strSourcePath << m_strConvertedPath << m_nKind;
    else
        ar >> m_strSourcePath >> m_strConvertedPath >> m_nKind;
}

std::string CImageInfo::GetConvertedFileName() const {
    // Here i is one past the character tested: in "C:\img\top.bmp" the last separator is at 6, so
    // i is 7 and "top.bmp" is returned.
    for (size_t i = m_strConvertedPath.size(); i > 0; --i)
        if (IsPathSeparator(m_strConvertedPath[i - 1]))
            return m_strConvertedPath.substr(i);
    return m_strConvertedPath;
}

CImageInfo* CImageInfoList::AddImage(const std::string& path, int32_t kind) {
    if (path.empty())
        return nullptr;
    if (CImageInfo* existing = Find(path, kind))
        return existing;
    return AddTail(new CImageInfo(path, kind));
}

CImageInfo* CImageInfoList::Find(const std::string& path, int32_t kind) const {
    for (const auto& image : *this)
        if (image->m_nKind == kind && AsciiEqualNoCase(image->m_strSourcePath, path))
            return image.get();
    return nullptr;
}
