// The small questions that views and pages ask the document about its files, folders and
// variables, and the build-configuration edits across every item that names configurations.
#include "model/document/DesignDoc.h"

#include "common/DirectoryManager.h"
#include "common/QNXMLDocument.h"
#include "common/VersionResource.h"
#include "files/AddFilesToProjectManager.h"
#include "files/VRKFilesFilter.h"
#include "model/InstalledFilePath.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// The folder variables offered as destinations, after the folders the files already use.
const char* const kFolderVariables[] = {
    "%AppFolder%",          "%ApplicationDataFolder%", "%ApplicationDataFolderCommon%", "%AppShortcutFolderName%",
    "%AppDrive%",           "%CommonDocumentsFolder%", "%CommonFilesFolder%",           "%CompanyName%",
    "%Copyright%",          "%DAOPath%",               "%DesktopFolder%",               "%DesktopFolderCommon%",
    "%FontsFolder%",        "%MyDocumentsFolder%",     "%MyMusicFolder%",               "%MyMusicFolderCommon%",
    "%MyPicturesFolder%",   "%MyPicturesFolderCommon%", "%MyVideosFolder%",             "%MyVideosFolderCommon%",
    "%SourceFolder%",       "%SourceDrive%",           "%SourceFilename%",              "%StartFolder%",
    "%StartFolderCommon%",  "%StartProgramsFolder%",   "%StartProgramsFolderCommon%",   "%StartupFolder%",
    "%StartupFolderCommon%", "%SystemFolder%",         "%SystemDrive%",                 "%TempFolder%",
    "%TempLaunchFolder%",   "%WindowsFolder%",
};

// Compares byte for byte, so texts that differ only in letter case both stay. Entries the caller
// already had in the list count as present too, and the first occurrence fixes the order.
void AppendIfMissing(std::vector<std::string>& list, const std::string& text) {
    if (std::find(list.begin(), list.end(), text) == list.end())
        list.push_back(text);
}

// Takes a range of pointers to file lists, so the lists themselves are not copied. Callers gather
// their results through lambdas that capture by reference, because the visitor is passed by value.
// Each entry is dereferenced unchecked, so a list must not hold null.
template <typename Lists, typename Visit>
void ForEachFile(Lists lists, Visit visit) {
    for (auto* list : lists)
        for (const auto& entry : *list)
            visit(*entry);
}

// Rewrites the part of PATH that is FOLDER with VARIABLE; the caller knows it lies below.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Blank text has to leave here: substr with npos as its start would throw.
    if (first == std::string::npos)
        return std::string();
    // For "  ab " the first kept index is 2 and the last is 3, so the length is 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

// Gives the extension without its dot: "Setup.EXE" becomes "exe", while "readme" and "readme."
// both give an empty string. It expects a bare file name, because a dot in a folder name would
// count as well.
std::string GetFileExtensionLower(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? std::string() : AsciiLowerCase(fileName.substr(dot + 1));
}

void SplitString(const std::string& text, char delimiter, std::vector<std::string>& list) {
    // The list is emptied before the text is read, so the text must not be a reference to one of
    // the list's own elements.
    list.clear();
    std::string part;
    for (char c : text) {
        if (c == delimiter) {
            list.push_back(Trimmed(part));
            part.clear();
        } else {
            part += c;
        }
    }
    // The part after the last delimiter has none behind it to store it, so it is added here. A
    // trailing delimiter therefore yields an empty last part ("a;" gives "a" and ""), while empty
    // text yields no parts at all.
    if (!text.empty())
        list.push_back(part);
}

// Finds a display name for a file: the product name of its version resource, else the file
// description, else a name taken from the path. Only the first translation of the resource is
// asked.
std::string GetFileVersionStrings(const std::string& path) {
    std::string name;
    std::vector<uint8_t> block;
    if (GetFileVersionInfo(path, block)) {
        const auto translations = VerQueryTranslations(block);
        if (!translations.empty()) {
            // The string table is named by two four-digit hex numbers, so 0x0409 and 0x04b0 give
            // "\StringFileInfo\040904b0\". That is 25 characters and the terminator, well within
            // the buffer.
            char prefix[40];
            std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%04x%04x\\", translations[0].first,
                          translations[0].second);
            if (!VerQueryString(block, std::string(prefix) + "ProductName", name) || name.empty())
                VerQueryString(block, std::string(prefix) + "FileDescription", name);
        }
    }
    // Reached with an empty name when there is no version block, no translation or no usable
    // string. "C:\Tools\setup.exe" then gives "setup"; either separator is accepted.
    if (name.empty()) {
        const size_t slash = path.find_last_of("/\\");
        if (slash == std::string::npos) {
            name = path;
        } else {
            name = path.substr(slash + 1);
            const size_t dot = name.rfind('.');
            if (dot != std::string::npos)
                name.erase(dot);
        }
    }
    if (name.size() > 260)
        name.resize(260);
    return name;
}

// Adds up both lists in one pass. A folder reference counts only as a reference, so its Size stays
// out of the total.
void CDesignDoc::GetFileStatistics(double& files, double& folderReferences, double& totalSize) const {
    files = folderReferences = totalSize = 0;
    ForEachFile(std::array{&m_ArchiveFiles, &m_ExternalFiles}, [&](const CSetupFileData& entry) {
        if (entry.FldRef) {
            ++folderReferences;
        } else {
            ++files;
            totalSize += double(entry.Size);
        }
    });
}

// Unlike GetFileStatistics, this adds the Size of every entry, folder references included, and
// keeps the sum as an integer.
uint64_t CDesignDoc::GetTotalFileSize() const {
    uint64_t total = 0;
    ForEachFile(std::array{&m_ArchiveFiles, &m_ExternalFiles}, [&](const CSetupFileData& entry) { total += entry.Size; });
    return total;
}

// 1 selects the external files' folder; any other value falls back to the archive's.
std::string CDesignDoc::GetBaseFolder(int which) const {
    return which == 1 ? m_ProjectData.BaseFolderExternal : m_ProjectData.BaseFolderArchive;
}

// Appends to whatever the caller's list holds and does not clear it. Folders in use are compared
// before being added; the fixed variables follow as one block.
void CDesignDoc::GetDestinationFolders(std::vector<std::string>& list) const {
    ForEachFile(std::array{&m_ArchiveFiles, &m_ExternalFiles},
                [&](const CSetupFileData& entry) { AppendIfMissing(list, entry.Dest); });
    list.insert(list.end(), std::begin(kFolderVariables), std::end(kFolderVariables));
}

void CDesignDoc::GetFileDescriptions(std::vector<std::string>& list) const {
    ForEachFile(std::array{&m_ArchiveFiles, &m_ExternalFiles},
                [&](const CSetupFileData& entry) { AppendIfMissing(list, entry.Desc); });
}

void CDesignDoc::GetInstalledFilePaths(std::vector<std::string>& list, bool archive) const {
    for (const auto& entry : archive ? m_ArchiveFiles : m_ExternalFiles)
        AppendIfMissing(list, InstalledFilePath(*entry));
}

// An entry passes when the current filter name matches no filter or filtering is switched off;
// otherwise the filter decides, and is told whether the file is missing.
bool CDesignDoc::PassesFileFilter(const CSetupFileData& entry) const {
    const CVRKFilesFilter* filter = m_Filters.FindFilter(m_strCurrentFilter);
    return !filter || !m_nFilterOn || filter->Matches(entry, entry.Missing != 0);
}

bool CDesignDoc::IsInWindowsOrSystemFolder(const std::string& path) const {
    // The leading :: is required: inside the class the plain name finds this member, which hides
    // the free function that takes the two folders.
    return ::IsInWindowsOrSystemFolder(path, m_strWindowsFolder, m_strSystemFolder);
}

std::string CDesignDoc::MapToFolderConstant(const std::string& path) const {
    return ::MapToFolderConstant(path, m_strWindowsFolder, m_strSystemFolder);
}

bool CDesignDoc::ShouldCreateShortcut(const std::string& extension) const {
    // A file without an extension never matches, not even the empty part of a list with a
    // stray ";".
    if (extension.empty())
        return false;
    // The preference is split again on each call, so a changed setting applies at once.
    std::vector<std::string> parts;
    SplitString(m_Preferences.CreateSCExtensions, ';', parts);
    return std::any_of(parts.begin(), parts.end(),
                       [&](const std::string& part) { return AsciiEqualNoCase(part, extension); });
}

// Returns 0 for an acceptable path, else a code with its text in message: 1 empty, 2 too short, 3
// malformed, 5 invalid characters, 4 not found. The first failing test wins, so a path with a
// wildcard gives 5 without the disk being asked.
int CDesignDoc::ValidateFilePath(const std::string& path, bool allowConstants, bool mustExist, bool allowVariables,
                                 bool checkForm, std::string& message) const {
    message.clear();
    if (path.empty()) {
        message = "The filename is empty.";
        return 1;
    }
    if (path.size() == 1) {
        message = "The filename must be at least two characters.";
        return 2;
    }
    const auto namesAnyOf = [&path](const CSessionVariableManager& list) {
        const auto& variables = list.GetVariables();
        return std::any_of(variables.begin(), variables.end(), [&path](const auto& variable) {
            // An empty name must be skipped, since find reports it in every path and any path
            // would then be accepted.
            return !variable->m_strName.empty() && path.find(variable->m_strName) != std::string::npos;
        });
    };
    // A path that names a known variable is accepted here, before the form, character and
    // existence tests, because its real text is not known yet. The name may stand anywhere in the
    // path, in its exact letter case.
    if ((allowConstants && namesAnyOf(m_BuiltInConstants)) || (allowVariables && namesAnyOf(m_SessionVarMgr)))
        return 0;
    if (checkForm) {
        // A full path of the Windows target ("C:\...", "\\server\...") or of this machine ("/..."
        // in either separator).
        const bool rooted = IsPathSeparator(path[0]) || path[1] == ':';
        if (!rooted) {
            message = allowVariables && path[0] == '%'
                          ? "The path is malformed.\r\nIt appears to contain an unknown session variable."
                          : "The path is malformed.";
            return 3;
        }
        // The path must lead to a file: "C:" and "C:name" have no separator and "C:\Data\" ends in
        // one, so all three are refused.
        if (path.find_first_of("\\/") == std::string::npos || IsPathSeparator(path.back())) {
            message = "The path is malformed.";
            return 3;
        }
    }
    if (path.find_first_of("*?\"<>|") != std::string::npos) {
        message = "The filename contains invalid characters.";
        return 5;
    }
    if (mustExist && !PathExists(path)) {
        message = "The file does not exist.";
        return 4;
    }
    return 0;
}

void CDesignDoc::GetSessionVariableNames(std::vector<std::string>& list) const {
    for (const auto& variable : m_SessionVarMgr.GetVariables())
        list.push_back(variable->m_strName);
}

void CDesignDoc::GetBuiltInConstantNames(std::vector<std::string>& list) const {
    for (const auto& constant : m_BuiltInConstants.GetVariables())
        list.push_back(constant->m_strName);
}

void CDesignDoc::GetAllVariableNames(std::vector<std::string>& list) const {
    GetSessionVariableNames(list);
    GetBuiltInConstantNames(list);
}

// Appends the names from the program's XML file, which are kept in a member after the first
// successful read. Later changes to the file are then not seen, but as long as no name was found
// each call tries the file again.
void CDesignDoc::GetGlobalVariables(std::vector<std::string>& list) {
    if (m_GlobalVariableNames.empty()) {
        CQNXMLDocument doc;
        if (doc.LoadFile(GetProgramFolder(12) + "/_globalvars.xml") && doc.FindElement("Globals")) {
            while (doc.FindChildElement("GlobalVar")) {
                doc.EnterElement();
                if (doc.FindChildElement("Name"))
                    m_GlobalVariableNames.push_back(doc.GetChildElementText());
                // Steps back out to the level of the GlobalVar elements, so that the loop's next
                // search goes on to the following one. It must run even when the element has no
                // Name.
                doc.LeaveElement();
            }
        }
    }
    list.insert(list.end(), m_GlobalVariableNames.begin(), m_GlobalVariableNames.end());
}
