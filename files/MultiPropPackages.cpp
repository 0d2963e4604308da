/*
 * Sorts the package names of several entries into those that all of them hold and those that only
 * some hold, then brings an entry's list in line with the two. The first entry fills m_InEvery;
 * later ones can only move names out of it into m_InSome.
 */
#include "files/MultiPropPackages.h"

#include <algorithm>

namespace {

bool Holds(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Adds NAME unless LIST holds it; true when it was added.
bool AddOnce(std::vector<std::string>& list, const std::string& name) {
    if (Holds(list, name))
        return false;
    list.push_back(name);
    return true;
}

} // namespace

bool CMultiPropPackages::AddValue(const std::vector<std::string>& packages) {
    if (m_bFirst) {
        m_bFirst = false;
        m_InEvery.clear();
        for (const std::string& name : packages)
            AddOnce(m_InEvery, name);
        return true;
    }
    bool moved = false;
    for (const std::string& name : packages)
        if (m_InEvery.empty() || !Holds(m_InEvery, name))
            moved |= AddOnce(m_InSome, name);
    for (auto it = m_InEvery.begin(); it != m_InEvery.end();) {
        if (Holds(packages, *it)) {
            ++it;
            continue;
        }
        // Copied before the erase, which destroys the string the iterator refers to.
        AddOnce(m_InSome, *it);
        it = m_InEvery.erase(it);
        moved = true;
    }
    return !moved;
}

void CMultiPropPackages::Apply(std::vector<std::string>& packages) const {
    // Names in m_InSome stay where an entry has them but are not added elsewhere; names in neither
    // list are removed.
    std::erase_if(packages, [&](const std::string& name) { return !Holds(m_InEvery, name) && !Holds(m_InSome, name); });
    for (const std::string& name : m_InEvery)
        AddOnce(packages, name);
}
