/*
 * Exports one language's message table of a package to an XML file and imports such a file again,
 * and keeps the folder used for it in the application profile. Import goes through its checks in
 * order (readable XML, root element, package ID, message table, language in the project) and
 * changes the package after the last of them, so a refused file leaves the texts as they were.
 * Matching is by message ID, and just the text is taken over.
 */
#include "settings/resources/PackageStrings.h"

#include "common/DirectoryManager.h"
#include "common/QNXMLDocument.h"
#include "model/VRKPackage.h"
#include "platform/AppProfile.h"
#include "platform/Prompt.h"


namespace {

constexpr const char* kRoot = "ExportedPackageData";
constexpr const char* kSection = "Preferences";
constexpr const char* kLastFolder = "LastExportedPackagesFolder";

// Accepts both kinds of separator and gives npos when the path has neither.
size_t LastSeparator(const std::string& path) {
    return path.find_last_of("/\\");
}

} // namespace

std::string PackageStringsFileName(const CVRKPackage& package, const CVRKLanguageFile& table) {
    return package.m_strID + "_" + table.m_language.m_strName + ".xml";
}

std::string PackageStringsFolder(const std::string& projectsFolder) {
    std::string base = projectsFolder;
    // Trailing separators are removed so that the default is joined with a single one:
    // "/work/projects//" becomes "/work/projects/Exported Package Strings".
    while (!base.empty() && (base.back() == '/' || base.back() == '\\'))
        base.pop_back();
    const std::string folder = GetProfileString(kSection, kLastFolder, base + "/Exported Package Strings");
    // Done on each call, so a remembered folder that has been deleted since is asked for again
    // too.
    CreateFolderPath(folder);
    return folder;
}

void RememberPackageStringsFolder(const std::string& chosenPath) {
    const size_t slash = LastSeparator(chosenPath);
    WriteProfileString(kSection, kLastFolder, slash == std::string::npos ? std::string() : chosenPath.substr(0, slash));
}

bool ExportPackageStrings(const CVRKPackage& package, const CVRKLanguageFile& table, const std::string& path) {
    CQNXMLDocument doc;
    doc.AddElement(kRoot);
    CXMLOutput out(doc);
    out.AddChild("PackageID", package.m_strID);
    // A result of 0 means the table could not be written; SaveFile is then not called and the
    // target is not touched.
    const bool written = table.WriteXML(out) != 0;
    // The document class saves through a temporary file: the old file stays when this fails.
    if (!written || !doc.SaveFile(path)) {
        ShowMessage("Failed to save file: " + path, "Error", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    ShowMessage("Messages exported successfully.", "Status", MB_OK | MB_ICONINFORMATION);
    return true;
}

bool ImportPackageStrings(CVRKPackage& package, const std::string& path) {
    CQNXMLDocument doc;
    if (!doc.LoadFile(path) || !doc.IsWellFormed() || !doc.FindElement())
        return false;
    if (doc.GetTagName() != kRoot) {
        ShowMessage("Failed to load language file: " + path, "Error", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // A file with no PackageID, or an empty one, is accepted without a question; just a different
    // ID asks, and an answer other than Yes ends the import.
    if (doc.FindChildElement("PackageID")) {
        const std::string id = doc.GetChildElementText();
        if (!id.empty() && id != package.m_strID &&
            ShowMessage("The strings that you are importing were originally exported from a different screen "
                        "package ID.  Are you sure that you want to import these strings?",
                        "Wrong Package ID", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    // The search for PackageID may have moved the child position; starting over lets the message
    // table be found wherever it stands under the root.
    doc.ResetChildPosition();
    // Read into a table of its own first, so that a file that fails halfway does not leave the
    // package partly changed.
    CVRKLanguageFile imported;
    if (!doc.FindChildElement("VRK70Messages") || !imported.ReadXML(doc)) {
        ShowMessage("Invalid language file: " + path, "Error", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The language is matched by its primary and secondary numbers; the name from the file serves
    // the error message alone.
    CVRKLanguageFile* table =
        package.GetLanguageManager().FindLanguage(imported.m_language.m_nPrimary, imported.m_language.m_secondary);
    if (!table) {
        ShowMessage("Cannot import messages. Your project does not include support for: " +
                        imported.m_language.m_strName,
                    "Error", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // If the file has messages A and B and the table has B and C, B gets the new text, A is
    // dropped and C keeps its own.
    for (const auto& message : imported.m_messages)
        for (const auto& own : table->m_messages)
            if (own->m_strID == message->m_strID) {
                own->m_strText = message->m_strText;
                break;
            }
    ShowMessage("Messages imported successfully.", "Status", MB_OK | MB_ICONINFORMATION);
    return true;
}
