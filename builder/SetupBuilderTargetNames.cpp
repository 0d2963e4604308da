// Every name the setup records that Windows will create, gathered in one list and judged by
// one rule (TargetNames.h), so that no list of the project reaches a setup unchecked.
#include "builder/SetupBuilderBase.h"

#include "builder/TargetNames.h"
#include "model/base/DTSessionVarMgr.h"
#include "model/document/DesignDoc.h"
#include "platform/PathSeparators.h"

#include <optional>

namespace {

// The variables whose values become folders on the target whatever names them: the install
// folder, and the folder the shortcuts go to under the Start menu's programs.
struct CFolderVariable {
    const char* name;
    ETargetNameKind kind;
};
constexpr CFolderVariable kFolderVariables[] = {
    {"%AppFolder%", ETargetNameKind::FolderValue},
    {"%AppShortcutFolderName%", ETargetNameKind::SubfolderIfSet},
};

// How a name of the setup uses a variable as whole steps of its own: a folder's value may say
// where the folder lies only at its start; after a separator it holds names alone. A variable
// within a step makes no step of its own: that step is judged with it put in
// (AddStepsWithVariables).
std::optional<ETargetNameKind> StepUse(const CTargetName& name, const std::string& variable) {
    std::optional<ETargetNameKind> use;
    const std::string& text = name.text;
    for (size_t at = text.find(variable); at != std::string::npos; at = text.find(variable, at + 1)) {
        const size_t end = at + variable.size();
        if ((at > 0 && !IsPathSeparator(text[at - 1])) || (end < text.size() && !IsPathSeparator(text[end])))
            continue;
        const bool root = at == 0 && (name.kind == ETargetNameKind::Folder || name.kind == ETargetNameKind::FilePath);
        if (!root)
            return ETargetNameKind::SubfolderIfSet;
        use = ETargetNameKind::FolderValue;
    }
    return use;
}

// The session variables as the setup holds them, each once: constants put in and the author's
// variables expanded. The built-in ones the target fills (the Windows folders) are left out and
// stay as written, since the target gives them its own values; so do the variables a script or
// the user sets at install time, which the project does not list. Every other variable the
// setup holds is judged, whatever type its project gives it: a project may store an author's
// variable with the built-in ones' type, and the setup still puts its value in.
void AuthoredVariables(const CSessionVariableManager& variables, CSessionVariableManager& authored) {
    for (const auto& variable : variables.GetVariables())
        if (!(variable->m_nType == CSessionVar::TypeDesignTime && CDTSessionVarMgr::IsFilledByTarget(variable->m_strName)) &&
            !variable->m_strName.empty() && !authored.FindVariable(variable->m_strName))
            authored.SetVariable(variable->m_strName, variable->m_strValue, variable->m_nType);
}

// Adds the values of the session variables that become folders or names on the target.
void AddSessionVariables(const CSessionVariableManager& authored, std::vector<CTargetName>& names) {
    const size_t listed = names.size();
    for (const auto& variable : authored.GetVariables()) {
        std::optional<ETargetNameKind> kind;
        for (const CFolderVariable& folder : kFolderVariables)
            if (variable->m_strName == folder.name)
                kind = folder.kind;
        for (size_t i = 0; i < listed && kind != ETargetNameKind::SubfolderIfSet; ++i)
            if (const std::optional<ETargetNameKind> use = StepUse(names[i], variable->m_strName))
                kind = use;
        if (kind)
            names.push_back({*kind, "value of session variable " + PrintableName(variable->m_strName),
                             authored.ExpandSessionVariables(variable->m_strValue)});
    }
}

// Adds, for each step of the first LISTED names that holds a variable within it (with text
// around it: "x%V%", "%A%%B%"), that step as the target will see it, with the variables put
// in. A value may add steps there, but each is a name the setup creates: it never steps out
// with "..", and it says where the folder lies only at the start of a destination.
void AddStepsWithVariables(const CSessionVariableManager& authored, size_t listed, std::vector<CTargetName>& names) {
    // A name holds a variable only where the first character of one is: most names hold none.
    std::string firsts;
    for (const auto& variable : authored.GetVariables())
        if (firsts.find(variable->m_strName[0]) == std::string::npos)
            firsts += variable->m_strName[0];
    for (size_t i = 0; i < listed; ++i) {
        if (names[i].text.find_first_of(firsts) == std::string::npos)
            continue;
        const std::string text = names[i].text;
        const ETargetNameKind owner = names[i].kind;
        const std::string owned = names[i].what;
        for (size_t start = 0; start <= text.size();) {
            size_t end = start;
            while (end < text.size() && !IsPathSeparator(text[end]))
                ++end;
            const std::string step = text.substr(start, end - start);
            std::string with;
            for (const auto& variable : authored.GetVariables())
                if (step != variable->m_strName && step.find(variable->m_strName) != std::string::npos)
                    with += std::string(with.empty() ? " with session variable " : " and ") +
                            PrintableName(variable->m_strName) + " set to " +
                            QuotedTargetName(authored.ExpandSessionVariables(variable->m_strValue));
            if (!with.empty()) {
                const bool root = start == 0;
                std::string value = authored.ExpandSessionVariables(step);
                // After a separator, the separators a value starts with are read as that one.
                if (!root)
                    value.erase(0, value.find_first_not_of("\\/"));
                const bool folder = owner == ETargetNameKind::Folder || owner == ETargetNameKind::FilePath;
                names.push_back({root && folder ? ETargetNameKind::FolderValue : ETargetNameKind::SubfolderIfSet,
                                 owned + " " + QuotedTargetName(text) + with, value});
            }
            start = end + 1;
        }
    }
}

} // namespace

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
    CSessionVariableManager authored;
    AuthoredVariables(m_SessionVarMgr, authored);
    const size_t listed = names.size();
    AddSessionVariables(authored, names);
    AddStepsWithVariables(authored, listed, names);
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
