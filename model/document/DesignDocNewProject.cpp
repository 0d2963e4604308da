// What a new project starts with (languages, configuration, uninstall settings, variables,
// includes, the default screens and the project information) and how the project's languages
// are kept usable and in step with every screen and package.
#include "model/document/DesignDoc.h"

#include "common/DirectoryManager.h"
#include "common/QNXMLDocument.h"
#include "platform/AppProfile.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"

#include "platform/FileFind.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr const char* kInitCaption = "Project Initialization Warning";

// The default screens file's groups in the order they are looked for, with the list each
// fills and whether that list keeps only its first screen.
struct DefaultScreenGroup {
    const char* name;
    // Borrowed from the document, whose own list is filled through it.
    CObjectList<CVRKScreenBase>* list;
    bool firstOnly;
};

} // namespace

// Fills the parts of the project first and then resets the modified flag and the undo history, so
// that the finished start state is what the user's first change is measured against.
void CDesignDoc::InitNewProject() {
    m_projectTextForm = CVRKXMLDocumentSerializer::TextForm();
    // Also loads m_Preferences, which the auto-save test further down relies on.
    InitDefaultLanguages();
    m_BuildConfigMgr.AddBuildConfig("Default");
    m_UninstallData.SetDefaults();
    m_SessionVarMgr.LoadDefaults();
    m_SessionVarMgr.SetDesignTimeValues();
    m_GlobalIncludes.AddDefaultIncludes();
    AddDefaultScreens();
    std::vector<std::string> plugins;
    for (const auto& plugin : m_ProjectData.ActionPlugins)
        plugins.push_back(plugin->m_strRelativePath);
    m_ActionTemplates.LoadPluginTemplates(plugins, m_ActionPlugins);
    SetNewProjectInformation();
    // Filling in the defaults is not a change by the user, so the project starts out as
    // unmodified.
    SetModifiedFlag(false);
    // The order matters: the old history goes first, then the new project is saved as the first
    // undo state, and only then can the current state's id be noted as the saved one.
    ClearUndoList();
    ClearRedoList();
    SaveUndoState();
    m_savedStateId = CurrentStateId();
    // The timer callback is optional, so it is tested before the call.
    if (m_Preferences.AutoSaveEnabled && m_autoSaveTimer)
        m_autoSaveTimer(m_Preferences.AutoSaveInterval);
    m_ScreensDlgState[0] = m_ScreensDlgState[1] = m_ScreensDlgState[2] = m_ScreensDlgState[3] = -1;
    if (!m_runState->unattendedBuild) {
        ShowCodeSigningNotices();
        // The notices belong to the program's settings, not to this project.
        SetModifiedFlag(false);
    }
}

// Author, company, URL and e-mail come from the stored "Last..." settings and are empty when there
// are none. The version that saved the project stays empty for a new one.
void CDesignDoc::SetNewProjectInformation() {
    m_ProjectData.ProjFileDesc = "New Project";
    m_ProjectData.ProjFileAuthor = GetProfileString("Preferences", "LastAuthor", "");
    m_ProjectData.ProjFileCompany = GetProfileString("Preferences", "LastCompany", "");
    m_ProjectData.ProjFileNotes.clear();
    const std::time_t now = m_clock();
    std::tm local{};
    char year[16] = "";
    if (localtime_r(&now, &local))
        std::strftime(year, sizeof year, "%Y", &local);
    // Uses the company read above, so that assignment has to come first.
    m_ProjectData.ProjFileCopyright = std::string("Copyright ") + year + " " + m_ProjectData.ProjFileCompany;
    m_ProjectData.ProjFileURL = GetProfileString("Preferences", "LastURL", "");
    m_ProjectData.ProjFileEmail = GetProfileString("Preferences", "LastEmail", "");
    m_ProjectData.ProjFileCreatedVer = m_strProgramVersion;
    m_ProjectData.ProjFileSavedVer.clear();
}

// Loads the screens named in the default screens file into the document's six screen lists. A
// problem with that file is reported, and the project goes on without default screens.
void CDesignDoc::AddDefaultScreens() {
    const std::string path = GetProgramFile(2);
    CQNXMLDocument doc;
    // The tests below run in order and stop at the first failure. The last one also moves to the
    // element whose children are searched for the groups.
    const char* problem = nullptr;
    if (!PathExists(path))
        problem = "Could not add default screens. File not found:\r\n";
    else if (!doc.LoadFile(path))
        problem = "Could not add default screens. Invalid XML file:\r\n";
    else if (!doc.FindElement("VRK7DefaultScreens"))
        problem = "Could not add default screens. Invalid default screens file:\r\n";
    if (problem) {
        Notify(problem + path, kInitCaption, MB_ICONEXCLAMATION);
        return;
    }
    const DefaultScreenGroup groups[] = {
        {"BeforeInstalling", &m_BeforeInstallingScreens, false},
        {"WhileInstalling", &m_DuringInstallingScreens.GetScreens(), true},
        {"AfterInstalling", &m_AfterInstallingScreens, false},
        {"BeforeUnInstalling", &m_UninstallData.BeforeScreens, false},
        {"WhileUnInstalling", &m_UninstallData.DuringScreens.GetScreens(), true},
        {"AfterUnInstalling", &m_UninstallData.AfterScreens, false},
    };
    // A group the file lacks leaves its list as it was and does not stop the search for the
    // others.
    for (const DefaultScreenGroup& group : groups) {
        // Each group is looked for after the one found last, so the file keeps this order.
        if (!doc.FindChildElement(group.name))
            continue;
        // All screens of the group are loaded before the list is cut to one, so what remains is
        // the first that loaded, even if an earlier name was skipped.
        AddDefaultScreenGroup(doc, group.name, *group.list);
        if (group.firstOnly)
            KeepFirstEntryOnly(*group.list);
    }
}

void CDesignDoc::AddDefaultScreenGroup(CQNXMLDocument& doc, const std::string& group,
                                       CObjectList<CVRKScreenBase>& list) {
    // Passed on to the loader, to tell the two groups shown during the work from those before and
    // after it.
    const bool whileInstalling = group == "WhileInstalling" || group == "WhileUnInstalling";
    const std::string gallery = WithoutTrailingSeparators(GetProgramFolder(3));
    // Paired with LeaveElement after the loop, so the caller's search for the next group goes on
    // at the group level. The loop has no early return that would break the pair.
    doc.EnterElement();
    while (doc.FindChildElement("ScreenName")) {
        const std::string name = doc.GetChildElementText();
        // A name is one folder of the gallery, never a path.
        if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
            continue;
        // The name serves as both folder and file: a screen "Welcome" is read from
        // "Welcome/Welcome.dat" in the gallery.
        LoadScreenDataFile(&list, gallery + "/" + name + "/" + name + ".dat", whileInstalling);
    }
    doc.LeaveElement();
}

// Removes from the end, so the first entry keeps its place. A list with one entry or none is left
// alone.
void CDesignDoc::KeepFirstEntryOnly(CObjectList<CVRKScreenBase>& list) {
    while (list.GetCount() > 1)
        list.RemoveAt(list.GetCount() - 1);
}

// Replaces the project's languages by those of the language map that the preferences name. They
// come in the map's order, not in the order of the preferences, and names the map does not know
// are dropped.
void CDesignDoc::InitDefaultLanguages() {
    m_Languages.RemoveAll();
    m_Preferences.Load();
    for (const auto& language : m_LanguageMap.GetLanguages()) {
        if (std::find(m_Preferences.Languages.begin(), m_Preferences.Languages.end(), language->m_strName) ==
            m_Preferences.Languages.end())
            continue;
        // The project gets its own copy, so setting the default mark does not alter the shared
        // language map. The list takes over the new object.
        auto* copy = new CVRKLanguageMap;
        CopyLanguageMap(language.get(), copy);
        // If the preferred default is not among the chosen languages, no entry is marked here.
        // ValidateLanguages mends that by marking the first.
        copy->m_nDefault = language->m_strName == m_Preferences.DefaultLang ? 1 : 0;
        m_Languages.AddTail(copy);
    }
}

// Makes sure that the project has a language and a default one, then renews the languages' data
// from the language map. Only a missing English map leaves the list empty.
void CDesignDoc::ValidateLanguages() {
    if (m_Languages.IsEmpty()) {
        const CVRKLanguageMap* english = m_LanguageMap.FindLanguage(9, {1});
        if (!english) {
            ShowMessage("There are no languages in your project and the English language map\r\ncould not be found. "
                        "Please re-install Varkona and try again.",
                        "Error", MB_OK | MB_ICONEXCLAMATION);
            // The list is still empty here, and going on would reach for its first entry below.
            return;
        }
        auto* copy = new CVRKLanguageMap;
        CopyLanguageMap(english, copy);
        copy->m_nDefault = 1;
        m_Languages.AddTail(copy);
    }
    // At least one language exists by now, so index 0 is valid.
    if (!GetDefaultLanguage())
        m_Languages[0]->m_nDefault = 1;
    // A language the map does not know keeps the data stored in the project.
    for (const auto& language : m_Languages) {
        const CVRKLanguageMap* known = m_LanguageMap.FindLanguage(language->m_nPrimary, language->m_secondary);
        if (!known)
            continue;
        // Set aside because copying the map's entry may overwrite the project's own choices. They
        // are put back afterwards, except for an empty message file name, for which the map's
        // value is kept.
        const int32_t isDefault = language->m_nDefault;
        const int32_t ownFile = language->m_nHasMsgFile;
        const std::string msgFile = language->m_strMsgFile;
        CopyLanguageMap(known, language.get());
        language->m_nDefault = isDefault;
        language->m_nHasMsgFile = ownFile;
        if (!msgFile.empty())
            language->m_strMsgFile = msgFile;
    }
}

// Hands the project's languages to the screens of all six lists and then to the packages. To be
// run after the language list has changed, or they would still hold the old set.
void CDesignDoc::SyncLanguages() {
    for (auto* list : {&m_BeforeInstallingScreens, &m_AfterInstallingScreens, &m_DuringInstallingScreens.GetScreens(),
                       &m_UninstallData.BeforeScreens, &m_UninstallData.AfterScreens,
                       &m_UninstallData.DuringScreens.GetScreens()})
        for (const auto& screen : *list)
            screen->UpdateLanguages(&m_Languages);
    for (const auto& package : m_Packages)
        package->SyncLanguages(m_Languages, m_LanguageMap);
}

// The first marked language wins if several are marked, and null means that none is. The object
// still belongs to the list, so the pointer does not outlive its entry there.
CVRKLanguageMap* CDesignDoc::GetDefaultLanguage() const {
    for (const auto& language : m_Languages)
        if (language->m_nDefault)
            return language.get();
    return nullptr;
}
