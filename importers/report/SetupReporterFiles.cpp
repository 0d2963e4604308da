// The Files and Packages sections: every archive and external file entry with its properties,
// and every package with the files that belong to it.
#include "importers/report/SetupReporter.h"

#include "model/document/DesignDoc.h"
#include "settings/OSConditionManager.h"

#include <cinttypes>
#include <cstdio>

namespace {

const char* YesNo(bool flag) { return flag ? "Yes" : "No"; }

// The separator depends on whether the text so far is empty, not on the position in the list: an
// empty list gives an empty text, one name stands alone, and "Core" with "Help" gives "Core,
// Help". SetupReporterSettings.cpp has its own copy of this function, so a change here does not
// reach the lists there.
std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

std::string VersionText(bool known, uint32_t ms, uint32_t ls) {
    if (!known)
        return "Not Available";
    char text[64];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF);
    return text;
}

// Four fixed positions, in the order R, H, S, A, with an underscore for each bit that is off, so
// texts of different files line up. The bits are the Windows file attributes: 0x21 gives "R__A".
// Other bits are ignored.
std::string AttributeText(uint8_t attrib) {
    std::string out = "____";
    if (attrib & 0x01)
        out[0] = 'R';
    if (attrib & 0x02)
        out[1] = 'H';
    if (attrib & 0x04)
        out[2] = 'S';
    if (attrib & 0x20)
        out[3] = 'A';
    return out;
}

// A mode outside 0 to 4 gives an empty text instead of an error, so a project with an unknown
// value still gets its report.
std::string OverwriteText(uint8_t mode) {
    switch (mode) {
    case 0: return "Overwrite if existing file is same or older";
    case 1: return "Overwrite if existing file is older";
    case 2: return "Always overwrite existing file";
    case 3: return "Never overwrite existing file";
    case 4: return "Ask the user";
    default: return std::string();
    }
}

// The comparison is exact, upper and lower case included. It stops at the first match, so an entry
// that names the same package twice is still listed once under it.
bool NamesPackage(const CSetupFileData& entry, const std::string& id) {
    for (const auto& name : entry.Packages)
        if (name == id)
            return true;
    return false;
}

} // namespace

// The step that can stop a run from inside its own loop: it polls for Cancel after every entry,
// because a project may hold many thousands of them.
int CSetupReporter::WriteFiles() {
    Add("", "Files", 5);
    struct List {
        const char* heading;
        const char* progress;
        const char* none;
        const CObjectList<CSetupFileData>* entries;
        bool archive;
    };
    // The rows hold pointers to the document's own lists, so no entry is copied. The archive flag
    // travels with its list down to WriteFileItem and WriteFileDetails, which use it to choose the
    // lines that apply to just one kind of entry.
    const List lists[] = {
        {"Archive Files", "Generating archive file listing...", "No Archive Files.", &m_doc.m_ArchiveFiles, true},
        {"External Files", "Generating external file listing...", "No External Files.", &m_doc.m_ExternalFiles,
         false},
    };
    for (const List& list : lists) {
        Add("", list.heading, 6);
        ReportStatus(list.progress);
        if (list.entries->GetCount() == 0)
            Add("", list.none, 4);
        for (const auto& entry : *list.entries) {
            ReportStatus("> " + entry->FullName);
            WriteFileItem(*entry, list.archive);
            // The flush after every entry keeps the pending text down to one file block; the first
            // block also carries the headings above it. It comes before the Cancel check, so
            // nothing of a finished entry is still pending when the step returns.
            FlushText();
            if (PumpAndTestCancel())
                return 0;
        }
    }
    return 1;
}

// A folder reference and a single file share one structure. Size, attributes, times and versions
// are written for a single file only, since a folder reference stands for whatever its mask
// matches.
void CSetupReporter::WriteFileItem(const CSetupFileData& entry, bool archive) {
    const bool folder = entry.FldRef != 0;
    Add("Type:", folder ? "Folder Reference" : "File", 0);
    if (!folder)
        Add("Filename:", entry.FileName, 1);
    Add("Local folder:", entry.Source, 1);
    if (folder) {
        Add("Recurse subfolders:", YesNo(entry.Recurse), 1);
        // For a folder reference, FileName holds the mask and not a name, which is why the
        // "Filename:" line above is left out for it.
        Add("File mask:", entry.FileName, 1);
        Add("Match mode:", entry.MatchMode == 0 ? "Files that match" : "Files that do not match", 1);
    }
    Add("Install to:", entry.Dest, 1);
    if (!folder) {
        Add("Description:", entry.Desc, 1);
        // A 64-bit size has at most 20 digits; with " bytes" and the terminator that makes 27
        // characters, so 48 are enough.
        char size[48];
        std::snprintf(size, sizeof size, "%" PRIu64 " bytes", entry.Size);
        Add("File size:", size, 1);
        Add("File attributes:", AttributeText(entry.Attrib), 1);
        Add("Created:", FormatShortTime(std::time_t(entry.TmCreate)), 1);
        Add("Modified:", FormatShortTime(std::time_t(entry.TmModify)), 1);
        Add("Accessed:", FormatShortTime(std::time_t(entry.TmAccess)), 1);
        // One flag, UseTrueVer, decides both versions: when it is off, the product and the file
        // version both read "Not Available", whatever numbers the entry holds.
        Add("Product version:", VersionText(entry.UseTrueVer, entry.ProdVerMS, entry.ProdVerLS), 1);
        Add("File version:", VersionText(entry.UseTrueVer, entry.FileVerMS, entry.FileVerLS), 1);
    }
    if (!archive)
        Add("Run-time folder:", entry.RTSource, 1);
    if (m_sections.Verbose_File_Properties)
        WriteFileDetails(entry, archive);
}

// Runs last in WriteFileItem, so these lines continue the same entry's block. Shortcut and icon
// lines are skipped for a folder reference.
void CSetupReporter::WriteFileDetails(const CSetupFileData& entry, bool archive) {
    const bool folder = entry.FldRef != 0;
    Add("Overwrite:", OverwriteText(entry.Overwrite), 1);
    if (!folder) {
        Add("Desktop shortcut:", YesNo(entry.SCDesk), 1);
        Add("Startup shortcut:", YesNo(entry.SCStartup), 1);
        Add("Quick launch shortcut:", YesNo(entry.SCQLaunch), 1);
        Add("Start menu shortcut:", YesNo(entry.SCStartRoot), 1);
        Add("Start menu programs shortcut:", YesNo(entry.SCStartProgs), 1);
        Add("Start menu AppFolder shortcut:", YesNo(entry.SCAppFld), 1);
        Add("Custom shortcut location:", YesNo(entry.SCCust), 1);
        if (entry.SCCust)
            Add("Custom shortcut location:", entry.CustSCPath, 1);
        Add("Shortcut description:", entry.SCDesc, 1);
        Add("Start in folder:", entry.SCWork, 1);
        Add("Run mode:", std::to_string(int(entry.IcoShowMd)), 1);
        Add("Command line arguments:", entry.SCArgs, 1);
        Add("Shortcut key:", std::to_string(int(entry.IcoHK)), 1);
        if (entry.UseExtIco) {
            Add("Icon mode:", "Custom", 1);
            Add("Icon path:", entry.IcoFN, 1);
            Add("Icon index:", std::to_string(entry.IcoIdx), 1);
        } else {
            Add("Icon mode:", "Default", 1);
        }
    }
    if (archive)
        Add("Compress file:", YesNo(entry.Compress), 1);
    Add("Suppress \"In Use\" notice:", YesNo(entry.SupInUse), 1);
    Add("Use failsafe copy method:", YesNo(entry.Protect), 1);
    Add("Create backup:", YesNo(entry.Backup), 1);
    Add("Disable CRC check:", YesNo(entry.NoCRC), 1);
    // With the original attributes kept, the four single attributes have no effect and are left
    // out. They come from Attr, a different field from the Attrib shown by WriteFileItem, but use
    // the same bits; a masked value such as 0x20 becomes true for YesNo.
    if (entry.UseOrigAttr) {
        Add("Use original attributes", "Yes", 1);
    } else {
        Add("Use original attributes:", "No", 1);
        Add("Read-only attribute:", YesNo(entry.Attr & 0x01), 1);
        Add("Archive attribute:", YesNo(entry.Attr & 0x20), 1);
        Add("Hidden attribute:", YesNo(entry.Attr & 0x02), 1);
        Add("System attribute:", YesNo(entry.Attr & 0x04), 1);
    }
    Add("Install order:", std::to_string(uint32_t(entry.InstallOrder)), 1);
    Add("Uninstall - Never remove:", YesNo(entry.NoRemove), 1);
    Add("Shared/System file:", YesNo(entry.Shared), 1);
    Add("Register COM interface:", YesNo(entry.RegOCX), 1);
    Add("Register TypeLib:", YesNo(entry.RegTLB), 1);
    Add("Register as TrueType font:", YesNo(entry.RegTTF), 1);
    if (entry.RegTTF && !folder)
        Add("Fontname", entry.TTFName, 1);
    Add("Build configurations:", Joined(entry.BuildConfigs), 1);
    // The condition manager hands its description back as separate lines through this vector.
    std::vector<std::string> systems;
    COSConditionManager().DescribeCondition(entry.OSCond, systems);
    std::string osText;
    for (const auto& line : systems)
        osText += line + ",";
    // The loop above leaves a comma after each line, so "A,B," becomes "A,B" here. A loop and not
    // a single pop_back, because empty lines at the end leave several commas in a row; the empty
    // test ends it when nothing else is left.
    while (!osText.empty() && osText.back() == ',')
        osText.pop_back();
    Add("Operating systems:", osText, 1);
    Add("Script condition:", entry.RTCond, 1);
    Add("Packages:", Joined(entry.Packages), 1);
    Add("Notes:", entry.Notes, 1);
}

// Unlike WriteFiles, this step neither flushes nor polls for Cancel between two packages; its text
// stays pending until a later flush.
int CSetupReporter::WritePackages() {
    Add("", "Packages", 5);
    ReportStatus("Generating packages...");
    if (m_doc.m_Packages.GetCount() == 0)
        Add("", "No Packages.", 4);
    for (const auto& package : m_doc.m_Packages) {
        WritePackageItem(*package);
        WritePackageFiles(*package);
    }
    return 1;
}

void CSetupReporter::WritePackageItem(const CVRKPackage& package) {
    Add("Package ID:", package.m_strID, 0);
    Add("Additional disk space:", std::to_string(package.m_nAddSpace), 1);
    Add("Install:", YesNo(package.m_nInstall), 1);
    Add("Enabled:", YesNo(package.m_nEnabled), 1);
}

// Entries name their packages, not the other way round, so every package scans both file lists in
// full: the time grows with packages times entries. A package that no entry names gets the heading
// alone.
void CSetupReporter::WritePackageFiles(const CVRKPackage& package) {
    Add("", "Files in Package", 7);
    for (bool archive : {true, false}) {
        // Both arms are lists of the same type, so the reference binds to the document's list
        // itself and nothing is copied.
        const auto& entries = archive ? m_doc.m_ArchiveFiles : m_doc.m_ExternalFiles;
        for (const auto& entry : entries) {
            if (!NamesPackage(*entry, package.m_strID))
                continue;
            // A folder reference is shown by its source folder, as its FileName is only a mask; a
            // file is shown by its name without the folder.
            if (entry->FldRef)
                Add(archive ? "Folder Reference (Archive):" : "Folder Reference (External):", entry->Source, 1);
            else
                Add(archive ? "File (Archive):" : "File (External):", entry->FileName, 1);
        }
    }
}
