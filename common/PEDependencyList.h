// Lists every module that a PE file needs, as far as they can be found, by walking import
// tables recursively. Modules are looked for by file name, without regard to case, in the
// scanned file's own folder and then in the configured search folders (which stand for the
// Windows system folders). Names that cannot be found are kept with the module that
// imports them.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CModuleNameNode {
public:
    explicit CModuleNameNode(const std::string& path);

    // A new node for the path, put at the front of this node's chain of missing names.
    CModuleNameNode* Append(const std::string& path);
    // In the chain of missing names: the node after the given one, or the first when none is given.
    CModuleNameNode* GetNext(const CModuleNameNode* node) const;

    const std::string& GetFileName() const { return m_fileName; }
    const std::string& GetFullPath() const { return m_fullPath; }

private:
    friend class CPEDependencyList;
    std::unique_ptr<CModuleNameNode> m_next;    // next module of the list, or next missing name
    std::unique_ptr<CModuleNameNode> m_missing; // first missing name of this module
    std::string m_fileName;                     // text after the last slash or backslash
    std::string m_fullPath;
};

class CPEDependencyList {
public:
    enum Error { kNoError = 0, kFileNotFound = 1, kNotPE = 2, kGeneralFailure = 3 };

    // Walks the file at once; the result is GetError().
    explicit CPEDependencyList(const std::string& path, const std::vector<std::string>& searchFolders = {});
    virtual ~CPEDependencyList();
    CPEDependencyList(const CPEDependencyList&) = delete;
    CPEDependencyList& operator=(const CPEDependencyList&) = delete;

    int GetError() const { return m_error; }
    bool IsPE() const { return m_error == kNoError; }
    int GetCount() const { return m_count; }
    static std::string GetErrorText(int error);

    // The module after the given one, or the first module when none is given. The most
    // recently found module comes first and the scanned file last.
    CModuleNameNode* GetNext(const CModuleNameNode* node) const;
    // The module whose file name (or full path) equals the name without regard to case.
    CModuleNameNode* Find(const std::string& name, bool byFullPath) const;
    void Clear();

private:
    int Scan(const std::string& path);
    std::string Search(const std::string& name) const;

    std::unique_ptr<CModuleNameNode> m_first;
    int m_count = 0;
    int m_error = kGeneralFailure;
    std::vector<std::string> m_folders; // the scanned file's folder, then the search folders
};
