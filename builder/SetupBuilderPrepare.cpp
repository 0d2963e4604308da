// The steps that fit the build copy to its build configuration before anything is checked or
// collected: constants from an unattended build's file, the design-time constants expanded in
// every text, and the items the configuration does not take removed.
#include "builder/SetupBuilderBase.h"

#include "builder/FolderReferenceExpander.h"
#include "builder/VRK7BuildSettings.h"
#include "builder/config/BuildConfig.h"
#include "common/QNIniFile.h"
#include "common/TextFormatting.h"
#include "model/document/DesignDoc.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"

#include <string_view>
#include <unordered_map>

namespace {

constexpr const char* kConstantsSection = "Constants";
constexpr const char* kNoValue = "__NONE__";
// What the log shows for a constant a certificate password field refers to.
constexpr const char* kMaskedValue = "****";

bool IsPasswordConstant(const CBuildConfig& config, const std::string& name) {
    if (name.empty())
        return false;
    const CCodeSigningSettings& signing = config.CodeSigning;
    return signing.CodeSignCertificatePasswordSHA256.find(name) != std::string::npos ||
           signing.CodeSignCertificatePasswordSHA1.find(name) != std::string::npos;
}

// Source folder and file name of an entry, as the log shows it.
std::string EntryPath(const CSetupFileData& entry) {
    return WithoutTrailingSeparators(entry.Source) + "/" + entry.FileName;
}

} // namespace

int CSetupBuilderBase::ReadUnattendedConstants() {
    if (!m_pDocument || !m_pDocument->GetRunState().unattendedBuild)
        return 0;
    const std::string path = m_pDocument->GetRunState().constantsFile;
    if (path.empty())
        return 0;
    OutputLine("Reading in unattended build constants file...");
    if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) {
        ReportError("Could not find unattended build constants file: " + path, kErrNoUnattendedConstants);
        return kErrNoUnattendedConstants;
    }
    // The file is read once, whatever the number of its constants. Only a regular file is read
    // (a named pipe would hold the build), in 8-bit text or UTF-16 after its byte-order mark.
    CQNIniFile file;
    file.SetFileName(path, false);
    std::vector<std::pair<std::string, std::string>> constants;
    std::string reason;
    if (!file.ReadSectionKeyValues(kConstantsSection, kNoValue, &constants, &reason)) {
        ReportError("Could not read build constants file: " + path + " (" + reason + ")", kErrUnattendedConstants);
        return kErrUnattendedConstants;
    }
    if (constants.empty())
        OutputLine(std::string("> The file sets no constants: it has no entries in section \"") + kConstantsSection +
                   "\"");
    CBuildConfig* config = m_pBuildSettings ? m_pBuildSettings->m_pBuildConfig : nullptr;
    // The configuration's constants by name (the first of a name, as a lookup finds it), so that
    // a file of many constants costs one look-up each.
    std::unordered_map<std::string_view, CBCVar*> defined;
    if (config)
        for (size_t i = 0; i < config->Vars.GetCount(); ++i)
            defined.emplace(config->Vars[i]->Name, config->Vars[i]);
    std::string line;
    for (const auto& [key, value] : constants) {
        if (const auto found = defined.find(key); found != defined.end())
            found->second->Value = value;
        const bool secret = config && IsPasswordConstant(*config, key);
        // A control character of the file (an escape sequence, a bell) never reaches the
        // terminal or the log as it is.
        line.assign("> Constant set: ");
        AppendEscapedControlCharacters(line, key);
        line.append(" = ");
        if (secret)
            line.append(kMaskedValue);
        else
            AppendEscapedControlCharacters(line, value);
        OutputLine(line);
    }
    return 0;
}

int CSetupBuilderBase::LocateBuildConfiguration() {
    OutputLine("Locating build configuration...");
    CBuildConfig* config = m_pBuildSettings ? m_pBuildSettings->m_pBuildConfig : nullptr;
    if (!config) {
        OutputLine("> Build configuration not specified");
        return 0;
    }
    OutputLine("> Using build configuration: " + config->Name);
    if (config->Platform == 0)
        OutputLine("> Target platform: 32-bit (x86)");
    else if (config->Platform == 1)
        OutputLine("> Target platform: 64-bit (x64)");
    OutputLine("Expanding design-time constants...");
    ExpandDesignTimeConstants(config);
    return PumpAndPollCancelled() ? kErrCancelled : 0;
}

int CSetupBuilderBase::ExpandDesignTimeConstants(CBuildConfig* config) {
    if (!config)
        return kErrInvalidPointer;
    if (m_pDocument)
        m_pDocument->SetBuiltInConstants(config, &m_ConstantTable);
    const CSessionVariableManager& table = m_ConstantTable;
    auto expand = [&table](std::string& text) { text = table.ExpandSessionVariables(text); };

    for (std::string* text : {&config->OutputFolder, &config->Filename, &config->PreBuildProg,
                              &config->PreBuildCmdLine, &config->PostBuildProg, &config->PostBuildCmdLine})
        expand(*text);
    CCodeSigningSettings& signing = config->CodeSigning;
    for (std::string* text :
         {&signing.CodeSignLocation, &signing.CodeSignCertificateFileSHA256, &signing.CodeSignCertificatePasswordSHA256,
          &signing.CodeSignTimeStampURLSHA256, &signing.CodeSignArgumentsSHA256, &signing.CodeSignTimeStampURLSHA1,
          &signing.CodeSignArgumentsSHA1, &signing.CodeSignCertificateFileSHA1,
          &signing.CodeSignCertificatePasswordSHA1, &signing.CodeSignDescription, &signing.CodeSignDescriptionURL})
        expand(*text);
    for (std::string* text :
         {&config->CustomIconFile, &config->ResourceCompanyName, &config->ResourceCopyright,
          &config->ResourceFileDescription, &config->ResourceFileVersion, &config->ResourceInternalName,
          &config->ResourcePrivateBuild, &config->ResourceProductName, &config->ResourceComments,
          &config->ResourceProductVersion, &config->ResourceSpecialBuild, &config->ResourceTrademarks})
        expand(*text);

    // Each element is followed by a pump and poll; a cancel skips the lists after it.
    int result = 0;
    auto each = [&](const auto& list, auto&& action) {
        for (const auto& item : list) {
            if (result)
                return;
            action(*item);
            if (PumpAndPollCancelled())
                result = kErrCancelled;
        }
    };
    auto expandFile = [&table](CSetupFileData& file) { file.ExpandConstants(table); };
    auto expandScreen = [&table](CVRKScreenBase& screen) { screen.ExpandSessionVariables(table); };
    each(m_ArchiveFiles, expandFile);
    each(m_ExternalFiles, expandFile);
    each(m_BeforeInstallingScreens, expandScreen);
    each(m_DuringInstallingScreens.GetScreens(), expandScreen);
    each(m_AfterInstallingScreens, expandScreen);
    each(m_ProjectData.Events, [&](CQNEvent& event) { expand(event.m_strScript); });
    each(m_Packages, [&table](CVRKPackage& package) { package.ExpandConstants(table); });

    m_UninstallData.ExpandConstants(table);
    m_ProjectData.ExpandConstants(table);
    m_SessionVarMgr.ExpandValues(table);
    for (const auto& include : m_GlobalIncludes.GetFiles())
        include->ExpandSessionVariables(table);
    // A project that travels names its messages files from the program folder ("#VRKDIR#\...").
    for (const auto& language : m_Languages)
        expand(language->m_strMsgFile);

    PumpMessages();
    if (IsCancelled() && result == 0) {
        ReportError(kCancelledText, kErrCancelled);
        result = kErrCancelled;
    }
    return result;
}

int CSetupBuilderBase::ExcludeFilesNotInConfiguration() {
    OutputLine("Excluding files not in the current build configuration...");
    CBuildConfig* config = m_pBuildSettings ? m_pBuildSettings->m_pBuildConfig : nullptr;
    // Without a configuration nothing can be told apart, so everything stays.
    if (!config)
        return 0;
    int result = 0;
    int excluded = 0;
    auto exclude = [&](CObjectList<CSetupFileData>& list, const char* kind) {
        // Kept entries are moved into a fresh list in order, so a long list costs one pass.
        std::vector<CSetupFileData*> kept;
        std::vector<CSetupFileData*> all;
        all.reserve(list.GetCount());
        while (!list.IsEmpty())
            all.push_back(list.Detach(list.GetCount() - 1));
        size_t next = all.size();
        while (next > 0 && result == 0) {
            CSetupFileData* entry = all[--next];
            all[next] = nullptr;
            if (!CBuildConfigManager::IsInConfig(&m_BuildConfigMgr, config->Name, entry->BuildConfigs)) {
                OutputLine(std::string("> ") + kind + " File Excluded: " + EntryPath(*entry));
                delete entry;
                ++excluded;
            } else {
                kept.push_back(entry);
            }
            if (PumpAndPollCancelled())
                result = kErrCancelled;
        }
        for (CSetupFileData* entry : kept)
            list.AddTail(entry);
        // What a cancel left unvisited stays, in its order.
        while (next > 0)
            list.AddTail(all[--next]);
    };
    exclude(m_ArchiveFiles, "Archive");
    exclude(m_ExternalFiles, "External");
    OutputLine("> " + std::to_string(excluded) + " files excluded from the build");
    return result;
}

int CSetupBuilderBase::ExcludeDependencyModules() {
    OutputLine("Excluding dependency modules not in the current build configuration...");
    CBuildConfig* config = m_pBuildSettings ? m_pBuildSettings->m_pBuildConfig : nullptr;
    if (!config)
        return 0;
    CObjectList<CSetupDependency>& modules = m_ProjectData.DependencyModules;
    for (size_t i = 0; i < modules.GetCount();) {
        const CSetupDependency* module = modules[i];
        if (!CBuildConfigManager::IsInConfig(&m_BuildConfigMgr, config->Name, module->BuildConfigs)) {
            OutputLine("> Dependency Module Excluded: " + module->Name);
            modules.RemoveAt(i);
        } else {
            ++i;
        }
        if (PumpAndPollCancelled())
            return kErrCancelled;
    }
    return 0;
}

int CSetupBuilderBase::ExpandFolderReferences() {
    OutputLine("Expanding folder references...");
    CBuildTimeFolderRefExpander expander;
    int result = expander.Expand(&m_ArchiveFiles, this);
    if (result == 0)
        result = expander.Expand(&m_ExternalFiles, this);
    return result;
}

int CSetupBuilderBase::ExcludeGlobalScriptFiles() {
    OutputLine("Excluding global script files not in the current build configuration...");
    CBuildConfig* config = m_pBuildSettings ? m_pBuildSettings->m_pBuildConfig : nullptr;
    if (!config)
        return 0;
    CObjectList<CGlobalIncludeLuaFile>& includes = m_GlobalIncludes.GetFiles();
    for (size_t i = 0; i < includes.GetCount();) {
        if (!CBuildConfigManager::IsInConfig(&m_BuildConfigMgr, config->Name, includes[i]->BuildConfigs)) {
            OutputLine("> Script File Excluded: " + includes[i]->Filename);
            includes.RemoveAt(i);
        } else {
            ++i;
        }
    }
    return 0;
}
