/*
 * Keeps the configurations and does the arithmetic on the name lists that tie items to them.
 * Adding names shortens a list to the single ALL entry once it covers all configurations, and
 * removing a name from ALL writes the remaining names out again. The list helpers are static and
 * get the manager as an argument, because only it knows which names exist. Configurations are
 * looked up ignoring case, but ordinary list entries are compared exactly. Project-wide renames
 * and removals are passed on to the current project, if there is one.
 */
#include "builder/config/BuildConfigManager.h"

#include "builder/config/BuildConfigProject.h"
#include "model/base/XMLValues.h"
#include "platform/TextCase.h"

#include <algorithm>

namespace {


bool Contains(const CBuildConfigNameList& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Only the first entry is tested, as SetToAll makes ALL the sole entry of a list.
bool StartsWithAll(const CBuildConfigNameList& list) {
    return !list.empty() && list.front() == CBuildConfigManager::ALL;
}

// Removes one occurrence; further duplicates stay.
void RemoveFirst(CBuildConfigNameList& list, const std::string& name) {
    auto it = std::find(list.begin(), list.end(), name);
    if (it != list.end())
        list.erase(it);
}

} // namespace

CBuildConfig* CBuildConfigManager::FindBuildConfig(const std::string& name) const {
    for (size_t i = 0; i < m_configs.GetCount(); ++i)
        if (AsciiEqualNoCase(m_configs[i]->Name, name))
            return m_configs[i];
    return nullptr;
}

CBuildConfig* CBuildConfigManager::AddBuildConfig(const std::string& name,
                                                  const CBuildConfig* source) {
    auto config = std::make_unique<CBuildConfig>();
    if (source) {
        std::vector<uint8_t> buffer;
        buffer.reserve(8192);
        CArchive out(buffer, CArchive::store);
        // Serialize handles both directions and so is not const; when storing it only reads the
        // source, which is what the cast relies on.
        const_cast<CBuildConfig*>(source)->Serialize(out);
        CArchive in(buffer, CArchive::load);
        config->Serialize(in);
    }
    // Set after the load, which would otherwise overwrite it with the source's name.
    config->Name = name;
    return m_configs.AddTail(config.release());
}

void CBuildConfigManager::SetToAll(CBuildConfigNameList& list) {
    list.assign(1, ALL);
}

void CBuildConfigManager::ClearConfigList(CBuildConfigNameList& list) {
    list.clear();
}

// Tests whether the list covers the manager's configurations; additional names do no harm. With
// Debug and Release present, {Release, Debug, Old} gives true and {Release} gives false. Without a
// manager there is nothing to miss, so a list that is not empty counts as all.
bool CBuildConfigManager::IsAllConfigs(const CBuildConfigManager* manager,
                                       const CBuildConfigNameList& list) {
    if (list.empty())
        return false;
    if (list.front() == ALL)
        return true;
    if (manager)
        for (const auto& config : manager->m_configs)
            if (!Contains(list, config->Name))
                return false;
    return true;
}

// Asking for ALL means asking whether the whole set is covered. For another name, a list holding
// ALL answers true without checking that such a configuration exists.
bool CBuildConfigManager::IsInConfig(const CBuildConfigManager* manager, const std::string& name,
                                     const CBuildConfigNameList& list) {
    if (name == ALL)
        return IsAllConfigs(manager, list);
    if (list.empty())
        return false;
    return list.front() == ALL || Contains(list, name);
}

void CBuildConfigManager::AddConfigName(const CBuildConfigManager* manager, const std::string& name,
                                        CBuildConfigNameList& list) {
    if (AsciiEqualNoCase(name, ALL)) {
        SetToAll(list);
        return;
    }
    if (Contains(list, name))
        return;
    list.push_back(name);
    // With Debug and Release present, adding Release to {Debug} gives {Debug, Release}, which is
    // then stored as {All}.
    if (IsAllConfigs(manager, list))
        SetToAll(list);
}

void CBuildConfigManager::RemoveConfigName(const CBuildConfigManager* manager,
                                           const std::string& name, CBuildConfigNameList& list) {
    if (name == ALL) {
        list.clear();
        return;
    }
    if (list.empty())
        return;
    if (!StartsWithAll(list)) {
        RemoveFirst(list, name);
        return;
    }
    // ALL cannot express an exception, so it is replaced by the other names: with Debug, Release
    // and Test, removing Test from {All} leaves {Debug, Release}. Without a manager the list ends
    // up empty.
    list.clear();
    if (manager)
        for (const auto& config : manager->m_configs)
            if (config->Name != name)
                list.push_back(config->Name);
}

void CBuildConfigManager::DropConfigName(const std::string& name, CBuildConfigNameList& list) {
    if (name == ALL) {
        list.clear();
        return;
    }
    // Unlike RemoveConfigName, this leaves ALL as it is: the deleted configuration simply stops
    // being one of those it covers.
    if (!StartsWithAll(list))
        RemoveFirst(list, name);
}

void CBuildConfigManager::RenameConfigName(const std::string& oldName, const std::string& newName,
                                           CBuildConfigNameList& list) {
    if (list.empty() || StartsWithAll(list))
        return;
    // erase returns how many entries it removed, and the new name is appended that many times. An
    // absent name gives 0, so nothing is added.
    const auto removed = std::erase(list, oldName);
    list.insert(list.end(), removed, newName);
}

void CBuildConfigManager::AddConfigNames(const CBuildConfigManager* manager,
                                         const CBuildConfigNameList& source,
                                         CBuildConfigNameList& target) {
    if (source.empty())
        return;
    if (AsciiEqualNoCase(source.front(), ALL)) {
        SetToAll(target);
        return;
    }
    // Testing against the growing target also skips names repeated within source. Whether the
    // result covers everything is checked once, after the loop.
    for (const std::string& name : source)
        if (!Contains(target, name))
            target.push_back(name);
    if (IsAllConfigs(manager, target))
        SetToAll(target);
}

void CBuildConfigManager::RemoveConfigNames(const CBuildConfigManager* manager,
                                            const CBuildConfigNameList& source,
                                            CBuildConfigNameList& target) {
    // Source and target must be different lists, since target changes while source is being
    // walked. With Debug, Release and Test, removing {Debug, Release} from {All} goes through
    // {Release, Test} to {Test}.
    for (const std::string& name : source)
        RemoveConfigName(manager, name, target);
}

std::string CBuildConfigManager::JoinConfigNames(const CBuildConfigNameList& list,
                                                 const std::string& separator) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        // The separator goes before each name but the first, so an empty list gives an empty text
        // and a single name stands alone.
        if (i)
            text += separator;
        text += list[i];
    }
    return text;
}

void CBuildConfigManager::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1);
        m_configs.Serialize(ar);
        return;
    }
    int32_t version;
    ar >> version;
    m_configs.RemoveAll();
    m_configs.Serialize(ar);
}

bool CBuildConfigManager::WriteXML(CXMLOutput out) const {
    if (!out.Open("BuildConfigurations"))
        return false;
    for (const auto& config : m_configs)
        config->WriteXML(out);
    out.Close();
    return true;
}

bool CBuildConfigManager::ReadXML(CQNXMLDocument& doc, CCodeSigningNotices* notices) {
    if (!FindXMLElement(doc, "BuildConfigurations") || !doc.EnterElement())
        return false;
    // Reached only once the element has been entered, so a document without it leaves the present
    // configurations alone.
    m_configs.RemoveAll();
    while (doc.FindChildElement("BuildConfig")) {
        // Each entry is read into a new configuration, so settings missing from the XML do not
        // carry over from the entry before.
        auto config = std::make_unique<CBuildConfig>();
        if (config->ReadXML(doc, notices))
            m_configs.AddTail(config.release());
    }
    doc.LeaveElement();
    return true;
}

void CBuildConfigManager::RenameInProject(const std::string& oldName, const std::string& newName) {
    if (CBuildConfigProject* project = CBuildConfigProject::Current())
        project->RenameBuildConfiguration(oldName, newName);
}

void CBuildConfigManager::RemoveFromProject(const std::string& name) {
    if (CBuildConfigProject* project = CBuildConfigProject::Current())
        project->RemoveBuildConfiguration(name);
}
