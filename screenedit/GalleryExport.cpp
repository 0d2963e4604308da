/*
 * Validates a gallery screen name, works out the screen's folder and visibility mask, and writes a
 * project screen there as a .dat file plus one message file per language. AddScreenToGallery uses
 * the name unchecked for the folder and the files, so CheckGalleryName has to accept it first. The
 * export also changes the live screen: its template name, and in some cases its name or its
 * progress mode.
 */
#include "screenedit/GalleryExport.h"

#include "common/DirectoryManager.h"
#include "common/QNXMLDocument.h"
#include "model/base/VRKLanguageFile.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"
#include "screenedit/ScreenGallery.h"
#include "screens/VRKProgressScreenBase.h"

namespace {

constexpr int kSharedScreens = 4;
constexpr const char* kForbidden = "\\/:*?\"<>|";

} // namespace

bool CheckGalleryName(const std::string& name, std::string& notice) {
    notice.clear();
    if (name.empty())
        notice = "Enter a screen name.";
    else if (name.find_first_of(kForbidden) != std::string::npos || name == "." || name == "..")
        notice = std::string("Screen name cannot contain characters: ") + kForbidden;
    return notice.empty();
}

std::string GetGalleryScreenFolder(const std::string& name) {
    return WithoutTrailingSeparators(GetProgramFolder(kSharedScreens)) + "/" + name;
}

int GetGalleryMask(bool beforeInstalling, bool afterInstalling, bool beforeUninstalling, bool afterUninstalling,
                   bool whileInstalling, bool whileUninstalling) {
    const int mask = (beforeInstalling ? kGalleryBeforeInstalling : 0) | (afterInstalling ? kGalleryAfterInstalling : 0) |
                     (beforeUninstalling ? kGalleryBeforeUninstalling : 0) |
                     (afterUninstalling ? kGalleryAfterUninstalling : 0) |
                     (whileInstalling ? kGalleryWhileInstalling : 0) |
                     (whileUninstalling ? kGalleryWhileUninstalling : 0);
    // No list ticked gives a mask of 0, which is replaced here so that the screen is still offered
    // somewhere.
    return mask ? mask : kGalleryBeforeAndAfter;
}

bool AddScreenToGallery(CVRKScreenBase& screen, const std::string& name, const std::string& description, int mask,
                        bool whilePage) {
    // A Progress Bars screen offered only while installing or uninstalling becomes one.
    constexpr int kWhileLists = kGalleryWhileInstalling | kGalleryWhileUninstalling;
    // True when at least one while list is ticked and nothing else: both while lists together
    // qualify, while installing plus before installing does not.
    if (screen.GetType() == SCREEN_TYPE_PROGRESSBARS && (mask & kWhileLists) && !(mask & ~kWhileLists))
        if (auto* progress = dynamic_cast<CVRKProgressScreenBase*>(&screen))
            progress->SetWhileInstallingMode(1);
    const std::string folder = GetGalleryScreenFolder(name);
    // Failing here leaves the screen's names and texts untouched, since they change only further
    // down.
    if (!CreateFolderPath(folder)) {
        ShowMessage("Failed to create folder: " + folder, "Error", MB_OK | MB_ICONERROR);
        return false;
    }
    const std::string file = folder + "/" + name + ".dat";
    CQNXMLDocument doc;
    doc.AddElement("VRK7ScreenData");
    doc.AddChildElement("Name", name.c_str());
    doc.AddChildElement("Description", description.c_str());
    doc.AddChildElement("GalleryVisiblity", mask);
    // The names must be set before WriteXML so that the saved data carries them.
    screen.SetTemplateName(name);
    if (whilePage)
        screen.SetName(name);
    screen.WriteXML(CXMLOutput(doc), 0);
    bool ok = doc.SaveFile(file);
    if (!ok) {
        ShowMessage("Failed to create file: " + file, "Error", MB_OK | MB_ICONERROR);
    } else {
        // Reached only once the .dat file is saved. A language file that fails is reported but
        // does not change the result, which speaks for the .dat file alone. The missing texts are
        // restored after this loop, so the message files hold the reduced tables.
        for (const auto& table : screen.GetLanguages()) {
            const std::string path = folder + "/" + table->m_language.m_strName + ".xml";
            CQNXMLDocument messages;
            if (table->WriteXML(messages, true) && !messages.SaveFile(path))
                ShowMessage("Failed to save language file: " + path, "Error", MB_OK | MB_ICONERROR);
        }
    }
    // Writing the screen dropped the texts of unused slots; the screen keeps its full set.
    screen.AddMissingTypeMessages();
    return ok;
}
