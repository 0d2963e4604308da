// What the document works out for single file entries: their values re-read from disk and the
// default destination of a file found below a base folder.
#include "model/document/DesignDoc.h"

#include "common/FileInfo.h"
#include "common/VersionResource.h"
#include "platform/ParallelFor.h"
#include "platform/PathSeparators.h"
#include "platform/TextCase.h"

#include <string_view>

namespace {

// Read for every file of a refresh: the list is walked in place, without copying its fields.
bool IsOnExtensionList(const std::string& extension, std::string_view list) {
    // EXTENSION is expected without a dot, while a list field may have blanks around it and one
    // leading dot: "DLL" is found in ".exe, .dll".
    size_t start = 0;
    // The end itself is a valid start, for the empty field after a last comma or in an empty list.
    // Moving past that field sets start to size + 1 and ends the loop.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string_view::npos)
            end = list.size();
        std::string_view field = list.substr(start, end - start);
        const size_t first = field.find_first_not_of(" \t");
        const size_t last = field.find_last_not_of(" \t");
        field = first == std::string_view::npos ? std::string_view() : field.substr(first, last - first + 1);
        if (!field.empty() && field[0] == '.')
            field.remove_prefix(1);
        // Empty fields are passed over, so a file without an extension does not match a stray
        // comma.
        if (!field.empty() && AsciiEqualNoCase(field, extension))
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

// The part of the path below the folder is hung under the variable: "/src/app/bin/a.dll" with
// folder "/src/app" and "%AppFolder%" gives "%AppFolder%\bin\a.dll". A path outside the folder
// gets the variable alone.
std::string CDesignDoc::GetDefaultDestination(const std::string& path, const std::string& folder,
                                              const std::string& variable) {
    if (!IsPathUnderFolder(path, folder))
        return variable;
    const std::string p = WithoutTrailingSeparators(path);
    const std::string f = WithoutTrailingSeparators(folder);
    // Equal lengths mean the path is the folder itself. Leaving here also keeps the substr below
    // in range, which would throw when started past the end.
    if (p.size() == f.size())
        return variable;
    // Destinations are paths of the Windows target.
    std::string below = p.substr(f.size() + 1);
    for (char& c : below)
        if (c == '/')
            c = '\\';
    // With an empty variable the result stays relative, as "bin\a.dll", and a variable that ends
    // in a backslash does not get a second one.
    if (!variable.empty() && variable.back() != '\\')
        below.insert(below.begin(), '\\');
    return variable + below;
}

// Renews the built-in constants first, because the entry's path may name them. ReadFileVitals is
// const and takes them as they stand, so its callers must have set them.
bool CDesignDoc::UpdateFileVitals(CSetupFileData& entry) {
    SetBuiltInConstants();
    return ReadFileVitals(entry);
}

bool CDesignDoc::ReadFileVitals(CSetupFileData& entry) const {
    // Split into finding the source, reading the disk and storing the result. Only the last step
    // changes the entry, so a refresh of many files can run the others apart from it.
    return ApplyFileVitals(entry, ReadFileVitalsAt(FileVitalsSource(entry)));
}

namespace {

// The first characters of every constant's and variable's name: a path holding none of them
// names neither, and expanding it only turns its separators.
CSessionVariableManager::NameStarts PathNameStarts(const CDesignDoc& doc) {
    CSessionVariableManager::NameStarts starts = doc.m_BuiltInConstants.GetNameStarts();
    const CSessionVariableManager::NameStarts variables = doc.m_SessionVarMgr.GetNameStarts();
    // A character counts if either list has a name starting with it, since expanding a path uses
    // both lists.
    for (size_t c = 0; c < starts.size(); ++c)
        starts[c] = starts[c] || variables[c];
    return starts;
}

// Only reads the document and the entry, which lets FileVitalsSources call it from several
// threads.
CFileVitalsSource SourceOf(const CDesignDoc& doc, const CSetupFileData& entry,
                           const CSessionVariableManager::NameStarts& starts) {
    // An entry with FldRef set is looked up by Source and is not asked for a version, whatever its
    // extension.
    const std::string& path = entry.FldRef ? entry.Source : entry.FullName;
    return {CSessionVariableManager::MayNameAny(path, starts) ? doc.ExpandDesignTimePath(path) : WithForwardSlashes(path),
            !entry.FldRef && IsOnExtensionList(entry.Ext, doc.m_Preferences.VersionFileExtensions)};
}

} // namespace

CFileVitalsSource CDesignDoc::FileVitalsSource(const CSetupFileData& entry) const {
    return SourceOf(*this, entry, PathNameStarts(*this));
}

// Result i belongs to entry i. The pointers are followed without a test, so none may be null, and
// neither the entries nor the document's variables may change during the call.
std::vector<CFileVitalsSource> CDesignDoc::FileVitalsSources(const std::vector<CSetupFileData*>& entries,
                                                            int threads) const {
    // The names' first characters are gathered once for all the entries.
    const CSessionVariableManager::NameStarts starts = PathNameStarts(*this);
    // Sized before the loop, so each pass writes its own slot and the vector does not move under
    // the threads.
    std::vector<CFileVitalsSource> sources(entries.size());
    ParallelFor(entries.size(), threads, [&](size_t i) { sources[i] = SourceOf(*this, *entries[i], starts); });
    return sources;
}

// Needs nothing but the source, no document state. The version is read only for a file that was
// found and whose source asks for it.
CFileVitals CDesignDoc::ReadFileVitalsAt(const CFileVitalsSource& source) {
    CFileVitals vitals;
    vitals.found = GetFileStatusWithoutName(source.path, vitals.status);
    if (vitals.found && source.version) {
        vitals.hasVersion = GetFileFixedVersion(source.path, vitals.fixed, &vitals.versionDamage);
    }
    return vitals;
}

// A file that was not found leaves the entry's old values untouched and gives false.
bool CDesignDoc::ApplyFileVitals(CSetupFileData& entry, const CFileVitals& vitals) {
    if (!vitals.found)
        return false;
    entry.Size = vitals.status.m_size;
    entry.Attrib = vitals.status.m_attribute;
    entry.TmCreate = uint64_t(vitals.status.m_ctime);
    entry.TmAccess = uint64_t(vitals.status.m_atime);
    entry.TmModify = uint64_t(vitals.status.m_mtime);
    // Cleared before the version is stored, so a file that no longer has one does not keep the old
    // numbers. The two file date fields stay 0 even when a version was read.
    entry.UseTrueVer = 0;
    entry.ProdVerMS = entry.ProdVerLS = entry.FileVerMS = entry.FileVerLS = entry.FileDateMS = entry.FileDateLS = 0;
    if (vitals.hasVersion) {
        entry.ProdVerMS = vitals.fixed.productVersionMS;
        entry.ProdVerLS = vitals.fixed.productVersionLS;
        entry.FileVerMS = vitals.fixed.fileVersionMS;
        entry.FileVerLS = vitals.fixed.fileVersionLS;
        entry.UseTrueVer = 1;
    }
    return true;
}
