/*
 * Collects the gallery screens that suit one list, ready to be shown with their thumbnails. Each
 * data file passes cheap checks on its root element, name and visibility mask first; only then is
 * the screen itself read through the design document and given the project theme. The program's
 * folder is searched before the shared one, and screens of the same name in both are both listed.
 */
#include "screenedit/ScreenGallery.h"

#include "common/DirectoryManager.h"
#include "common/FileInfoArray.h"
#include "common/QNXMLDocument.h"
#include "model/document/DesignDoc.h"
#include "platform/NumberText.h"

namespace {

constexpr int kProgramScreens = 3;
constexpr int kSharedScreens = 4;

// The text of the root's child, or empty.
std::string ChildText(CQNXMLDocument& doc, const char* name, bool* found = nullptr) {
    // Searching from the first child again lets the callers ask for the elements in an order other
    // than the file's.
    doc.ResetChildPosition();
    const bool has = doc.FindChildElement(name);
    if (found)
        *found = has;
    return has ? doc.GetChildElementText() : std::string();
}

} // namespace

// Defined here because the header only forward-declares CVRKScreenBase, and unique_ptr needs the
// complete type to delete it.
CScreenGalleryData::~CScreenGalleryData() = default;

std::vector<std::unique_ptr<CScreenGalleryData>> LoadScreenGallery(CDesignDoc& document, int filter,
                                                                   bool whileInstalling) {
    std::vector<std::unique_ptr<CScreenGalleryData>> entries;
    for (int folderId : {kProgramScreens, kSharedScreens}) {
        const std::string folder = GetProgramFolder(folderId);
        if (folder.empty())
            continue;
        CFileInfoArray files;
        files.m_noPump = true;
        files.AddFolder(folder, "*.dat", true, CFileInfoArray::appendAtEnd, false);
        for (const CFileInfo& file : files) {
            CQNXMLDocument doc;
            if (!doc.LoadFile(file.GetFilePath()) || !doc.FindElement("VRK7ScreenData"))
                continue;
            auto entry = std::make_unique<CScreenGalleryData>();
            entry->m_strPath = file.GetFilePath();
            entry->m_strName = ChildText(doc, "Name");
            entry->m_strDescription = ChildText(doc, "Description");
            bool hasMask = false;
            const std::string mask = ChildText(doc, "GalleryVisiblity", &hasMask);
            // A mask of 15 passes a filter of 2 but not one of 16, since a single shared bit is
            // enough.
            if (entry->m_strName.empty() || !hasMask || !IsOfferedInGallery(TextToInt32(mask), filter))
                continue;
            CObjectList<CVRKScreenBase> read;
            if (!document.LoadScreenDataFile(&read, entry->m_strPath, whileInstalling))
                continue;
            // The entry takes the screen over from the local list, which ends with this pass of
            // the loop.
            entry->m_pScreen.reset(read.Detach(0));
            if (const CVRKThemeData* theme = document.m_Themes.FindTheme(document.m_ProjectData.ProjectTheme))
                document.m_Themes.ApplyThemeToScreen(entry->m_pScreen.get(), theme);
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}
