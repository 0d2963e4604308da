// The installed action plug-ins: every accepted ".lmd" file of the Plugins folder tree.
#pragma once

#include "actions/ActionPluginInfo.h"
#include "platform/ObjectList.h"

class CActionPluginManager {
public:
    explicit CActionPluginManager(int hostLevel = CActionPluginInfo::kHostLevel) : m_nHostLevel(hostLevel) {}

    void ScanPluginFolder();
    CActionPluginInfo* FindPlugin(const std::string& relativePath) const;
    void RemoveAll() { m_Plugins.RemoveAll(); }

    const CObjectList<CActionPluginInfo>& GetPlugins() const { return m_Plugins; }

private:
    int m_nHostLevel;
    CObjectList<CActionPluginInfo> m_Plugins;
};
