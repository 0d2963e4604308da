// The parts of a project in the order of their archive form. The document and the build's copy
// of the project (which has parts of the same names) read and write them through this one list.
#pragma once

class CArchive;

template <class Project> void SerializeProjectItems(CArchive& ar, Project& project) {
    project.m_ArchiveFiles.Serialize(ar);
    project.m_ExternalFiles.Serialize(ar);
    project.m_BeforeInstallingScreens.Serialize(ar);
    project.m_DuringInstallingScreens.Serialize(ar);
    project.m_AfterInstallingScreens.Serialize(ar);
    project.m_Packages.Serialize(ar);
    project.m_SessionVarMgr.Serialize(ar);
    project.m_BuildConfigMgr.Serialize(ar);
    project.m_UninstallData.Serialize(ar);
    project.m_ProjectData.Serialize(ar);
    project.m_GlobalIncludes.Serialize(ar);
    project.m_Languages.Serialize(ar);
}
