// The renames and removals of build configurations made while the Build Settings sheet is
// open. They reach the items' name lists only when the sheet closes with OK, in the order they
// were made, so that chains hold: A renamed to B and then to C leaves C where A was named.
#pragma once

#include <string>
#include <vector>

class CBuildConfigTransactionManager {
public:
    void Reset();
    void AddRename(const std::string& oldName, const std::string& newName);
    void AddRemoval(const std::string& oldName);
    // Applies every recorded pair to the open project's items, then forgets them.
    void Commit();

    const std::vector<std::string>& GetOldNames() const { return m_oldNames; }
    // An empty new name records a removal.
    const std::vector<std::string>& GetNewNames() const { return m_newNames; }

private:
    std::vector<std::string> m_oldNames;
    std::vector<std::string> m_newNames;
};
