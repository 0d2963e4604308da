#include "model/document/DesignDoc.h"

#include "common/DirectoryManager.h"
#include "common/PathFunctions.h"
#include "common/QNGetFileVersionInfo.h"
#include "common/QNStringSearchReplace.h"
#include "common/SaveQuestion.h"
#include "common/StringOrdering.h"
#include "model/document/DocumentPackages.h"
#include "model/document/ProjectArchiveItems.h"
#include "model/document/ProjectFolderMove.h"
#include "model/document/VRKDocSerializeData.h"
#include "model/document/VRKXMLDocumentSerializer.h"
#include "actions/ActionTemplate.h"
#include "platform/AppProfile.h"
#include "platform/Archive.h"
#include "platform/FileFind.h"
#include "platform/FileOperations.h"
#include "platform/HeldFolder.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"
#include "platform/ShellFolders.h"
#include "settings/CurrentPreferences.h"


#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace {

constexpr const char* kAutosaveFolderName = "Autosave";

// Whether NAME is one an autosave copy is given: "autosave_" and the date and time the copy was
// made ("2026-12-17_09-05-00"), then ".vrk".
bool IsAutosaveCopyName(const std::string& name) {
    constexpr std::string_view kShape = "autosave_0000-00-00_00-00-00.vrk";
    if (name.size() != kShape.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (kShape[i] == '0' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != kShape[i])
            return false;
    return true;
}

// A project file always names a saving version: a project never saved is written with this
// program's, and stays unsaved itself. Read back without one, the file would be taken for a
// project older than 7.0.2 and have its scripts rewritten.
class CSavingVersionForWrite {
public:
    CSavingVersionForWrite(std::string& version, const std::string& program) : m_version(version) {
        if (m_version.empty()) {
            m_version = program;
            m_stamped = true;
        }
    }
    ~CSavingVersionForWrite() {
        if (m_stamped)
            m_version.clear();
    }
    CSavingVersionForWrite(const CSavingVersionForWrite&) = delete;
    CSavingVersionForWrite& operator=(const CSavingVersionForWrite&) = delete;

private:
    std::string& m_version;
    bool m_stamped = false;
};

CDesignDoc* g_currentDoc = nullptr;

constexpr uint32_t kMajorVersion = 9;
constexpr uint32_t kMinorVersion = 0;
constexpr const char* kProductName = "Varkona";
// The version written into project files when the program file carries none.
constexpr const char* kFallbackProgramVersion = "9.0.0.0";

size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

// At most this many problems of a load are listed in its message box; a hostile file can hold
// thousands.
constexpr size_t kShownLoadProblems = 20;

} // namespace

CDesignDoc* CDesignDoc::GetCurrent() { return g_currentDoc; }

CDesignDoc::CDesignDoc(CDesignRunState* runState)
    : CUndo(kUndoLevels, kUndoGrowth), m_runState(runState ? runState : &m_ownRunState) {
    g_currentDoc = this;
    m_previousScreenProject = CScreenProject::Install(this);
    InstallDocumentPackages();
    m_previousBuildConfigProject = CBuildConfigProject::Install(this);
    m_nScriptCheckPending = m_runState->scriptCheckPending ? 1 : 0;
    m_clock = [] { return std::time(nullptr); };
    LoadManagers();
}

CDesignDoc::~CDesignDoc() {
    if (g_currentDoc == this) {
        g_currentDoc = nullptr;
        // The sources point into this document; records made after it get the plain defaults.
        CSetupFileData::SetXMLWriteOptionsSource(nullptr);
        CBuildConfigDefaults::Install(m_previousBuildConfigDefaults);
        CDirectoryManager::SetProjectPathSource(nullptr);
        SetCurrentPreferencesSource(nullptr);
    }
    if (CScreenProject::Current() == this)
        CScreenProject::Install(m_previousScreenProject);
    if (CBuildConfigProject::Current() == this)
        CBuildConfigProject::Install(m_previousBuildConfigProject);
}

std::string CDesignDoc::ExpandVariables(const std::string& text) const {
    return m_SessionVarMgr.ExpandSessionVariables(text);
}

void CDesignDoc::SetSessionVariable(const std::string& name, const std::string& value, int kind) {
    m_SessionVarMgr.SetVariable(name, value, kind);
}

std::vector<CVRKScreenBase*> CDesignDoc::GetThemedScreens() {
    std::vector<CVRKScreenBase*> screens;
    for (auto* list : {&m_BeforeInstallingScreens, &m_AfterInstallingScreens, &m_DuringInstallingScreens.GetScreens(),
                       &m_UninstallData.BeforeScreens, &m_UninstallData.AfterScreens,
                       &m_UninstallData.DuringScreens.GetScreens()})
        for (const auto& screen : *list)
            screens.push_back(screen.get());
    return screens;
}

bool CDesignDoc::IsKnownLanguage(const CVRKLanguageMap& language) const {
    return m_LanguageMap.FindLanguage(language.m_nPrimary, language.m_secondary) != nullptr;
}

void CDesignDoc::LoadManagers() {
    m_strCurrentFilter = GetProfileString("Preferences", "CurrentFilter", "");
    m_nFilterOn = GetProfileInt("Preferences", "FilterOn", 0);
    InitProgramPaths();

    m_Preferences.Load();
    RaiseCodeSigningNotices(m_Preferences.GetCodeSigningNotices());
    InstallPreferenceSources();

    m_Themes.SetProject(this);
    m_Themes.LoadThemes(CVRKThemeManager::GetThemeFolders(m_Preferences.AdditionalThemesFolder));

    m_SessionVarMgr.m_defaultsFile = GetProgramFile(14);

    if (m_LanguageMap.LoadLanguageMap(GetProgramFile(15)))
        m_LanguageMap.LinkMessageFiles(GetProgramFolder(16));
    else
        ShowMessage("Failed to Read Language Map", m_LanguageMap.GetErrorText(), MB_OK | MB_ICONERROR);

    if (!m_ActionTemplates.LoadTemplates(GetProgramFolder(17)))
        ShowMessage("Failed to initialize action templates.", "Error", MB_OK | MB_ICONEXCLAMATION);
    m_HelpTopics.LoadTopicMap(GetProgramFile(1), "vrkhelp.chm", GetProgramFile(0));
    // F1 on an action finds its page through the catalogue, or its plug-in's own help.
    m_HelpTopics.SetActionSources(
        [this](const std::string& name) -> std::optional<CActionHelpSource> {
            const CActionTemplate* action = m_ActionTemplates.FindTemplate(name);
            if (!action)
                return std::nullopt;
            return CActionHelpSource{action->m_nSourceKind, action->m_strPluginPath};
        },
        [this](const std::string& pluginPath, const std::string& action) -> std::optional<bool> {
            const CActionPluginInfo* plugin = m_ActionPlugins.FindPlugin(pluginPath);
            if (!plugin)
                return std::nullopt;
            return plugin->ShowHelpForAction(action);
        });
    m_Fonts.SetFileNamePattern("setup%d.ttf");
    m_ActionPlugins.ScanPluginFolder();
    LoadFilters();
    m_Importers.LoadImporters(GetProgramFolder(8));
}

void CDesignDoc::RaiseCodeSigningNotices(const CCodeSigningNotices& notices) {
    if (notices.retiredTool)
        m_nRetiredSigningToolNotice = 1;
    if (notices.settingsChanged)
        m_nSigningSettingsNotice = 1;
    if (notices.passwordNotKept)
        m_nPasswordNotKeptNotice = 1;
}

void CDesignDoc::InstallPreferenceSources() {
    CSetupFileData::SetXMLWriteOptionsSource([this] {
        return CSetupFileData::XMLWriteOptions{m_Preferences.SaveFileTimeStatInfo != 0,
                                               m_Preferences.SaveFileVersionInfo != 0};
    });
    CBuildConfigDefaults::Install(m_Preferences.GetBuildConfigDefaults(m_strProgramVersion));
    CDirectoryManager::SetProjectPathSource([this] { return m_strPathName; });
    SetCurrentPreferencesSource([this] { return &m_Preferences; });
}

void CDesignDoc::LoadFilters() {
    const std::string userFile = GetProgramFile(7);
    const std::string defaultFile = GetProgramFile(8);
    if (!PathExists(userFile)) {
        if (m_Filters.LoadFilters(defaultFile))
            m_Filters.SaveFilters(userFile);
        else
            ShowMessage("Failed to initialize default filters: " + defaultFile);
        return;
    }
    if (m_Filters.LoadFilters(userFile))
        return;
    ShowMessage("Failed to initialize user filters: " + userFile);
    if (m_Filters.LoadFilters(defaultFile))
        m_Filters.SaveFilters();
}

void CDesignDoc::InitProgramPaths() {
    m_strSystemFolder = GetShellFolderPath(CSIDL_SYSTEM);
    m_strWindowsFolder = GetShellFolderPath(CSIDL_WINDOWS);
    const std::string exe = GetModuleFileName();
    m_strProgramFolder = GetProgramDataFolder();
    m_strProgramVersion = CQNGetFileVersionInfo().GetFileVersion(exe);
    if (m_strProgramVersion.empty())
        m_strProgramVersion = kFallbackProgramVersion;
}

void CDesignDoc::DeleteContents() {
    WriteProfileString("Preferences", "CurrentFilter", m_strCurrentFilter);
    WriteProfileInt("Preferences", "FilterOn", m_nFilterOn);
    m_ArchiveFiles.RemoveAll();
    m_ExternalFiles.RemoveAll();
    m_ProjectData.SetDefaults();
    m_BeforeInstallingScreens.RemoveAll();
    m_AfterInstallingScreens.RemoveAll();
    m_Packages.RemoveAll();
    m_UninstallData.RemoveAll();
    m_SessionVarMgr.DeleteAll();
    m_GlobalIncludes.DeleteAll();
    m_BuildConfigMgr.DeleteAll();
    m_Languages.RemoveAll();
    m_Fonts.RemoveAll();
    m_BuiltInConstants.DeleteAll();
    m_nBuildRunning = 0;
    m_DuringInstallingScreens.Reset();
}

void CDesignDoc::SetPathName(const std::string& path) {
    // What was known of the old name's file says nothing of the new one's.
    if (path != m_strPathName)
        m_savedFile.reset();
    m_strPathName = path;
    if (m_stateObserver)
        m_stateObserver();
}

void CDesignDoc::SetModifiedFlag(bool modified) {
    m_bModified = modified;
    if (m_stateObserver)
        m_stateObserver();
}

std::string CDesignDoc::GetTitle() const {
    if (m_strPathName.empty())
        return "Untitled";
    const size_t cut = LastSeparator(m_strPathName);
    const std::string name = cut == std::string::npos ? m_strPathName : m_strPathName.substr(cut + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool CDesignDoc::SaveModified() {
    if (!m_bModified)
        return true;
    const std::string name = m_strPathName.empty() ? GetTitle() : m_strPathName;
    switch (ShowMessage("Save changes to " + name + "?", "Varkona", MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL: return false;
    case IDYES: return DoSave(m_strPathName);
    default: return true;
    }
}

bool CDesignDoc::OnNewDocument() {
    DeleteContents();
    SetPathName(std::string());
    InitNewProject();
    return true;
}

bool CDesignDoc::OnOpenDocument(const std::string& path) {
    // Only a regular file can hold a project: anything else is refused before the open project
    // is touched, and never becomes a new project under its name.
    if (const std::string kind = NonRegularFileKind(path); !kind.empty()) {
        ReportLoadFailure(path, "Cannot open \"" + path + "\": it is " + kind + ", not a project file.");
        return false;
    }
    CFindData found;
    const bool exists = GetFindData(path, found);
    if (exists && (found.attributes & FILE_ATTRIBUTE_READONLY) && !m_runState->unattendedBuild) {
        char text[4096];
        std::snprintf(text, sizeof text,
                      "The file \"%s\" is read-only.\nYou will not be able to save changes made to this "
                      "file.  Are you sure that you want to open this file?",
                      path.c_str());
        if (ShowMessage(text, "File is Read-Only", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    DeleteContents();
    // Taken before the file is read: a change while it is read is asked about at the next save.
    std::optional<vrk::CSavedFile> opened = vrk::SavedFileAt(path);

    bool result = true;
    if (exists && found.size == 0 && m_runState->unattendedBuild) {
        // An empty file is a new project to the design window, but a build of it would make a
        // default setup the user never described.
        ReportLoadFailure(path, "The project file is empty (0 bytes).");
        InitNewProject();
        m_strPathName.clear();
        SetModifiedFlag(false);
        return false;
    }
    if (exists && found.size > 0) {
        if (!LoadProjectFile(path)) {
            // Nothing half-read stays behind to be saved over the project that failed to load.
            DeleteContents();
            SetPathName(std::string());
            SetModifiedFlag(false);
            ClearUndoList();
            ClearRedoList();
            SaveUndoState();
            return false;
        }
    } else {
        if (!exists) {
            if (m_runState->unattendedBuild)
                ReportLoadFailure(path, std::strerror(ENOENT));
            else
                ShowMessage("Failed to find project file: " + path, "Notice", MB_OK | MB_ICONEXCLAMATION);
            result = false;
        }
        InitNewProject();
    }
    m_SessionVarMgr.SetDesignTimeValues();
    SetPathName(result ? path : std::string());
    // The digest stands for the bytes read only where the file is still the version it was taken
    // of once the load is done (a load reads one version, and refuses a file written in place
    // meanwhile); otherwise the next save goes by the file's stat alone.
    if (opened && opened->file) {
        const std::optional<vrk::CSavedFile> after = vrk::SavedFileAt(path, false);
        if (!after || !after->file || !(*after->file == *opened->file))
            opened->digest.reset();
    }
    if (result)
        m_savedFile = opened;
    m_Themes.UpdateScreenThemes(!m_runState->unattendedBuild, "");
    std::vector<std::string> plugins;
    for (const auto& plugin : m_ProjectData.ActionPlugins)
        plugins.push_back(plugin->m_strRelativePath);
    m_ActionTemplates.LoadPluginTemplates(plugins, m_ActionPlugins);
    ValidateLanguages();
    SyncLanguages();
    if (m_Preferences.AutoSaveEnabled && m_autoSaveTimer)
        m_autoSaveTimer(m_Preferences.AutoSaveInterval);
    m_ScreensDlgState[0] = m_ScreensDlgState[1] = m_ScreensDlgState[2] = m_ScreensDlgState[3] = -1;
    SetModifiedFlag(false);
    if (!m_runState->unattendedBuild)
        ShowCodeSigningNotices();
    ShowPasswordNotices();
    ClearUndoList();
    ClearRedoList();
    // An unattended build never edits the project: it needs no state to undo back to.
    if (!m_runState->unattendedBuild)
        SaveUndoState();
    m_savedStateId = CurrentStateId();
    return result;
}

void CDesignDoc::ShowCodeSigningNotices() {
    if (m_nRetiredSigningToolNotice && !m_nNoticesShown) {
        ShowMessage("Code signing with SignCode.exe is no longer supported in Varkona.\r\n\r\nPlease review and "
                    "update your code signing build and preference settings.",
                    "SignCode.exe No Longer Supported", MB_OK | MB_ICONINFORMATION);
        m_nRetiredSigningToolNotice = 0;
        SetModifiedFlag(true);
    }
    if (m_nSigningSettingsNotice && !m_nNoticesShown) {
        ShowMessage("The code signing settings in Varkona have changed.\r\n\r\nPlease review and update your "
                    "code signing build and preference settings.",
                    "New Code Signing Settings", MB_OK | MB_ICONINFORMATION);
        m_nSigningSettingsNotice = 0;
        SetModifiedFlag(true);
    }
}

void CDesignDoc::Notify(const std::string& text, const std::string& caption, unsigned icon) {
    if (!m_runState->unattendedBuild) {
        ShowMessage(text, caption, MB_OK | icon);
        return;
    }
    // An unattended run asks nothing: the notice becomes one line of its log.
    std::string line = caption + ": " + text;
    for (char& c : line)
        if (c == '\r' || c == '\n')
            c = ' ';
    std::FILE* log = m_runState->unattendedToStdout ? stdout : stderr;
    std::fprintf(log, "Warning: %s\r\n", line.c_str());
    std::fflush(log);
}

void CDesignDoc::ShowPasswordNotices() {
    // Neither notice names the password: it never reaches a message or a log.
    if (m_nPasswordNotKeptNotice) {
        Notify("A certificate password that an older file held could not be moved to the private password "
               "store, so it was not kept.\r\n\r\nPlease enter it again in the code signing settings.",
               "Certificate Password Not Kept", MB_ICONEXCLAMATION);
        m_nPasswordNotKeptNotice = 0;
    }
    if (m_nPasswordMovedNotice) {
        Notify("The project file holds a certificate password, which was moved to the private password store."
               "\r\n\r\nThe project is marked as changed: save it to remove the password from the project file.",
               "Certificate Password Moved", MB_ICONINFORMATION);
        m_nPasswordMovedNotice = 0;
        SetModifiedFlag(true);
    }
}

void CDesignDoc::ReportLoadFailure(const std::string& path, const std::string& text) {
    if (m_runState->unattendedBuild) {
        // One line of the log: the parser's message spans several.
        std::string reason;
        for (char c : text.empty() ? std::string("The project file could not be read.") : text) {
            const bool lineBreak = c == '\r' || c == '\n';
            if (!lineBreak)
                reason += c;
            else if (!reason.empty() && reason.back() != ' ')
                reason += ' ';
        }
        m_runState->openFailure = reason;
        m_runState->exitCode = -4;
        return;
    }
    ShowMessage(text.empty() ? "The project file \"" + path + "\" could not be read." : text,
                "Error Loading Document", MB_OK | MB_ICONERROR);
}

void CDesignDoc::ShowLoadProblems(const std::string& path) {
    if (m_loadProblems.empty())
        return;
    if (m_runState->unattendedBuild) {
        for (const std::string& problem : m_loadProblems)
            Notify(problem, "Project file " + path, 0);
        return;
    }
    std::string text = "Parts of the project \"" + path + "\" could not be read:\r\n";
    for (size_t i = 0; i < m_loadProblems.size() && i < kShownLoadProblems; ++i)
        text += "\r\n" + m_loadProblems[i];
    if (m_loadProblems.size() > kShownLoadProblems)
        text += "\r\n... and " + std::to_string(m_loadProblems.size() - kShownLoadProblems) + " more.";
    text += "\r\n\r\nSaving the project writes it without what was left out.";
    ShowMessage(text, "Project Read With Problems", MB_OK | MB_ICONEXCLAMATION);
}

CVRKDocSerializeData CDesignDoc::GetSerializeData() {
    CVRKDocSerializeData data;
    data.m_pArchiveFiles = &m_ArchiveFiles;
    data.m_pDuringScreens = &m_DuringInstallingScreens;
    data.m_pExternalFiles = &m_ExternalFiles;
    data.m_pBeforeScreens = &m_BeforeInstallingScreens;
    data.m_pAfterScreens = &m_AfterInstallingScreens;
    data.m_pPackages = &m_Packages;
    data.m_pUninstallData = &m_UninstallData;
    data.m_pProjectData = &m_ProjectData;
    data.m_pInstalledPlugins = &m_ActionPlugins;
    data.m_pLanguages = &m_Languages;
    data.m_pSessionVars = &m_SessionVarMgr;
    data.m_pBuildConfigs = &m_BuildConfigMgr;
    data.m_pIncludes = &m_GlobalIncludes;
    data.m_strProgramVersion = m_strProgramVersion;
    return data;
}

void CDesignDoc::ApplyVersionFixups() {
    if (m_strLoadedProductVersion == "7.0.0.0" && m_ProjectData.ActionDetailLevel == 0)
        m_ProjectData.ActionDetailLevel = 1;
    if (CompareVersionStrings(m_ProjectData.ProjFileSavedVer, "7.0.2.0") > 0)
        return;
    // Projects of those versions ended the setup with a bare exit call, which now needs
    // the reason the user aborted.
    CQNStringSearchReplace replacer;
    for (auto* list : {&m_BeforeInstallingScreens, &m_DuringInstallingScreens.GetScreens(), &m_AfterInstallingScreens,
                       &m_UninstallData.BeforeScreens, &m_UninstallData.DuringScreens.GetScreens(),
                       &m_UninstallData.AfterScreens})
        for (const auto& screen : *list)
            for (const auto& event : screen->GetEvents())
                replacer.ReplaceAllInPlace(event->m_strScript, "Application.Exit()",
                                           "Application.Exit(EXIT_REASON_USER_ABORTED)", true);
}

bool CDesignDoc::LoadProjectFile(const std::string& path) {
    CVRKDocSerializeData data = GetSerializeData();
    CCodeSigningNotices notices;
    data.m_pCodeSigningNotices = &notices;
    CVRKXMLDocumentSerializer serializer;
    serializer.AttachData(&data);
    const bool ok = serializer.LoadFromFile(path);
    m_strLoadedProductVersion = serializer.GetProductVersion();
    m_projectTextForm = ok ? serializer.GetTextForm() : CVRKXMLDocumentSerializer::TextForm();
    m_loadProblems.clear();
    if (!ok) {
        ReportLoadFailure(path, serializer.GetErrorText());
    } else {
        RaiseCodeSigningNotices(notices);
        // The preferences rewrite their own file at once; a project waits for its next save.
        if (notices.passwordMoved)
            m_nPasswordMovedNotice = 1;
        ApplyVersionFixups();
        // Shown before anything can be saved over the file without what was left out.
        m_loadProblems = serializer.GetProblems();
        ShowLoadProblems(path);
    }
    SetModifiedFlag(false);
    return ok;
}

bool CDesignDoc::SaveProjectFile(const std::string& path, bool clearModified, const vrk::CSavedFile* expected,
                                 vrk::CSavedFile* written) {
    const CSavingVersionForWrite version(m_ProjectData.ProjFileSavedVer, m_strProgramVersion);
    CVRKDocSerializeData data = GetSerializeData();
    CVRKXMLDocumentSerializer serializer;
    serializer.AttachData(&data);
    serializer.SetTextForm(m_projectTextForm);
    const CProjectFolderMove move(m_strPathName, path);
    if (move.Moves())
        serializer.SetTextFilter([&move](std::string_view text, std::string& moved) { return move.Apply(text, moved); });
    if (!serializer.SaveToFile(path, expected, written)) {
        const std::string& error = serializer.GetErrorText();
        ShowMessage(error.empty() ? "The project could not be saved to \"" + path + "\"." : error,
                    "Error Saving Document", MB_OK | MB_ICONERROR);
        return false;
    }
    if (clearModified) {
        m_savedStateId = CurrentStateId();
        SetModifiedFlag(false);
        ShowControlCharacterPlaces(serializer.GetControlCharacterPlaces());
    }
    return true;
}

void CDesignDoc::ShowControlCharacterPlaces(const std::vector<std::string>& places) {
    if (places.empty())
        return;
    std::string text = "The project was saved, but these texts hold control characters that other XML tools "
                       "cannot read (this program reads them back):";
    for (size_t i = 0; i < places.size() && i < kShownLoadProblems; ++i)
        text += "\r\n" + places[i];
    if (places.size() > kShownLoadProblems)
        text += "\r\n... and " + std::to_string(places.size() - kShownLoadProblems) + " more.";
    ShowMessage(text, "Project Saved With Problems", MB_OK | MB_ICONEXCLAMATION);
}

bool CDesignDoc::WriteProjectFileCopy(const std::string& path) {
    const CSavingVersionForWrite version(m_ProjectData.ProjFileSavedVer, m_strProgramVersion);
    CVRKDocSerializeData data = GetSerializeData();
    CVRKXMLDocumentSerializer serializer;
    serializer.AttachData(&data);
    serializer.SetTextForm(m_projectTextForm);
    const CProjectFolderMove move(m_strPathName, path);
    if (move.Moves())
        serializer.SetTextFilter([&move](std::string_view text, std::string& moved) { return move.Apply(text, moved); });
    return serializer.SaveToFile(path);
}

void CDesignDoc::MoveProjectFolderTo(const std::string& path) {
    const CProjectFolderMove move(m_strPathName, path);
    if (!move.Moves())
        return;
    Snapshot state;
    Store(state);
    m_loadingFolderMove = &move;
    try {
        Load(state);
    } catch (...) {
        m_loadingFolderMove = nullptr;
        throw;
    }
    m_loadingFolderMove = nullptr;
    ClearUndoList();
    ClearRedoList();
    SaveUndoState();
}

void CDesignDoc::DeleteState() {
    m_keptEntries.KeepAside(m_ArchiveFiles, m_ExternalFiles);
    DeleteContents();
}

void CDesignDoc::SerializeState(CArchive& ar) {
    if (ar.IsLoading()) {
        if (m_loadingFolderMove)
            ar.SetStringFilter([move = m_loadingFolderMove](std::string& text) { move->Apply(text); });
        // The entries not taken back go once the state is read, or its read failed.
        struct CClear {
            CKeptFileEntries& entries;
            ~CClear() { entries.Clear(); }
        } clear{m_keptEntries};
        ar.SetObjectReuse(&m_keptEntries);
        Serialize(ar);
        return;
    }
    // A state is stored after every edit, and an edit changes few of the file entries: each
    // keeps its archive form for the next state while its fields stay the same. Not yet for the
    // first state of a project, stored as it opens: the files view then reads every file's
    // state into its entry, so the forms are kept from the next state on.
    if (GetUndoCount() > 0)
        for (const auto* list : {&m_ArchiveFiles, &m_ExternalFiles})
            for (const auto& entry : *list)
                entry->KeepArchiveForm();
    Serialize(ar);
}

bool CDesignDoc::ConfirmReplaceOwnFile(const std::string& path, std::optional<vrk::CSavedFile>& expected) const {
    if (path != m_strPathName || !m_savedFile) {
        // What stands there now, which the chooser asked about, is what the save replaces.
        expected = vrk::SavedFileAt(path, false);
        return true;
    }
    const std::string file = "The project file \"" + path + "\"";
    const std::string since = " after this window opened or last saved it";
    const CSaveQuestionWords words{"",
                                   file,
                                   since,
                                   "the project",
                                   "the project in this window",
                                   file + " is in another folder now: its folder was moved or renamed" + since +
                                       ", and another folder, or a link to one, stands at its name.",
                                   "\r\n\r\n",
                                   "Varkona"};
    return ConfirmReplaceChangedFile(*m_savedFile, path, words, expected);
}

bool CDesignDoc::SaveDocumentFile(const std::string& path, vrk::CSavedFile& written) {
    std::optional<vrk::CSavedFile> expected;
    if (!ConfirmReplaceOwnFile(path, expected))
        return false;
    m_ProjectData.ProjFileSavedVer = m_strProgramVersion;
    return SaveProjectFile(path, true, expected ? &*expected : nullptr, &written);
}

bool CDesignDoc::OnSaveDocument(const std::string& path) {
    vrk::CSavedFile written;
    if (!SaveDocumentFile(path, written))
        return false;
    if (path == m_strPathName)
        m_savedFile = written;
    return true;
}

bool CDesignDoc::DoSave(const std::string& path, bool replace) {
    std::string name = path;
    if (name.empty()) {
        std::string folder = GetProfileString("Defaults", "LastFileOpenDir", "NONE");
        if (folder == "NONE")
            folder = m_Preferences.ProjectsFolder;
        if (!folder.empty() && !FolderExists(folder))
            CreateFolderPath(folder);
        std::string proposed = std::string("Untitled.") + kProjectExtension;
        if (!folder.empty() && FolderExists(folder)) {
            proposed = WithoutTrailingSeparators(folder) + "/" + proposed;
        }
        if (!m_saveAsChooser)
            return false;
        name = m_saveAsChooser(proposed, replace);
        if (name.empty())
            return false;
        const size_t cut = LastSeparator(name);
        if (cut != std::string::npos)
            WriteProfileString("Defaults", "LastFileOpenDir", name.substr(0, cut));
    }
    // The save goes through a temporary file, so a failure never leaves a partial file under
    // the chosen name and never touches a file already there.
    vrk::CSavedFile written;
    if (!SaveDocumentFile(name, written))
        return false;
    if (replace) {
        MoveProjectFolderTo(name);
        SetPathName(name);
        // The state just saved is the one in memory, whatever the move made of its history.
        m_savedStateId = CurrentStateId();
    }
    // The next save replaces the file just written, and no other.
    if (name == m_strPathName)
        m_savedFile = written;
    return true;
}

bool CDesignDoc::AutoSave() {
    const size_t cut = LastSeparator(m_strPathName);
    if (m_strPathName.empty() || cut == std::string::npos)
        return false;
    if (m_savedFile) {
        std::optional<vrk::CSavedFile> now;
        const vrk::ESavedFileChange change = vrk::SavedFileChange(*m_savedFile, m_strPathName, now);
        if (change == vrk::ESavedFileChange::Gone || change == vrk::ESavedFileChange::FolderMoved) {
            Notify("The project was not autosaved: the project file \"" + m_strPathName + "\" " +
                       (change == vrk::ESavedFileChange::Gone
                            ? "is gone (moved, renamed or deleted)"
                            : "is in another folder now (its folder was moved, and another stands at its name)") +
                       ", so its Autosave folder is not where this project's copies belong. Nothing was written "
                       "or removed; save the project to go on.",
                   "Autosave", MB_ICONEXCLAMATION);
            return false;
        }
    }
    // The Autosave folder may lie where others write (a team's folder): it is used only as a
    // folder of this user's own, never a link, held by its descriptor from the look to the last
    // write. Only this user's entries of a copy's dated name are removed there; removing a name
    // needs no permission of the file, so no mode is changed, and a link at such a name goes
    // itself, never what it leads to.
    const std::string projectFolder = WithoutTrailingSeparators(m_strPathName.substr(0, cut));
    const std::string folder = projectFolder + "/" + kAutosaveFolderName;
    auto refuse = [&](const std::string& why) {
        Notify("The project was not autosaved: " + folder + " " + why + ". Nothing was written or removed there.",
               "Autosave", MB_ICONEXCLAMATION);
        return false;
    };
    CHeldFolder parent, held;
    if (const int error = parent.Open(projectFolder.empty() ? std::string("/") : projectFolder))
        return refuse("cannot be reached (" + std::string(std::strerror(error)) + ")");
    int error = held.OpenIn(parent, kAutosaveFolderName);
    if (error == ENOENT)
        error = held.MakeIn(parent, kAutosaveFolderName, 0777);
    if (error == ELOOP || error == ENOTDIR)
        return refuse("is a link or a file, not a folder of this user's own");
    if (error)
        return refuse("cannot be opened (" + std::string(std::strerror(error)) + ")");
    if (!held.IsOwn())
        return refuse("belongs to another user");
    std::vector<std::string> names;
    int listError = 0;
    if (!held.Names(names, listError))
        return refuse("cannot be listed (" + std::string(std::strerror(listError)) + ")");
    std::vector<std::string> copies;
    for (const std::string& name : names)
        if (IsAutosaveCopyName(name) && held.IsOwnFileOrLink(name))
            copies.push_back(name);
    // The dated names sort oldest first.
    std::sort(copies.begin(), copies.end());
    // A level below 1 keeps no old copy at all.
    const size_t keep = size_t(std::max(m_Preferences.AutoSavePurgeLevel, 1));
    if (copies.size() >= keep)
        for (size_t i = 0; i < copies.size() - keep + 1; ++i)
            held.RemoveFile(copies[i]);
    const std::time_t now = m_clock();
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "autosave_%Y-%m-%d_%H-%M-%S.", &local);
    // The copy goes into the folder held, over nothing but what stands at its name now (a copy
    // made within the same second): the save refuses another folder put at the name since, and
    // anything put at the copy's name meanwhile.
    const std::string copy = name + std::string(kProjectExtension);
    vrk::CSavedFile into;
    const std::optional<CFileStamp> stamp = parent.StampOf(kAutosaveFolderName);
    if (!stamp || !held.IsAt(parent, kAutosaveFolderName))
        return refuse("was replaced while the copy was made");
    into.folderDevice = stamp->device;
    into.folderInode = stamp->inode;
    into.file = held.StampOf(copy);
    return SaveProjectFile(folder + "/" + copy, false, &into);
}

void CDesignDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kMajorVersion << kMinorVersion << std::string(kProductName);
        SerializeItems(ar);
        return;
    }
    uint32_t major = 0, minor = 0;
    std::string product;
    ar >> major >> minor >> product;
    if (major != kMajorVersion) {
        ShowMessage("This is not a valid Varkona 9 project file.\nUse the Project Converter to update your project.",
                    "Error", MB_OK | MB_ICONERROR);
        return;
    }
    if (minor != kMinorVersion) {
        ShowMessage("Unrecognized project file version.", "Error", MB_OK | MB_ICONERROR);
        return;
    }
    SerializeItems(ar);
}

void CDesignDoc::SerializeItems(CArchive& ar) {
    SerializeProjectItems(ar, *this);
}
