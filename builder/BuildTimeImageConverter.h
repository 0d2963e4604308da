// Converts one image of a build into a file the setup can show: JPEG stays JPEG, a 32-bit
// slide-show image stays a PNG with its alpha channel, everything else becomes a 24-bit BMP;
// banners and body images are cropped to the largest screen. The converted files are numbered
// "QNIMG<n>" in the output folder, from 1 upward.
#pragma once

#include <cstdint>
#include <string>

class CBuildTimeImageConverter {
public:
    // Converted files go to the folder; a missing or empty folder means a folder of this run's
    // own in the system's temporary folder (platform/PrivateFolder.h), removed at the run's end.
    explicit CBuildTimeImageConverter(const std::string& outputFolder) : m_strOutputFolder(outputFolder) {}

    // Converts the source for its kind (EImageKind) within the largest screen size; the
    // converted file's path goes to CONVERTED. False with GetLastError's text on failure.
    bool Convert(const std::string& source, std::string& converted, int kind, int maxWidth, int maxHeight);
    const std::string& GetLastError() const { return m_strLastError; }
    // Whether the last failure was in reading the source (missing, not a regular file, not a
    // picture this system reads) rather than in making or saving the converted file.
    bool SourceUnreadable() const { return m_bSourceUnreadable; }

private:
    bool Fail(std::string text);
    // "<step>. Code <n>: <the code's reason in words>."
    bool Fail(const char* step, int code);

    std::string m_strOutputFolder;
    std::string m_strLastError;
    bool m_bSourceUnreadable = false;
};
