// The runtime files, controls and type libraries of a Visual Basic 5 or 6 program as archive
// files: the project file's references are looked up in the registry, the dependency files
// (".dep" beside each component, and the version's runtime list) give each component's
// destination and the further files it uses, and every component found is added with the
// settings a shared system component needs.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CSetupFileData;
class CVBScanTarget;

class CVBProjectScanner {
public:
    // Set by the caller before Scan.
    int m_nVersion = 1; // 0 Visual Basic 5.0, 1 Visual Basic 6.0
    std::string m_strProjectPath;
    std::string m_strRuntimeListPath;
    CVBScanTarget* m_pTarget = nullptr;
    // The shell folders by CSIDL (36 Windows, 37 System); tests point them at a fixture tree.
    std::function<std::string(int csidl)> m_shellFolder;

    CVBProjectScanner();

    // False when the runtime list is missing (after a message) or the project file is empty
    // or unreadable; true otherwise, also when some files were not found.
    bool Scan();

    // The steps of Scan.
    void LoadDoNotRedistribute();
    std::string ReadProjectText() const;
    void ProcessReferences(const std::string& text);
    void ProcessObjects(const std::string& text);
    void ProcessUsedFiles(const std::string& ini, const std::string& section);
    std::string ResolveDestFolder(const std::string& ini, const std::string& section) const;
    std::string MapDestToVariable(const std::string& ini, const std::string& section) const;
    bool IsReplaceSet(const std::string& ini, const std::string& section) const;
    bool IsDoNotRedistribute(const std::string& fileName) const;
    CSetupFileData* AddProjectFile(const std::string& destVariable, const std::string& path);

    std::vector<std::string> m_WorkQueue;
    std::vector<std::string> m_Exclusions;
    std::string m_strSystemFolder;
    std::string m_strWindowsFolder;
    std::string m_strMissingControls;

private:
    // Takes one entry of the work queue: a file path, or the runtime list's "VB Runtime".
    void HandleEntry(const std::string& entry);
    // Queues a path unless it was handled already (dependency files may name each other).
    void Enqueue(const std::string& path);
    std::string CommonFilesFolder() const;
    std::string DaoFolder() const;

    std::vector<std::string> m_IniFiles;
    std::vector<std::string> m_Handled; // upper-cased
    std::vector<CSetupFileData*> m_Missing;
};
