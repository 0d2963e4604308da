// The installed project importers: one descriptor file ("*.xml", root "VRK7Importer") per
// importer in the importers folder, each naming the library beside it.
#pragma once

#include "importers/ImporterInfo.h"

#include <memory>
#include <string>
#include <vector>

class CProjectImportManager {
public:
    virtual ~CProjectImportManager() = default;

    // Replaces the list by the importers of the folder; false only when the folder is missing.
    bool LoadImporters(const std::string& folder);
    // Whether an installed importer handles the extension of this existing file.
    bool HasImporterFor(const std::string& path) const;
    // The filter of the File > Open dialog: the project types, then one entry per importer.
    std::string GetFileDialogFilter() const;

    const std::vector<std::unique_ptr<CImporterInfo>>& GetImporters() const { return m_Importers; }

private:
    std::vector<std::unique_ptr<CImporterInfo>> m_Importers;
};
