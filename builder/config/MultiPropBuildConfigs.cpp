/*
 * Sorts configuration names by whether all, some or none of the selected items carry them, then
 * applies the outcome to an item's list. The first AddValue call splits the names between in-every
 * and in-none; later calls only move names from there to in-some, never back.
 */
#include "builder/config/MultiPropBuildConfigs.h"

#include "platform/TextCase.h"

namespace {

// The configuration names a list stands for: "All" is every configuration of the project.
CBuildConfigNameList Names(const CBuildConfigManager& manager, const CBuildConfigNameList& list) {
    if (list.empty() || !AsciiEqualNoCase(list.front(), CBuildConfigManager::ALL))
        return list;
    CBuildConfigNameList names;
    for (const auto& config : manager.GetConfigs())
        names.push_back(config->Name);
    return names;
}

} // namespace

bool CMultiPropBuildConfigs::AddValue(const CBuildConfigNameList& names) {
    if (!m_pManager)
        return true;
    using M = CBuildConfigManager;
    if (m_bFirst) {
        m_bFirst = false;
        m_InEvery.clear();
        M::AddConfigNames(m_pManager, names, m_InEvery);
        // In-none starts as everything and loses the item's names: with A, B and C, an item naming
        // A leaves B and C.
        M::SetToAll(m_InNone);
        M::RemoveConfigNames(m_pManager, names, m_InNone);
        return true;
    }
    const size_t someBefore = m_InSome.size();
    bool moved = false;
    for (const std::string& name : Names(*m_pManager, names))
        if (!M::IsInConfig(m_pManager, name, m_InEvery))
            M::AddConfigName(m_pManager, name, m_InSome);
    // Names returns a copy, so removing from m_InEvery inside the loop does not disturb the
    // iteration.
    for (const std::string& name : Names(*m_pManager, m_InEvery))
        if (!M::IsInConfig(m_pManager, name, names)) {
            M::AddConfigName(m_pManager, name, m_InSome);
            M::RemoveConfigName(m_pManager, name, m_InEvery);
            moved = true;
        }
    for (const std::string& name : Names(*m_pManager, m_InNone))
        if (M::IsInConfig(m_pManager, name, names)) {
            M::AddConfigName(m_pManager, name, m_InSome);
            M::RemoveConfigName(m_pManager, name, m_InNone);
            moved = true;
        }
    // The size alone is not enough, as a full list collapses to "All": in-some going from {"A"} to
    // {"All"} still has one entry, and only moved tells.
    return !moved && m_InSome.size() == someBefore;
}

void CMultiPropBuildConfigs::Apply(CBuildConfigNameList& names) const {
    if (!m_pManager)
        return;
    CBuildConfigManager::RemoveConfigNames(m_pManager, m_InNone, names);
    CBuildConfigManager::AddConfigNames(m_pManager, m_InEvery, names);
}
