// Turns a screen style's image into the picture the preview shows: read, cropped to the screen
// the way the setup crops it, and written as a bitmap into the preview image folder, a folder of
// this run's own in the temporary folder.
#pragma once

#include <string>

// What an image is used for; decides the crop.
enum EStyleImageKind : int {
    STYLE_IMAGE_TOP_BANNER = 1, // keeps the right-hand part
    STYLE_IMAGE_SIDE_BANNER = 2, // keeps the top-left part
    STYLE_IMAGE_BODY = 3,        // keeps the top-left part
    STYLE_IMAGE_BODY_FILL = 4,   // keeps the top-left part
};

class CPreviewImageConverter {
public:
    explicit CPreviewImageConverter(std::string outputFolder) : m_strOutputFolder(std::move(outputFolder)) {}

    // Writes the converted picture of SOURCE, at most MAXWIDTH x MAXHEIGHT (0: no limit), to a
    // file of the output folder named after the kind; false with GetLastError on failure.
    bool Convert(const std::string& source, std::string& converted, int kind, int maxWidth, int maxHeight);
    const std::string& GetLastError() const { return m_strLastError; }

private:
    std::string m_strOutputFolder;
    std::string m_strLastError;
};

// This run's preview image folder in TEMPFOLDER: "<TEMPFOLDER>/vrkscrn_preview_data_<n>", made by
// the run itself with mode 0700 (GetRunFolder), never a folder or link that stood there before.
// Empty when none can be made.
std::string GetPreviewImageFolder(const std::string& tempFolder);
// Removes every preview image folder this run made, with the pictures in it (the main window
// does when it closes).
void RemovePreviewImageFolders();
