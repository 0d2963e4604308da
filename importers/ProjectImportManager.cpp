/*
 * Reads importer descriptors into a list and uses that list to recognise files, fill the open
 * dialog's filter and run conversions. LoadImporters has to run first, because the other methods
 * see only what it stored. Extensions are compared without outer dots and without regard to letter
 * case. An import runs from the host's file question through a temporary file and the importer
 * library to a rename, with progress and errors going through one callback object.
 */
#include "importers/ProjectImportManager.h"

#include "common/FileInfo.h"
#include "common/FileInfoArray.h"
#include "common/QNXMLDocument.h"
#include "model/base/XMLValues.h"
#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"
#include "platform/RemoveFile.h"
#include "platform/RenameFile.h"
#include "platform/TextCase.h"
#include "platform/UniqueFile.h"

#include "importers/VRK70GUIProjectImporterInterface.h"
#include "importers/WorkProgress.h"

#include <cstdlib>

namespace {

// Strips dots at both ends only: ".tar.gz." gives "tar.gz", and text made of dots alone gives an
// empty string.
std::string TrimDots(std::string text) {
    const size_t first = text.find_first_not_of('.');
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of('.');
    return text.substr(first, last - first + 1);
}

// A library named by a descriptor must lie in the importers folder itself: one plain file
// name, so that a descriptor cannot make the program load code from anywhere else.
bool IsPlainFileName(const std::string& name) {
    // Both kinds of slash and the colon are refused on every platform, so "../x.so", "a\b" and
    // "c:x" all fail.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

std::string ExtensionOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Searched in the last path component only, so "/a.b/file" has no extension.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string NameWithoutExtension(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// A new empty file beside PATH, named after it; empty when none can be made.
std::string TemporaryBeside(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string made;
    // The descriptor is closed at the end of this statement, but the file stays and keeps its name
    // reserved. Being in the target's folder lets the later rename replace the target in one step.
    // The cut to 200 bytes leaves room for the added parts within usual file name limits.
    if (const FdCloser file(CreateUniqueFile(folder + "/." + name.substr(0, 200) + ".import-", "", made, 0600));
        file.fd < 0)
        return std::string();
    return made;
}

} // namespace

bool CProjectImportManager::LoadImporters(const std::string& folder) {
    // Cleared before the folder check, so a missing folder leaves an empty list. Pointers taken
    // from the old list dangle from here on.
    m_Importers.clear();
    if (!FolderExists(folder))
        return false;
    const std::string base = WithoutTrailingSeparators(folder);

    CFileInfoArray files;
    // Path order matters: when two descriptors claim one extension, FindImporter returns the
    // earlier.
    files.AddFolder(base, "*.xml", false, CFileInfoArray::pathAscending, false);
    for (const CFileInfo& file : files) {
        CQNXMLDocument doc;
        if (!doc.LoadFile(file.GetFilePath()) || !doc.FindElement("VRK7Importer"))
            continue;
        auto importer = std::make_unique<CImporterInfo>();
        const bool complete = ReadXMLString(doc, "Extension", importer->m_strExtension) &&
                              ReadXMLString(doc, "Description", importer->m_strDescription) &&
                              ReadXMLString(doc, "DLL", importer->m_strDLL);
        // A bad descriptor is skipped without a message, and the rest still load.
        if (!complete || !IsPlainFileName(importer->m_strDLL))
            continue;
        importer->m_strDLL = base + "/" + importer->m_strDLL;
        if (FileExists(importer->m_strDLL) && NonRegularFileKind(importer->m_strDLL).empty())
            m_Importers.push_back(std::move(importer));
    }
    return true;
}

bool CProjectImportManager::HasImporterFor(const std::string& path) const {
    CFileInfo info;
    if (!info.Create(path, 0))
        return false;
    const std::string extension = TrimDots(info.GetExtension());
    // Without this test, a file with no extension would match an importer whose extension is only
    // dots.
    if (extension.empty())
        return false;
    return FindImporter(extension) != nullptr;
}

// The caller passes the extension already trimmed; only the stored one is trimmed here. The result
// belongs to m_Importers and lasts until the next LoadImporters.
const CImporterInfo* CProjectImportManager::FindImporter(const std::string& extension) const {
    for (const auto& importer : m_Importers)
        if (AsciiEqualNoCase(TrimDots(importer->m_strExtension), extension))
            return importer.get();
    return nullptr;
}

bool CProjectImportManager::ImportProject(const std::string& input, std::string& output,
                                          CProjectImportHost& host) const {
    const std::string chosen = host.ChooseOutputFile(NameWithoutExtension(input) + ".vrk");
    if (chosen.empty())
        return false;
    // Set before the conversion, so it holds the chosen path even when the import then fails.
    output = chosen;
    host.ClearOutput();
    host.SetImporting(true);
    // The callback copies both pointers here, so it must be built after SetImporting(true).
    CVRK70GUIProjectImporterInterface callback(host.m_pOutput, host.m_pWork);
    callback.SetProgramFolder(WithoutTrailingSeparators(host.m_strProgramFolder));
    if (host.m_pWork)
        host.m_pWork->SetStatusText("Importing project...");

    bool success = true;
    std::string temporary;
    const std::string extension = TrimDots(ExtensionOf(input));
    const CImporterInfo* importer = FindImporter(extension);
    if (!importer) {
        success = false;
        callback.Error(("Failed to find project importer for file extension: " + extension).c_str());
    } else {
        callback.Message("Starting project conversion...");
        callback.Message(("Input file: " + input).c_str());
        callback.Message(("Output file: " + output).c_str());
        temporary = TemporaryBeside(output);
        if (temporary.empty() || !host.SaveEmptyProject(temporary)) {
            callback.Error(("Failed to save document template: " + output).c_str());
            success = false;
        } else {
            // The importer's return value alone decides success; errors it reported are counted
            // but do not fail the import.
            success = importer->Convert(input, temporary, callback) != 0;
            if (success && RenameFile(temporary, output) != 0) {
                callback.Error(("Failed to save the converted project as: " + output).c_str());
                success = false;
            }
        }
    }
    if (success) {
        callback.Message("");
        callback.Message("Project import successful.");
    } else {
        // This polls once more, so a cancel confirmed after the importer's last poll is reported
        // too. The line counts as an error in the totals below.
        if (callback.IsCancelled())
            callback.Error("Project conversion cancelled by user.");
        callback.Message("");
        callback.Message("Project import failed.");
        // Empty when no importer matched or no temporary file could be made, so there is nothing
        // to delete.
        if (!temporary.empty()) {
            callback.Message(("Deleting temporary output file: " + temporary).c_str());
            RemoveFile(temporary);
        }
    }
    callback.Message((std::to_string(callback.m_nErrors) + " Errors - " + std::to_string(callback.m_nWarnings) +
                      " Warnings")
                         .c_str());
    // Pairs with SetImporting(true); a return added between the two would leave the host in its
    // importing state.
    host.SetImporting(false);
    return success;
}

std::string CProjectImportManager::GetFileDialogFilter() const {
    std::string filter = "Project Files (*.vrk)|*.vrk|Varkona 8.0 Projects (*.vk8)|*.vk8|"
                         "Varkona 7.0 Projects (*.vk7)|*.vk7|";
    // The extension as HasImporterFor compares it, so that the entry shows the files it takes.
    for (const auto& importer : m_Importers) {
        // With description "Foo" and extension ".foo" the entry becomes "Foo (*.foo)|*.foo|".
        const std::string extension = TrimDots(importer->m_strExtension);
        filter += importer->m_strDescription + " (*." + extension + ")|*." + extension + "|";
    }
    return filter + "All Files (*.*)|*.*||";
}
