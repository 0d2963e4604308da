/*
 * Moves the texts of one screen in one language out to an XML file and back. Export writes the
 * screen type and one message table; import checks that type, finds the screen's table for the
 * file's language and copies texts into it. The screen's texts are touched only after every check
 * has passed, so a refused or declined import leaves them as they were. The export folder is
 * remembered in the profile and offered again next time.
 */
#include "screenedit/ScreenStrings.h"

#include "common/DirectoryManager.h"
#include "common/QNXMLDocument.h"
#include "common/XMLOutput.h"
#include "model/base/VRKLanguageFile.h"
#include "platform/AppProfile.h"
#include "platform/NumberText.h"
#include "platform/Prompt.h"
#include "screens/VRKScreenBase.h"

namespace {

constexpr int kProjectsFolder = 11;
constexpr const char* kFolderKey = "LastExportedLanguageFolder";

void Fail(const std::string& text) { ShowMessage(text, "Error", MB_OK | MB_ICONEXCLAMATION); }

} // namespace

std::string GetExportFileName(const CVRKScreenBase& screen, size_t index) {
    // The cast is needed only to reach the tables, which are just read here. A screen named
    // Welcome with an English table gives Welcome_English.xml.
    auto& tables = const_cast<CVRKScreenBase&>(screen).GetLanguages();
    if (index >= tables.GetCount())
        return std::string();
    return screen.GetName() + "_" + tables[index]->m_language.m_strName + ".xml";
}

std::string GetExportFolder() {
    const std::string projects = GetProgramFolder(kProjectsFolder);
    // The default folder sits beside the projects folder, not in it: from Docs/Projects the last
    // part is cut to leave Docs. It applies only until an export has stored a folder.
    const size_t cut = projects.find_last_of("/\\");
    const std::string documents = cut == std::string::npos ? projects : projects.substr(0, cut);
    return GetProfileString("Preferences", kFolderKey, documents + "/Exported Screen Strings");
}

bool ExportScreenLanguage(CVRKScreenBase& screen, size_t index, const std::string& path, bool listPage) {
    if (index >= screen.GetLanguages().GetCount())
        return false;
    // Stored before the file is written, so the folder is remembered even when saving fails. A
    // path without a folder part leaves the stored one alone.
    if (const size_t cut = path.find_last_of("/\\"); cut != std::string::npos)
        WriteProfileString("Preferences", kFolderKey, path.substr(0, cut));
    CQNXMLDocument doc;
    doc.AddElement("ExportedScreenData");
    doc.AddChildElement("ScreenType", screen.GetType());
    if (listPage)
        screen.RemoveUnusedMessages();
    screen.GetLanguages()[index]->WriteXML(CXMLOutput(doc));
    // Runs before the save is attempted, so the screen goes through both steps whether or not the
    // file can be written.
    if (listPage)
        screen.AddMissingTypeMessages();
    // Saved beside the target and renamed over it: a failed export keeps the old file.
    if (!doc.SaveFile(path)) {
        Fail("Failed to save file: " + path);
        return false;
    }
    ShowMessage("Messages exported successfully.", "Status", MB_OK | MB_ICONINFORMATION);
    return true;
}

bool ImportScreenLanguage(CVRKScreenBase& screen, const std::string& path, bool listPage) {
    CQNXMLDocument doc;
    if (!doc.LoadFile(path))
        return false;
    if (!doc.FindElement("ExportedScreenData")) {
        Fail("Failed to load language file: " + path);
        return false;
    }
    if (doc.FindChildElement("ScreenType")) {
        const int32_t type = TextToInt32(doc.GetChildElementText());
        // A file without a type, or with type 0, is accepted without a question. Answering
        // anything but yes ends the import.
        if (type != 0 && type != screen.GetType() &&
            ShowMessage("The strings that you are importing were originally exported from a different screen type.  "
                        "Are you sure that you want to import these strings?",
                        "Wrong Screen Type", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    // The search for the messages normally goes on after ScreenType, the order in which export
    // writes them. Starting over finds them wherever they stand.
    if (listPage)
        doc.ResetChildPosition();
    CVRKLanguageFile file;
    if (!doc.FindChildElement("VRK70Messages") || !file.ReadXML(doc)) {
        Fail("Invalid language file: " + path);
        return false;
    }
    // The table is matched by the language's two ids, not by its name, which serves only for the
    // message below.
    CVRKLanguageFile* table =
        screen.GetLanguageManager().FindLanguage(file.m_language.m_nPrimary, file.m_language.m_secondary);
    if (!table) {
        Fail("Cannot import messages. Your project does not include support for: " + file.m_language.m_strName);
        return false;
    }
    // Only the text of messages the table already has is replaced. Ids unknown to the table are
    // passed over, and messages the file lacks keep their text.
    for (const auto& message : file.m_messages)
        if (CVRKMessageID* own = table->FindMessage(message->m_strID))
            own->m_strText = message->m_strText;
    ShowMessage("Messages imported successfully.", "Status", MB_OK | MB_ICONINFORMATION);
    return true;
}
