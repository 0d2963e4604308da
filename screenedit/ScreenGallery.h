// The screen gallery: ready-made screens, each a folder holding "<name>.dat" (root
// VRK7ScreenData: Name, Description, GalleryVisiblity and the Screen without its texts) and one
// message file per language. Screens come from the program's Screens folder and from the
// shared one that Add to Gallery writes into.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CDesignDoc;
class CVRKScreenBase;

// The lists a gallery screen is offered for, one bit each.
enum EGalleryList : int {
    kGalleryBeforeInstalling = 1,
    kGalleryAfterInstalling = 2,
    kGalleryBeforeUninstalling = 4,
    kGalleryAfterUninstalling = 8,
    kGalleryWhileInstalling = 16,
    kGalleryWhileUninstalling = 32,
};
// What a screen added with no list chosen is offered for: the four before and after lists.
constexpr int kGalleryBeforeAndAfter = 15;

inline bool IsOfferedInGallery(int mask, int filter) { return (mask & filter) != 0; }

// One gallery screen offered in the dialog.
class CScreenGalleryData {
public:
    CScreenGalleryData() = default;
    ~CScreenGalleryData();

    std::string m_strName;
    std::string m_strDescription;
    std::string m_strPath;
    // The screen as read from the file, with the project theme applied: for its thumbnail.
    std::unique_ptr<CVRKScreenBase> m_pScreen;
};

// The gallery screens below the program's and the shared Screens folder (subfolders
// included) that FILTER offers, in the order found. A file without a name, without
// GalleryVisiblity, that does not load or whose screen cannot be read is left out silently.
std::vector<std::unique_ptr<CScreenGalleryData>> LoadScreenGallery(CDesignDoc& document, int filter,
                                                                   bool whileInstalling);
