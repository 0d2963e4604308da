// The installed project importers: one descriptor file ("*.xml", root "VRK7Importer") per
// importer in the importers folder, each naming the library beside it.
#pragma once

#include "importers/ImporterInfo.h"

#include <memory>
#include <string>
#include <vector>

class CWorkCancel;
class CWorkOutput;

// What an import needs of the program around it.
class CProjectImportHost {
public:
    virtual ~CProjectImportHost() = default;
    // The save-file question for the converted project, proposing the file name; the chosen
    // full path, or empty for Cancel.
    virtual std::string ChooseOutputFile(const std::string& proposedName) = 0;
    // Writes the open (empty) project to the path.
    virtual bool SaveEmptyProject(const std::string& path) = 0;
    // Shows the output log and empties it.
    virtual void ClearOutput() {}
    // Called with true once the output is cleared and with false when the import ends: the
    // document is importing in between (its Save and Redo are disabled) and a working dialog
    // may show; m_pWork is read after the call with true.
    virtual void SetImporting(bool) {}

    CWorkOutput* m_pOutput = nullptr;
    CWorkCancel* m_pWork = nullptr;
    std::string m_strProgramFolder;
};

class CProjectImportManager {
public:
    virtual ~CProjectImportManager() = default;

    // Replaces the list by the importers of the folder; false only when the folder is missing.
    bool LoadImporters(const std::string& folder);
    // Whether an installed importer handles the extension of this existing file.
    bool HasImporterFor(const std::string& path) const;
    // The filter of the File > Open dialog: the project types, then one entry per importer.
    std::string GetFileDialogFilter() const;

    // Converts INPUT with the first importer of its extension into a project file that the
    // user chooses (then in OUTPUT). The conversion works on a temporary file beside the chosen
    // path, renamed over it only on success, so a failed or cancelled import leaves a file
    // already at that path untouched. False, with nothing logged, when the user cancels the
    // file question; otherwise the log tells how it went.
    bool ImportProject(const std::string& input, std::string& output, CProjectImportHost& host) const;

    const std::vector<std::unique_ptr<CImporterInfo>>& GetImporters() const { return m_Importers; }

private:
    const CImporterInfo* FindImporter(const std::string& extension) const;

    std::vector<std::unique_ptr<CImporterInfo>> m_Importers;
};
