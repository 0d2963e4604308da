/*
 * Builds the list of modules that a PE file needs by a depth-first walk over the import tables.
 * The constructor fixes the search folders and starts the scan; each scanned module is put at the
 * front of one list, and the names it imports are either scanned in turn or kept with it as
 * missing. The list doubles as the record of what was visited, which is what ends the recursion.
 * Each node owns its successor, so pointers handed out stay valid until the list is cleared.
 */
#include "common/PEDependencyList.h"

#include "common/PEExecutable.h"
#include "platform/FileFind.h"
#include "platform/TextCase.h"

namespace {

// The file of that name in the folder, matched without regard to case; empty when none.
std::string FindInFolder(const std::string& folder, const std::string& name) {
    // A file given without a folder has an empty folder name, which stands for the current
    // directory.
    std::string found = ResolveCase((folder.empty() ? "." : folder) + "/" + name);
    return FileExists(found) ? found : std::string();
}

} // namespace

CModuleNameNode::CModuleNameNode(const std::string& path) : m_fullPath(path) {
    size_t slash = path.find_last_of("/\\");
    m_fileName = slash == std::string::npos ? path : path.substr(slash + 1);
}

CModuleNameNode* CModuleNameNode::Append(const std::string& path) {
    auto node = std::make_unique<CModuleNameNode>(path);
    // The old chain is handed to the new node before the head is replaced; in the other order it
    // would be freed.
    node->m_next = std::move(m_missing);
    m_missing = std::move(node);
    return m_missing.get();
}

CModuleNameNode* CModuleNameNode::GetNext(const CModuleNameNode* node) const {
    return node ? node->m_next.get() : m_missing.get();
}

CPEDependencyList::CPEDependencyList(const std::string& path, const std::vector<std::string>& searchFolders) {
    if (path.empty())
        return;
    size_t slash = path.find_last_of("/\\");
    // The file's own folder goes in first, so a module lying beside it wins over one of the same
    // name in a search folder.
    m_folders.push_back(slash == std::string::npos ? std::string() : path.substr(0, slash));
    m_folders.insert(m_folders.end(), searchFolders.begin(), searchFolders.end());
    m_error = Scan(ResolveCase(path));
}

CPEDependencyList::~CPEDependencyList() { Clear(); }

std::string CPEDependencyList::GetErrorText(int error) {
    switch (error) {
    case kNoError: return "No error";
    case kFileNotFound: return "File not found";
    case kNotPE: return "Not a PE file";
    case kGeneralFailure: return "General failure";
    default: return "<Error ?\?\?>";
    }
}

CModuleNameNode* CPEDependencyList::GetNext(const CModuleNameNode* node) const {
    return node ? node->m_next.get() : m_first.get();
}

CModuleNameNode* CPEDependencyList::Find(const std::string& name, bool byFullPath) const {
    for (CModuleNameNode* n = m_first.get(); n; n = n->m_next.get())
        if (AsciiEqualNoCase(byFullPath ? n->m_fullPath : n->m_fileName, name))
            return n;
    return nullptr;
}

void CPEDependencyList::Clear() {
    // Unlinks node by node, so that a long list is not freed by deep recursion.
    while (m_first) {
        // The rest of the list is taken out first, since replacing the head frees the node that
        // owns it.
        std::unique_ptr<CModuleNameNode> next = std::move(m_first->m_next);
        while (m_first->m_missing)
            m_first->m_missing = std::move(m_first->m_missing->m_next);
        m_first = std::move(next);
    }
    m_count = 0;
}

std::string CPEDependencyList::Search(const std::string& name) const {
    // An import names a bare file; anything with a folder in it is not looked for, so that a
    // hostile name cannot reach outside the search folders.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
        return {};
    for (const std::string& folder : m_folders) {
        std::string found = FindInFolder(folder, name);
        if (!found.empty())
            return found;
    }
    return {};
}

// Adds the module and then whatever it imports. The result of a nested scan is not looked at, so
// the error that the constructor keeps is that of the first file alone.
int CPEDependencyList::Scan(const std::string& path) {
    CPEExecutable exe;
    if (int error = exe.Open(path))
        return error;
    auto node = std::make_unique<CModuleNameNode>(path);
    // The node is linked in before its imports are read. When A imports B and B imports A, the
    // scan of B finds A in the list and stops there.
    node->m_next = std::move(m_first);
    m_first = std::move(node);
    // Nested scans put new nodes at the front, but the node itself does not move, so this pointer
    // still names the importing module afterwards.
    CModuleNameNode* module = m_first.get();
    ++m_count;
    for (const std::string& name : exe.GetImage().ImportNames()) {
        if (Find(name, false))
            continue;
        std::string found = Search(name);
        if (found.empty())
            module->Append(name);
        else
            Scan(found);
    }
    return kNoError;
}
