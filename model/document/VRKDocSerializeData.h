// The parts of a project that the project file reads and writes, as pointers into the
// document (none owned). A part left null is reported by the serializer as missing.
#pragma once

#include "platform/Archive.h"
#include "platform/ObjectList.h"

class CActionPluginManager;
class CDuringInstallingScreenData;
class CProjectData;
class CSetupFileData;
class CUninstallData;
class CVRKPackage;
class CVRKScreenBase;
class CVRKLanguageMap;
class CSessionVariableManager;
class CBuildConfigManager;
class CGlobalIncludeLuaFileManager;
struct CCodeSigningNotices;

class CVRKDocSerializeData : public CObject {
    VRK_DECLARE_SERIAL(CVRKDocSerializeData)
public:
    CObjectList<CSetupFileData>* m_pArchiveFiles = nullptr;
    CDuringInstallingScreenData* m_pDuringScreens = nullptr;
    CObjectList<CSetupFileData>* m_pExternalFiles = nullptr;
    CObjectList<CVRKScreenBase>* m_pBeforeScreens = nullptr;
    CObjectList<CVRKScreenBase>* m_pAfterScreens = nullptr;
    CObjectList<CVRKPackage>* m_pPackages = nullptr;
    CUninstallData* m_pUninstallData = nullptr;
    CProjectData* m_pProjectData = nullptr;
    CObjectList<CVRKLanguageMap>* m_pLanguages = nullptr;
    CSessionVariableManager* m_pSessionVars = nullptr;
    CBuildConfigManager* m_pBuildConfigs = nullptr;
    CGlobalIncludeLuaFileManager* m_pIncludes = nullptr;
    // The program version written as ProductVersion.
    std::string m_strProgramVersion;
    // The installed action plug-ins, whose files the project's plug-ins take when read.
    const CActionPluginManager* m_pInstalledPlugins = nullptr;
    // Where reading older code-signing forms raises its notices (retired tool, changed
    // settings, a password that could not be kept); none when nobody shows them.
    CCodeSigningNotices* m_pCodeSigningNotices = nullptr;
};
