// One action plug-in: a library in the Plugins folder that adds actions to the installer's
// script language, described by its exports or by its folder's template file.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"

#include <string>
#include <vector>

class CQNXMLDocument;

class CActionPluginInfo : public CObject {
    VRK_DECLARE_SERIAL(CActionPluginInfo)
public:
    static constexpr int kHostLevel = 2;

    explicit CActionPluginInfo(int hostLevel = kHostLevel);

    std::vector<std::string> m_BuildConfigs{"All"};
    std::string m_strFilePath;
    std::string m_strRelativePath;
    std::string m_strName;
    std::string m_strInterfaceFile;
    std::string m_strVersion;
    std::string m_strAuthorInfo;
    std::string m_strActionXML;
    std::string m_strLuaVersion;
    int m_nSDKVersion = -1;
    int m_nPlatform = 0;
    int m_nHostLevel;

    bool LoadFromFile(const std::string& path);
    void LoadDescription();
    bool ReadPluginTemplate();
    std::string GetPluginTemplatePath() const;

    std::string QueryPluginName() const;
    std::string QueryPluginVersion() const;
    std::string QueryAuthorInfo() const;
    std::string QueryActionXML() const;
    std::string QueryLuaVersion() const;
    int QuerySDKVersion() const;
    bool IsSDKVersionSupported() const { return m_nSDKVersion >= m_nHostLevel; }

    bool ShowHelpForPlugin() const;
    bool ShowHelpForAction(const std::string& action) const;

    bool WriteXML(CXMLOutput out) const;
    bool ReadXML(CQNXMLDocument& doc);
    void Serialize(CArchive& ar) override;

    // The folder of the plug-in file, without a trailing separator.
    std::string GetPluginFolder() const;

private:
    std::string QueryText(const char* exportName, size_t bufferSize) const;
    bool CallHelp(const std::string* action) const;
};

// Plug-in paths compare without regard to case, and either separator stands for the other.
bool SamePluginPath(const std::string& a, const std::string& b);

// Why a plug-in that a project names cannot be used: "  (file not found)",
// "  (failed to load plugin)", "  (unsupported plugin version)", or empty.
std::string DescribePluginProblem(const std::string& pluginsFolder, const std::string& relativePath);
