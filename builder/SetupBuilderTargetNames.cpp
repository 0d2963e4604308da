// Every name the setup records that Windows will create, gathered in one list and judged by
// one rule (TargetNames.h), so that no list of the project reaches a setup unchecked.
#include "builder/SetupBuilderBase.h"

#include "builder/TargetNames.h"
#include "model/document/DesignDoc.h"
#include "platform/PathSeparators.h"

std::vector<CTargetName> CSetupBuilderBase::TargetNames() const {
    std::vector<CTargetName> names;
    auto add = [&](ETargetNameKind kind, const std::string& what, const std::string& text) {
        names.push_back({kind, what, text});
    };
    for (const CObjectList<CSetupFileData>* list : {&m_ArchiveFiles, &m_ExternalFiles}) {
        for (const auto& file : *list) {
            const std::string owner = PrintableName(file->FullName);
            add(ETargetNameKind::File, "file name of " + owner, file->FileName);
            add(ETargetNameKind::Folder, "destination of " + owner, file->Dest);
            if (file->HasShortcuts())
                add(ETargetNameKind::FileIfSet, "shortcut name of " + owner, file->SCDesc);
            if (file->SCCust)
                add(ETargetNameKind::Folder, "shortcut folder of " + owner, file->CustSCPath);
        }
    }
    // The setup unpacks them into one folder under the names they have here; plug-ins and
    // their support files are primer files too.
    for (const std::string& primer : m_PrimerFilePaths)
        add(ETargetNameKind::File, "file name of primer file " + PrintableName(primer), FileNameOf(primer));
    for (const auto& module : m_ProjectData.DependencyModules) {
        const std::string owner = "dependency module " + PrintableName(module->Name);
        add(ETargetNameKind::Folder, "folder of " + owner, module->RuntimeTempFolder);
        for (const auto& file : module->SupportFiles)
            add(ETargetNameKind::File, "file name of " + owner + "'s file " + PrintableName(file->File),
                FileNameOf(file->File));
    }
    if (m_ProjectData.Create)
        add(ETargetNameKind::FilePath, "setup log file", m_ProjectData.Filename);
    const CUninstallData& uninstall = m_UninstallData;
    if (uninstall.CreateUninstall) {
        add(ETargetNameKind::Folder, "uninstall files folder", uninstall.UninstallFilesFolder);
        add(ETargetNameKind::FileIfSet, "uninstall configuration file name", uninstall.CfgFile);
        add(ETargetNameKind::FilePath, "uninstaller path", uninstall.UninstallEXELocation);
        if (uninstall.CreateAppFldSC)
            add(ETargetNameKind::FileIfSet, "uninstall shortcut name", uninstall.AppFldSCDesc);
        if (uninstall.LFCreate)
            add(ETargetNameKind::FilePath, "uninstall log file", uninstall.LFFilename);
    }
    return names;
}

int CSetupBuilderBase::CheckTargetNames() {
    int result = 0;
    for (const CTargetName& name : TargetNames()) {
        if (const std::string fault = TargetNameFault(name); !fault.empty()) {
            ReportError(TargetNameRefusal(name, fault), kErrUnsafeTargetName);
            result = kErrUnsafeTargetName;
        }
    }
    // The installed path as it will be on a usual machine: the folder variables take their
    // design-time values.
    const CDesignDoc* document = GetDocument();
    const CSessionVariableManager& variables = document ? document->m_SessionVarMgr : m_SessionVarMgr;
    for (const CObjectList<CSetupFileData>* list : {&m_ArchiveFiles, &m_ExternalFiles}) {
        for (const auto& record : *list) {
            if (!TargetNameFault({ETargetNameKind::File, {}, record->FileName}).empty() ||
                !DestinationFault(record->Dest).empty())
                continue;
            if (record->Dest.empty())
                ReportWarning("No destination folder is set for " + PrintableName(record->FullName) +
                                  ": the setup holds it with an empty destination, as the project does.",
                              kWarnNoDestination);
            const std::string folder = variables.ExpandSessionVariables(record->Dest);
            const bool joined = !folder.empty() && IsPathSeparator(folder.back());
            const std::string installed = folder + (joined ? "" : "\\") + record->FileName;
            if (installed.size() > kMaxTargetPathLength)
                ReportWarning("The installed path of " + PrintableName(record->FullName) + " is " +
                                  std::to_string(installed.size()) +
                                  " characters long with its folder variables' usual values, more than the " +
                                  std::to_string(kMaxTargetPathLength) +
                                  " that Windows programs without long-path support open: " +
                                  QuotedTargetName(installed),
                              kWarnLongTargetPath);
        }
    }
    return result;
}
