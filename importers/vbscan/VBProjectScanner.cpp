/*
 * Finds the files a Visual Basic program needs and adds them to the target's archive list. Scan
 * seeds a work queue from the project's Reference and Object lines through the registry, puts the
 * runtime list's section in front and then takes entries off until none is left. Handling an entry
 * can bring in another dependency file and queue the files that entry uses, so the queue grows
 * while it is drained. The dependency files share one search list, in which the first file with a
 * section for a name decides. Files absent from disk are collected on the way and settled at the
 * end.
 */
#include "importers/vbscan/VBProjectScanner.h"

#include "common/DirectoryManager.h"
#include "common/PathFunctions.h"
#include "common/RegistryDiskFunctions.h"
#include "importers/vbscan/VBScanTarget.h"
#include "model/SetupFileData.h"
#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"
#include "platform/PrivateProfile.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"

#include <algorithm>

namespace {

constexpr int kCsidlWindows = 36;
constexpr int kCsidlSystem = 37;
// This is both a queue entry and a section name. It holds no separator, so FileNameOf gives it
// back whole and HandleEntry can look it up like a file.
constexpr const char* kRuntimeSection = "VB Runtime";

// Both separators count, because folders of this machine may use "/" while the scan joins names
// with "\": "/win/sys\A.OCX" gives "A.OCX".
std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Without the end character the rest of the text is taken. "from" must not lie beyond the end of
// the text, or substr throws; the callers check this.
std::string Between(const std::string& text, size_t from, char end) {
    const size_t stop = text.find(end, from);
    return text.substr(from, stop == std::string::npos ? std::string::npos : stop - from);
}

// The texts of one line that names a type library or a control.
struct CReferenceLine {
    std::string guid, version, locale, rest;
};

bool Contains(const std::vector<std::string>& list, const std::string& text, bool ignoreCase) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& item) {
        return ignoreCase ? AsciiEqualNoCase(item, text) : item == text;
    });
}

// The buffer is cut to the reported length, so no padding NULs remain to spoil comparisons.
// Callers pass "None" as default to tell a missing key from an empty value.
std::string IniValue(const std::string& ini, const std::string& section, const std::string& key, const char* def,
                     uint32_t size) {
    std::string buffer(size, '\0');
    const uint32_t length = vrk::GetPrivateProfileString(section.c_str(), key.c_str(), def, buffer.data(), size, ini);
    buffer.resize(length);
    return buffer;
}

// The registered file of a type library or control, empty when its key cannot be opened.
bool ReadRegisteredFile(const CReferenceLine& line, std::string& file) {
    const std::string key = "TypeLib\\" + line.guid + "\\" + line.version + "\\" + line.locale + "\\Win32";
    return ReadRegistryValue(vrk::RegRoot::ClassesRoot, key, "", file, 260);
}

} // namespace

CVBProjectScanner::CVBProjectScanner() : m_shellFolder(GetShellFolderPath) {}

bool CVBProjectScanner::Scan() {
    if (!FileExists(m_strRuntimeListPath)) {
        ShowMessage("The VB dependency file does not exist!\n\n" + m_strRuntimeListPath, "Notice",
                    MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Results of an earlier run are dropped so that a scanner can be used again; m_IniFiles is set
    // afresh further down.
    m_WorkQueue.clear();
    m_Exclusions.clear();
    m_strMissingControls.clear();
    m_Handled.clear();
    m_Missing.clear();
    // Version 0 leaves the exclusions empty, so IsDoNotRedistribute then holds nothing back.
    if (m_nVersion == 1)
        LoadDoNotRedistribute();
    m_pTarget->RelearnFileList();
    const std::string text = ReadProjectText();
    if (text.empty())
        return false;
    // Names are appended with "\" later, so a separator left at the end would be doubled.
    m_strSystemFolder = WithoutTrailingSeparators(m_shellFolder(kCsidlSystem));
    m_strWindowsFolder = WithoutTrailingSeparators(m_shellFolder(kCsidlWindows));
    ProcessReferences(text);
    ProcessObjects(text);

    m_IniFiles = {ResolveCase(m_strRuntimeListPath)};
    // The runtime section goes first, while the runtime list is still the only file in m_IniFiles.
    // The files it names join the end of the queue, behind the project's own components.
    m_WorkQueue.insert(m_WorkQueue.begin(), kRuntimeSection);
    while (!m_WorkQueue.empty()) {
        // The entry is copied, not referenced: it is erased at once, and HandleEntry may append to
        // the queue and move its storage.
        const std::string entry = m_WorkQueue.front();
        m_WorkQueue.erase(m_WorkQueue.begin());
        HandleEntry(entry);
    }
    m_pTarget->UpdateAllViews();

    // The views have just been refreshed, so the list is up to date when the user is asked. What
    // is still missing afterwards is deleted by RemoveFromList, so the pointers in m_Missing are
    // dropped right after the loop.
    if (!m_Missing.empty()) {
        m_pTarget->LocateMissingFiles(m_Missing);
        for (CSetupFileData* entry : m_Missing)
            m_pTarget->RemoveFromList(entry);
        m_Missing.clear();
        m_pTarget->UpdateAllViews();
    }
    if (!m_strMissingControls.empty())
        ShowMessage("The Following controls could not be located.\nThey may not be registered properly.\n\n" +
                        m_strMissingControls,
                    "Notice", MB_OK | MB_ICONEXCLAMATION);
    return true;
}

// The first dependency file with a section for the name settles the entry. Only when none has one
// is the file taken from the path it was queued with.
void CVBProjectScanner::HandleEntry(const std::string& entry) {
    // The entry is marked before its used files are queued, so a file that names itself or its
    // user back is not queued again under the same spelling.
    m_Handled.push_back(AsciiUpperCase(entry));
    const std::string name = FileNameOf(entry);
    // Only a component's own path has a dependency file beside it; "VB Runtime" has none.
    if (entry.size() > 4 && entry.find_first_of("\\/") != std::string::npos) {
        // The profile reader takes this machine's path: "\" and the letter case resolved.
        const std::string dep = ResolveCase(entry.substr(0, entry.size() - 4) + ".dep");
        // Newer dependency files go to the front, so a component's own ".dep" is asked before the
        // older ones, and the runtime list comes last. They stay for later entries, since one
        // ".dep" may also describe the files its component uses.
        if (FileExists(dep) && !Contains(m_IniFiles, dep, true))
            m_IniFiles.insert(m_IniFiles.begin(), dep);
    }
    for (const std::string& ini : m_IniFiles) {
        if (vrk::GetPrivateProfileSectionLines(name, ini).empty())
            continue;
        // A component marked as replaced is not added, and the files it uses are not followed
        // either.
        if (IsReplaceSet(ini, name))
            return;
        ProcessUsedFiles(ini, name);
        // The runtime section only lists other files and is no file itself.
        if (entry == kRuntimeSection)
            return;
        // The section's destination decides where the file is looked for, not the folder the entry
        // was queued with.
        const std::string path = ResolveDestFolder(ini, name) + "\\" + name;
        CSetupFileData* added = AddProjectFile(MapDestToVariable(ini, name), path);
        // A null entry was excluded or is listed already, so it must not be reported as missing.
        if (added && !PathExists(path))
            m_Missing.push_back(added);
        return;
    }
    // No dependency file knows the name, so the destination is derived from the folder the file
    // lies in.
    const size_t slash = entry.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string() : entry.substr(0, slash);
    CSetupFileData* added = AddProjectFile(ReplaceFoldersWithConstants(folder, "%SystemFolder%"), entry);
    if (added && !PathExists(entry))
        m_Missing.push_back(added);
}

// Only handled paths are checked, so a path still waiting can be queued twice. The second one ends
// when AddFileToList gives null.
void CVBProjectScanner::Enqueue(const std::string& path) {
    if (!Contains(m_Handled, AsciiUpperCase(path), false))
        m_WorkQueue.push_back(path);
}

void CVBProjectScanner::LoadDoNotRedistribute() {
    for (std::string line :
         vrk::GetPrivateProfileSectionLines("Do Not Redistribute", ResolveCase(m_strRuntimeListPath))) {
        // The section holds bare names as keys, so "MSVCRT.DLL=" becomes "MSVCRT.DLL" and can be
        // compared with a file name.
        if (!line.empty() && line.back() == '=')
            line.pop_back();
        m_Exclusions.push_back(line);
    }
}

std::string CVBProjectScanner::ReadProjectText() const {
    std::string bytes, reason;
    ReadRegularFile(m_strProjectPath, bytes, reason);
    std::string text;
    // Each block of 1,024 bytes counts up to its first NUL.
    for (size_t at = 0; at < bytes.size(); at += 1024) {
        const char* block = bytes.data() + at;
        // With 1,030 bytes the second block is 6 bytes long. A NUL at offset 10 drops the bytes up
        // to 1,023, but reading goes on at 1,024.
        text.append(block, std::find(block, block + std::min<size_t>(1024, bytes.size() - at), '\0'));
    }
    if (!text.empty() && text.back() != '\n')
        text += "\r\n";
    return text;
}

void CVBProjectScanner::ProcessReferences(const std::string& text) {
    // Each line ends at its line break, carriage return or line feed alone, or at the end of
    // the text: the next search starts after it, so every line is read once.
    for (size_t at = text.find("Reference="); at != std::string::npos; at = text.find("Reference=", at)) {
        // Without a further line break the search gives npos, the largest value, and min turns it
        // into the end of the text.
        const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        const std::string line = text.substr(at, end - at);
        at = end;
        const size_t open = line.find('{');
        const size_t close = line.rfind('}');
        const size_t hash = line.find("}#");
        if (open == std::string::npos || close == std::string::npos || close < open || hash == std::string::npos)
            continue;
        CReferenceLine ref;
        // A line such as "Reference=*\G{...}#2.0#0#C:\x.tlb#X" gives the GUID with its braces,
        // version "2.0", locale "0" and rest "C:\x.tlb". Each step of size plus one passes the
        // "#", and the range checks keep short lines from reaching past their end.
        ref.guid = line.substr(open, close - open + 1);
        size_t from = hash + 2;
        ref.version = Between(line, from, '#');
        from += ref.version.size() + 1;
        ref.locale = from < line.size() ? Between(line, from, '#') : std::string();
        from += ref.locale.size() + 1;
        ref.rest = from < line.size() ? Between(line, from, '#') : std::string();
        std::string file;
        if (!ReadRegisteredFile(ref, file)) {
            m_strMissingControls += ref.rest + "\r\n";
            continue;
        }
        // The whole text is compared, so only the bare name "stdole2.tlb" is skipped; the same
        // file with a full path is queued.
        if (!Contains(m_WorkQueue, file, false) && !AsciiEqualNoCase(file, "stdole2.tlb"))
            m_WorkQueue.push_back(file);
    }
}

void CVBProjectScanner::ProcessObjects(const std::string& text) {
    for (size_t at = text.find("Object={"); at != std::string::npos; at = text.find("Object={", at)) {
        const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        const std::string line = text.substr(at, end - at);
        at = end;
        // The search text itself ends in "{", so unlike a Reference line this one needs no check
        // for a missing brace.
        const size_t open = line.find('{');
        const size_t close = line.rfind('}');
        const size_t hash = line.find("}#");
        // The version lies between "}#" and the last "#". If both are the same "#", last is hash +
        // 1 and the line is skipped.
        const size_t last = line.rfind('#');
        if (close == std::string::npos || close < open || hash == std::string::npos || last < hash + 2)
            continue;
        CReferenceLine ref;
        ref.guid = line.substr(open, close - open + 1);
        ref.version = line.substr(hash + 2, last - hash - 2);
        ref.locale = Between(line, last + 1, ';');
        // The name follows "; ", hence the step of two: "#2.0#0; GONE.OCX" gives "GONE.OCX". A
        // line that ends in the semicolon gives an empty name.
        const size_t semicolon = line.find(';', last);
        ref.rest = semicolon == std::string::npos || semicolon + 2 > line.size() ? std::string()
                                                                                  : line.substr(semicolon + 2);
        std::string file;
        if (!ReadRegisteredFile(ref, file)) {
            m_strMissingControls += ref.rest + "\r\n";
            continue;
        }
        if (!Contains(m_WorkQueue, file, false))
            m_WorkQueue.push_back(file);
    }
}

void CVBProjectScanner::ProcessUsedFiles(const std::string& ini, const std::string& section) {
    // The keys are read as Uses1, Uses2 and so on. The first missing number ends the list, while
    // an empty value is passed over and counting goes on.
    for (int n = 1;; ++n) {
        std::string used = IniValue(ini, section, "Uses" + std::to_string(n), "None", 100);
        if (used == "None")
            return;
        // The queued path carries the suffix too, so HandleEntry later looks for a section of that
        // longer name.
        if (m_nVersion == 0 && AsciiEqualNoCase(used, "MSJInt35.dll"))
            used = "MSJInt35.dll <0009>";
        if (used.empty())
            continue;
        // The folder is that of the component using the file. It is provisional: if the used file
        // has a section of its own, HandleEntry takes the folder from there.
        Enqueue(ResolveDestFolder(ini, section) + "\\" + used);
    }
}

std::string CVBProjectScanner::CommonFilesFolder() const {
    std::string folder;
    if (!ReadRegistryValue(vrk::RegRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion",
                           "CommonFilesDir", folder, 260))
        return std::string();
    return folder;
}

std::string CVBProjectScanner::DaoFolder() const {
    static const char* const keys[] = {"Software\\Microsoft\\Shared Tools\\DAO360.dll",
                                       "Software\\Microsoft\\Shared Tools\\DAO350.dll",
                                       "Software\\Microsoft\\Shared Tools\\DAO350",
                                       "Software\\Microsoft\\Shared Tools\\DAO"};
    std::string path;
    for (const char* key : keys)
        if (ReadRegistryValue(vrk::RegRoot::LocalMachine, key, "Path", path, 260))
            break;
    // The registered path must exist on this machine. Otherwise the usual DAO folder below Common
    // Files is assumed, or below the System folder when Common Files is unknown.
    if (!PathExists(path)) {
        const std::string common = CommonFilesFolder();
        return (common.empty() ? m_strSystemFolder : common) + "\\Microsoft Shared\\DAO";
    }
    // The registered path names the file itself, so its last part is cut off to get the folder.
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Gives the folder on this machine in which the section's file is looked for.
// "$(CommonFiles)\Helper" splits into the macro "$(CommonFiles)" and the rest "\Helper", which is
// appended to the macro's folder.
std::string CVBProjectScanner::ResolveDestFolder(const std::string& ini, const std::string& section) const {
    std::string common = CommonFilesFolder();
    const bool haveCommon = !common.empty();
    if (!haveCommon)
        common = m_strSystemFolder;
    const std::string dest = IniValue(ini, section, "Dest", "None", 100);
    // A destination that does not start with a macro, such as "C:\Plain", is not used as a path;
    // the System folder is taken.
    if (dest == "None" || dest.rfind("$(", 0) != 0)
        return m_strSystemFolder;
    const size_t close = dest.find(')');
    const std::string macro = dest.substr(0, close == std::string::npos ? dest.size() : close + 1);
    const std::string rest = close == std::string::npos ? std::string() : dest.substr(close + 1);
    std::string folder;
    if (macro == "$(WinSysPath)" || macro == "$(WinSysPathSysFile)")
        folder = m_strSystemFolder;
    else if (macro == "$(WinPath)")
        folder = m_strWindowsFolder;
    else if (AsciiEqualNoCase(macro, "$(CommonFilesSys)"))
        folder = haveCommon ? common + "\\System" : m_strSystemFolder;
    else if (AsciiEqualNoCase(macro, "$(CommonFiles)"))
        folder = common;
    else if (AsciiEqualNoCase(macro, "$(MSDAOPath)"))
        folder = DaoFolder();
    // An unknown macro leaves the folder empty, so only the rest remains: "$(Unknown)\Y" gives
    // "\Y".
    return folder + rest;
}

// Gives the same destination as ResolveDestFolder, but as a variable for the setup. HandleEntry
// uses both for one section, so a macro added to one has to be added to the other. This one never
// asks the registry, so the variable is the same when this machine has no Common Files entry.
std::string CVBProjectScanner::MapDestToVariable(const std::string& ini, const std::string& section) const {
    const std::string dest = IniValue(ini, section, "Dest", "None", 100);
    if (dest == "None" || dest.rfind("$(", 0) != 0)
        return "%SystemFolder%";
    const size_t close = dest.find(')');
    const std::string macro = dest.substr(0, close == std::string::npos ? dest.size() : close + 1);
    const std::string rest = close == std::string::npos ? std::string() : dest.substr(close + 1);
    std::string variable;
    if (macro == "$(WinSysPath)" || macro == "$(WinSysPathSysFile)")
        variable = "%SystemFolder%";
    else if (macro == "$(WinPath)")
        variable = "%WindowsFolder%";
    else if (AsciiEqualNoCase(macro, "$(CommonFilesSys)"))
        variable = "%CommonFilesFolder%\\System";
    else if (AsciiEqualNoCase(macro, "$(CommonFiles)"))
        variable = "%CommonFilesFolder%";
    else if (AsciiEqualNoCase(macro, "$(MSDAOPath)"))
        variable = "%DAOPath%";
    return variable + rest;
}

bool CVBProjectScanner::IsReplaceSet(const std::string& ini, const std::string& section) const {
    // Any value but the exact text "None" counts as set, and a missing key reads as "None".
    return IniValue(ini, section, "Replace", "None", 100) != "None";
}

bool CVBProjectScanner::IsDoNotRedistribute(const std::string& fileName) const {
    return Contains(m_Exclusions, fileName, true);
}

// The exclusions are checked before the target is asked, so an excluded file never enters the
// list. The target owns the entry; the scanner only borrows the pointer.
CSetupFileData* CVBProjectScanner::AddProjectFile(const std::string& destVariable, const std::string& path) {
    if (IsDoNotRedistribute(FileNameOf(path)))
        return nullptr;
    CSetupFileData* entry = m_pTarget->AddFileToList(path);
    if (!entry)
        return nullptr;
    uint32_t error = 0;
    entry->Dest = destVariable;
    // The list keeps the path as built, with "\" in it, but the file is read from disk, so the
    // path is resolved for this machine first.
    entry->RegOCX = IsSelfRegisteringFile(ResolveCase(path), error, {}) ? 1 : 0;
    entry->SupInUse = 1;
    entry->Protect = 1;
    entry->NoRemove = 1;
    entry->Shared = 1;
    return entry;
}
