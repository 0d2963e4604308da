// One image of a slide show as its list shows it: the file's path and its size as text, and the
// image file kinds a slide show takes from dropped files and scanned folders.
#pragma once

#include "platform/Archive.h"

#include <cstdint>
#include <string>
#include <vector>

class CPathAndSize : public CObject {
public:
    explicit CPathAndSize(const std::string& path);
    // Run-time class only: the record has no archive form.
    const CRuntimeClass* GetRuntimeClass() const override;
    void SetPath(const std::string& path);
    const std::string& GetPath() const { return m_strPath; }
    const std::string& GetSizeText() const { return m_strSizeText; }
    // Reads the file's size again: "1,023 bytes", "1 KB", "1024 KB", "1.00 MB"; 0 bytes for a
    // file that cannot be read.
    void UpdateSizeText();
    static std::string SizeText(uint64_t size);

private:
    std::string m_strPath;
    std::string m_strSizeText;
};

// The number with a comma between each group of three digits, counted from the right.
std::string FormatThousands(uint64_t number);

// The patterns of the image files a slide show shows, in the order folders are scanned.
const std::vector<std::string>& SlideImagePatterns();
// Whether the file's extension (any letter case) is one of the patterns'.
bool IsSlideImageFile(const std::string& path);
// Every file of the folder (and its subfolders with RECURSE) matching a pattern, pattern by
// pattern, appended to PATHS.
void CollectFolderImages(std::vector<std::string>& paths, const std::string& folder, bool recurse);
