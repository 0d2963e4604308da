/*
 * Queues renames and removals as pairs in two parallel vectors and replays them on the project in
 * recorded order. A removal travels the rename path with an empty new name, which Commit takes as
 * its signal to remove.
 */
#include "builder/config/BuildConfigTransactionManager.h"

#include "builder/config/BuildConfigManager.h"

#include <algorithm>

void CBuildConfigTransactionManager::Reset() {
    m_oldNames.clear();
    m_newNames.clear();
}

void CBuildConfigTransactionManager::AddRename(const std::string& oldName, const std::string& newName) {
    m_oldNames.push_back(oldName);
    m_newNames.push_back(newName);
}

void CBuildConfigTransactionManager::AddRemoval(const std::string& oldName) { AddRename(oldName, std::string()); }

void CBuildConfigTransactionManager::Commit() {
    const size_t count = std::min(m_oldNames.size(), m_newNames.size());
    for (size_t i = 0; i < count; ++i) {
        if (m_newNames[i].empty())
            CBuildConfigManager::RemoveFromProject(m_oldNames[i]);
        else
            CBuildConfigManager::RenameInProject(m_oldNames[i], m_newNames[i]);
    }
    Reset();
}
