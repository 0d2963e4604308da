/*
 * Keeps a file path together with a readable text of its size, and finds the image files for
 * slides. The constructor and SetPath both refresh the size text, which is a snapshot: a file that
 * changes later keeps its old text until SetPath or UpdateSizeText runs. SlideImagePatterns is the
 * single list behind both IsSlideImageFile and CollectFolderImages.
 */
#include "screenedit/PathAndSize.h"

#include "common/FileInfo.h"
#include "common/FileInfoArray.h"
#include "platform/NumberText.h"
#include "platform/TextCase.h"

CPathAndSize::CPathAndSize(const std::string& path) : m_strPath(path) { UpdateSizeText(); }

const CRuntimeClass* CPathAndSize::GetRuntimeClass() const {
    static const CRuntimeClass runtimeClass{"CPathAndSize", 0, nullptr};
    return &runtimeClass;
}

void CPathAndSize::SetPath(const std::string& path) {
    m_strPath = path;
    UpdateSizeText();
}

void CPathAndSize::UpdateSizeText() {
    CFileStatus status;
    // A file whose status cannot be read is shown as "0 bytes", just like an empty one.
    m_strSizeText = SizeText(GetFileStatus(m_strPath, status) ? status.m_size : 0);
}

std::string CPathAndSize::SizeText(uint64_t size) {
    if (size > 0xFFFFFFFFull || size >= 1048576)
        return RealToText(double(size) / 1048576.0, 2) + " MB";
    if (size >= 1024)
        return RealToText(double(size) / 1024.0, 0) + " KB";
    return FormatThousands(size) + " bytes";
}

std::string FormatThousands(uint64_t number) {
    const std::string digits = std::to_string(number);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: 1234567 gets one before the 2
        // and the 5, giving "1,234,567". The test for i > 0 keeps "123" from becoming ",123".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

const std::vector<std::string>& SlideImagePatterns() {
    static const std::vector<std::string> patterns = {"*.bmp", "*.jpg", "*.pcx", "*.png", "*.tga",
                                                      "*.tif", "*.tiff", "*.gif", "*.jpe", "*.jpeg"};
    return patterns;
}

bool IsSlideImageFile(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of("/\\");
    // A dot before the last separator belongs to a folder, as in "a.png/readme", and is no
    // extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    const std::string pattern = "*" + AsciiLowerCase(path.substr(dot));
    for (const std::string& known : SlideImagePatterns())
        if (pattern == known)
            return true;
    return false;
}

void CollectFolderImages(std::vector<std::string>& paths, const std::string& folder, bool recurse) {
    // Paths are appended to what the caller already has, grouped by pattern and not sorted by
    // name.
    for (const std::string& pattern : SlideImagePatterns()) {
        CFileInfoArray found;
        found.AddFolder(folder, pattern, recurse, CFileInfoArray::noSort, false);
        for (const CFileInfo& file : found)
            paths.push_back(file.GetFilePath());
    }
}
