// The project's build configurations, and the helpers for the build-configuration name lists
// that every item limited to configurations carries: the single entry "All" means every
// configuration (also those added later), an empty list none, any other list exactly the
// configurations it names.
#pragma once

#include "builder/config/BuildConfig.h"
#include "platform/ObjectList.h"

#include <string>
#include <vector>

class CQNXMLDocument;

using CBuildConfigNameList = std::vector<std::string>;

class CBuildConfigManager {
public:
    // The name list entry that stands for every configuration.
    static constexpr const char* ALL = "All";

    CBuildConfigManager() = default;
    virtual ~CBuildConfigManager() = default;

    CObjectList<CBuildConfig>& GetConfigs() { return m_configs; }
    const CObjectList<CBuildConfig>& GetConfigs() const { return m_configs; }

    // The first configuration whose name equals name ignoring case, or null.
    CBuildConfig* FindBuildConfig(const std::string& name) const;
    // Appends a new configuration with the defaults or, with a source, a copy of the source
    // made through the archive form (so the copy owns its own constants), named name.
    CBuildConfig* AddBuildConfig(const std::string& name, const CBuildConfig* source = nullptr);
    void DeleteAll() { m_configs.RemoveAll(); }

    // Rename or remove a configuration in every item's name list of the open project
    // (nothing without one).
    static void RenameInProject(const std::string& oldName, const std::string& newName);
    static void RemoveFromProject(const std::string& name);

    // Name-list helpers. Whether "All" is compared with or without regard to case differs
    // between them, as the project files written so far rely on.
    static void SetToAll(CBuildConfigNameList& list);
    static void ClearConfigList(CBuildConfigNameList& list);
    static bool IsAllConfigs(const CBuildConfigManager* manager, const CBuildConfigNameList& list);
    static bool IsInConfig(const CBuildConfigManager* manager, const std::string& name,
                           const CBuildConfigNameList& list);
    static void AddConfigName(const CBuildConfigManager* manager, const std::string& name,
                              CBuildConfigNameList& list);
    static void RemoveConfigName(const CBuildConfigManager* manager, const std::string& name,
                                 CBuildConfigNameList& list);
    // For a deleted configuration.
    static void DropConfigName(const std::string& name, CBuildConfigNameList& list);
    // For a renamed configuration: the new name moves to the end of the list.
    static void RenameConfigName(const std::string& oldName, const std::string& newName,
                                 CBuildConfigNameList& list);
    static void AddConfigNames(const CBuildConfigManager* manager,
                               const CBuildConfigNameList& source, CBuildConfigNameList& target);
    static void RemoveConfigNames(const CBuildConfigManager* manager,
                                  const CBuildConfigNameList& source, CBuildConfigNameList& target);
    static std::string JoinConfigNames(const CBuildConfigNameList& list,
                                       const std::string& separator);

    // The BuildConfigurations element with one BuildConfig per configuration, as the next
    // child of the current element.
    bool WriteXML(CXMLOutput out) const;
    // Replaces the configurations with those of the BuildConfigurations child of the current
    // element; false (the list kept) when there is none. Unreadable entries are dropped.
    bool ReadXML(CQNXMLDocument& doc, CCodeSigningNotices* notices = nullptr);

    // The archive form: a version, then the configurations as an object list. Loading
    // replaces every configuration.
    void Serialize(CArchive& ar);

private:
    CObjectList<CBuildConfig> m_configs;
};
