#include "settings/Preferences.h"

#include "common/DirectoryManager.h"
#include "common/SpellCheckerLib.h"
#include "common/TextFormatting.h"
#include "model/base/FieldTable.h"
#include "model/base/XMLValues.h"
#include "platform/AppProfile.h"
#include "platform/CopyFile.h"
#include "platform/FileFind.h"
#include "platform/NumberText.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"
#include "platform/ShellFolders.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <new>

namespace {

std::string TrimSpaces(const std::string& text) {
    const size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos)
        return std::string();
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

// Splits at the delimiter, trims spaces from each part and keeps each non-empty part once.
void SplitUnique(const std::string& text, char delimiter, std::vector<std::string>& list) {
    list.clear();
    size_t start = 0;
    while (true) {
        const size_t end = text.find(delimiter, start);
        const std::string item =
            TrimSpaces(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!item.empty() && std::find(list.begin(), list.end(), item) == list.end())
            list.push_back(item);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

std::string LangElement(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "Lang%02d", index);
    return name;
}

// The texts of every child element of that name, in document order.
std::vector<std::string> ChildTexts(CQNXMLDocument& doc, const char* name) {
    std::vector<std::string> texts;
    doc.ResetChildPosition();
    while (doc.FindChildElement(name))
        texts.push_back(doc.GetChildElementText());
    return texts;
}

} // namespace

int DateToJulianDay(int month, int day, int year) {
    if (month < 3) {
        month += 12;
        year -= 1;
    }
    return (153 * month - 457) / 5 + 365 * year + year / 4 - year / 100 + year / 400 + day +
           1721119;
}

int GetTodayJulianDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateToJulianDay(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

std::string GetSystemTempFolder() {
    return WithoutTrailingSeparators(GetTempPath());
}

CPreferences::CPreferences() = default;

CPreferences::~CPreferences() {
    // A destructor has no one to tell: preferences that find no memory to be saved in leave
    // the file as it was (the save replaces it whole or not at all) rather than end the program.
    try {
        Save();
    } catch (const std::bad_alloc&) {
    }
}

void CPreferences::SetDefaults() {
    CreateSCExtensions = "exe;hlp;chm;bat;com";
    RegisterTTF = 1;
    ScanDLL = 0;
    DropFolderMode = 2;
    FileDestinationOption = 2;
    VersionFileExtensions = "exe,dll,ocx";
    SaveFileTimeStatInfo = 0;
    SaveFileVersionInfo = 0;
    IgnoreDLLs = {"msvcp80d.dll", "msvcm80d.dll", "msvcr80d.dll"};

    // Empty: the system's temporary folder at the time of each build, whatever TMPDIR says then.
    TempFilesFolder.clear();
    OutputFolder = GetProgramFolder(18);
    ProjectsFolder = GetProgramFolder(11);
    PreferencesXMLLocation = GetProfileString(PROFILE_SECTION, PROFILE_FOLDER_ENTRY);
    if (PreferencesXMLLocation.empty())
        PreferencesXMLLocation = GetProgramFolder(5);
    WriteProfileString(PROFILE_SECTION, PROFILE_FOLDER_ENTRY, PreferencesXMLLocation);
    AdditionalThemesFolder.clear();

    BuildConfirm = 1;
    OpenFolderAfterBuild = 1;
    BuildWithWizard = 1;
    ReportStatusDuringBuild = 1;
    ExcludeFonts = "Arial, Courier New, Times New Roman";
    SupressResourceStampError = 0;

    CodeSigning = CCodeSigningSettings();

    AutoSaveInterval = 15;
    AutoSavePurgeLevel = 10;
    AutoSaveEnabled = 1;
    UndoRedoLevels = 10;
    UndoMemoryLimitMB = 256;
    ShowProjWizard = 1;
    StartupOption = 0;

    DefaultLang = "English";
    Languages = {"English"};

    Frequency = 30;
    HideInterface = 0;
    UpdateEnabled = 1;
    JulianLastUpdateDate = uint32_t(GetTodayJulianDay());

    MissingFile = 255;
    GUIPaintTheme = 0;
    DockingPaneTheme = 0;
    TaskPanelTheme = 0;
    TaskPanelAnimation = 0;
    DoubleClickEditsAction = 1;
    AutoSyntaxCheck = 1;
    ConfirmScriptCancel = 1;

    Dictionaries.clear();
    CustDictionaries.clear();
    AlwaysSuggestCorrections = 1;
    SuggestFromMainDictionariesOnly = 0;
    IgnoreWordsInUppercase = 1;
    IgnoreWordsWithNumbers = 1;
    IgnoreInternetAddresses = 1;
    CapitalizeSentences = 1;

    NoUPX = 0;
}

std::string CPreferences::GetPreferencesFilePath() {
    const std::string folder = WithoutTrailingSeparators(PreferencesXMLLocation);
    // A record that was never given its folder has no file (not one at the file system root).
    if (folder.empty())
        return std::string();
    if (!FolderExists(folder))
        CreateFolderPath(folder);
    return folder + "/" + FILE_NAME;
}

CBuildConfigDefaults CPreferences::GetBuildConfigDefaults(const std::string& programVersion) const {
    CBuildConfigDefaults defaults;
    defaults.outputFolder = OutputFolder;
    defaults.codeSigning = CodeSigning;
    defaults.programVersion = programVersion;
    return defaults;
}

void CPreferences::GetExcludedFonts(std::vector<std::string>& fonts) const {
    SplitUnique(ExcludeFonts, ',', fonts);
}

std::string CPreferences::GetIgnoredDLLsText() const {
    std::string text;
    for (size_t i = 0; i < IgnoreDLLs.size(); ++i)
        text += (i ? ";" : "") + IgnoreDLLs[i];
    return text;
}

void CPreferences::SetIgnoredDLLsText(const std::string& text) {
    SplitUnique(text, ';', IgnoreDLLs);
}

bool CPreferences::Load() {
    SetDefaults();
    m_codeSigningNotices = CCodeSigningNotices();
    m_backupPath.clear();
    const std::string path = GetPreferencesFilePath();
    if (path.empty())
        return true;
    if (!PathExists(path)) {
        // First start: the file is made from the defaults.
        Save();
        return true;
    }
    CQNXMLDocument doc;
    if (!doc.LoadFile(path)) {
        ReplaceUnusableFile(path, "The preferences file \"" + path + "\" could not be read.");
        return true;
    }
    if (!ReadDocument(doc)) {
        ReplaceUnusableFile(path, "Could not parse preferences file.  Using default settings.\r\n\r\nThe file \"" +
                                      path + "\" holds no preferences.");
        return true;
    }
    // A certificate password moved to the private store leaves the file at once, not at the
    // next save.
    if (m_codeSigningNotices.passwordMoved)
        Save();
    CreateFolderPath(ProjectsFolder);
    CreateFolderPath(OutputFolder);
    return true;
}

void CPreferences::ReplaceUnusableFile(const std::string& path, const std::string& why) {
    // Never replace a file that could not be used without keeping a copy of it.
    if (KeepBrokenFile(path)) {
        ShowMessage(why + " A copy of it was kept as \"" + m_backupPath +
                        "\", and the default settings were saved in its place.",
                    "Notice", MB_OK | MB_ICONINFORMATION);
        Save();
    } else {
        ShowMessage(why + " No copy of it could be made, so it is left unchanged, and the default "
                          "settings are used.",
                    "Notice", MB_OK | MB_ICONEXCLAMATION);
    }
}

bool CPreferences::KeepBrokenFile(const std::string& path) {
    m_brokenFile = path;
    std::string backup = path + ".bak";
    for (int n = 2; PathExists(backup) && n < 1000; ++n)
        backup = path + ".bak" + std::to_string(n);
    if (PathExists(backup) || CopyFileReplacing(path, backup) != 0)
        return false;
    m_brokenFile.clear();
    m_backupPath = backup;
    return true;
}

bool CPreferences::ReadDocument(CQNXMLDocument& doc) {
    if (!doc.FindElement("Preferences"))
        return false;
    Fields().ReadXML(doc, *this);
    // Earlier versions stored the temporary folder of their first start as the default, mostly
    // "/tmp": that value, and the one the system gives now, stand for the default again.
    const std::string temp = WithoutTrailingSeparators(TempFilesFolder);
    if (temp == "/tmp" || temp == GetSystemTempFolder())
        TempFilesFolder.clear();
    return true;
}

// The file's layout, one list for both directions: writing puts each entry as the next child
// of its group, reading finds each by name (a missing element or group keeps the member as it
// is).
const CFieldTable<CPreferences>& CPreferences::Fields() {
    using P = CPreferences;
    using Table = CFieldTable<P>;
    static const Table addingFiles = {
        {"CreateSCExtensions", &P::CreateSCExtensions},
        {"RegisterTTF", &P::RegisterTTF},
        {"ScanDLL", &P::ScanDLL},
        {"DropFolderMode", &P::DropFolderMode},
        {"FileDestinationOption", &P::FileDestinationOption},
        {"VersionFileExtensions", &P::VersionFileExtensions},
        {"SaveFileTimeStatInfo", &P::SaveFileTimeStatInfo},
        {"SaveFileVersionInfo", &P::SaveFileVersionInfo},
        Table::Custom{[](CXMLOutput out, const P& p) { WriteXMLString(out, "IgnoreDLLs", p.GetIgnoredDLLsText()); },
                      [](CQNXMLDocument& doc, P& p) {
                          std::string ignored;
                          if (ReadXMLString(doc, "IgnoreDLLs", ignored))
                              p.SetIgnoredDLLsText(ignored);
                      }},
    };
    static const Table folders = {
        {"TempFilesFolder", &P::TempFilesFolder},
        {"OutputFolder", &P::OutputFolder},
        {"ProjectsFolder", &P::ProjectsFolder},
        {"PreferencesXMLLocation", &P::PreferencesXMLLocation},
        {"AdditionalThemesFolder", &P::AdditionalThemesFolder},
    };
    static const Table build = {
        {"BuildConfirm", &P::BuildConfirm},       {"OpenFolderAfterBuild", &P::OpenFolderAfterBuild},
        {"BuildWithWizard", &P::BuildWithWizard}, {"ReportStatusDuringBuild", &P::ReportStatusDuringBuild},
        {"ExcludeFonts", &P::ExcludeFonts},       {"SupressResourceStampError", &P::SupressResourceStampError},
    };
    static const Table codeSigning = {
        Table::Custom{
            [](CXMLOutput out, const P& p) { p.CodeSigning.WriteXML(out); },
            [](CQNXMLDocument& doc, P& p) { p.CodeSigning.ReadXML(doc, "CodeSignTool", &p.m_codeSigningNotices); }},
    };
    static const Table documents = {
        {"AutoSaveInterval", &P::AutoSaveInterval},   {"AutoSavePurgeLevel", &P::AutoSavePurgeLevel},
        {"AutoSaveEnabled", &P::AutoSaveEnabled},     {"UndoRedoLevels", &P::UndoRedoLevels},
        {"UndoMemoryLimitMB", &P::UndoMemoryLimitMB}, {"ShowProjWizard", &P::ShowProjWizard},
    };
    static const Table startup = {
        {"StartupOption", &P::StartupOption},
    };
    static const Table languages = {
        {"DefaultLang", &P::DefaultLang},
        Table::Custom{[](CXMLOutput out, const P& p) { p.WriteLanguages(out); },
                      [](CQNXMLDocument& doc, P& p) { p.ReadLanguages(doc); }},
    };
    static const Table updates = {
        {"Frequency", &P::Frequency},
        {"HideInterface", &P::HideInterface},
        {"UpdateEnabled", &P::UpdateEnabled},
        {"JulianLastUpdateDate", &P::JulianLastUpdateDate},
    };
    static const Table gui = {
        {"MissingFile", &P::MissingFile},
        {"GUIPaintTheme", &P::GUIPaintTheme},
        {"DockingPaneTheme", &P::DockingPaneTheme},
        {"TaskPanelTheme", &P::TaskPanelTheme},
        {"TaskPanelAnimation", &P::TaskPanelAnimation},
        {"DoubleClickEditsAction", &P::DoubleClickEditsAction},
        {"AutoSyntaxCheck", &P::AutoSyntaxCheck},
        {"ConfirmScriptCancel", &P::ConfirmScriptCancel},
    };
    static const Table spellChecker = {
        Table::Custom{[](CXMLOutput out, const P& p) { p.WriteDictionaries(out); },
                      [](CQNXMLDocument& doc, P& p) { p.ReadDictionaries(doc); }},
        {"LastCustDict", &P::LastCustDict},
        {"AlwaysSuggestCorrections", &P::AlwaysSuggestCorrections},
        {"SuggestFromMainDictionariesOnly", &P::SuggestFromMainDictionariesOnly},
        {"IgnoreWordsInUppercase", &P::IgnoreWordsInUppercase},
        {"IgnoreWordsWithNumbers", &P::IgnoreWordsWithNumbers},
        {"IgnoreInternetAddresses", &P::IgnoreInternetAddresses},
        {"CapitalizeSentences", &P::CapitalizeSentences},
    };
    static const Table fields = {
        {"AddingFiles", addingFiles},   {"Folders", folders},     {"Build", build},
        {"CodeSigning", codeSigning},   {"Documents", documents}, {"StartupOptions", startup},
        {"Languages", languages},       {"Updates", updates},     {"GUI", gui},
        {"SpellChecker", spellChecker}, {"NoUPX", &P::NoUPX},
    };
    return fields;
}

void CPreferences::WriteLanguages(CXMLOutput out) const {
    WriteXMLInt(out, "NumDefLangs", int32_t(Languages.size()));
    for (size_t i = 0; i < Languages.size(); ++i)
        WriteXMLString(out, LangElement(int(i)), Languages[i]);
}

void CPreferences::ReadLanguages(CQNXMLDocument& doc) {
    int32_t count = 0;
    if (!ReadXMLInt(doc, "NumDefLangs", count) || count <= 0)
        return;
    // One pass over the children, so that a huge count costs nothing; the first element of
    // each index counts and missing indexes are skipped.
    std::map<int, std::string> byIndex;
    doc.ResetChildPosition();
    while (doc.FindChildElement()) {
        const std::string name = doc.GetChildElementName();
        if (name.size() < 6 || name.size() > 14 || name.compare(0, 4, "Lang") != 0 ||
            !IsDigitText(name.substr(4), false))
            continue;
        const int64_t index = TextToInt64(name.substr(4));
        if (index < count && LangElement(int(index)) == name)
            byIndex.emplace(int(index), doc.GetChildElementText());
    }
    Languages.clear();
    for (const auto& entry : byIndex)
        Languages.push_back(entry.second);
}

void CPreferences::WriteDictionaries(CXMLOutput out) const {
    // Dictionaries that have disappeared drop out of the file.
    for (const std::string& file : Dictionaries)
        if (FileExists(file))
            WriteXMLString(out, "Dictionary", file);
    for (const std::string& file : CustDictionaries)
        if (FileExists(file))
            WriteXMLString(out, "CustDictionary", file);
}

void CPreferences::ReadDictionaries(CQNXMLDocument& doc) {
    for (const std::string& file : ChildTexts(doc, "Dictionary"))
        if (FileExists(file))
            Dictionaries.push_back(file);
    if (Dictionaries.empty())
        Dictionaries.push_back(GetProgramSpellDictionary());
    for (const std::string& file : ChildTexts(doc, "CustDictionary"))
        if (FileExists(file))
            CustDictionaries.push_back(file);
}

bool CPreferences::Save() {
    const std::string path = GetPreferencesFilePath();
    if (path.empty())
        return false;
    // A file that could not be read is only replaced once a copy of it exists.
    if (!m_brokenFile.empty() && m_brokenFile == path && !KeepBrokenFile(path))
        return false;
    m_brokenFile.clear();

    CQNXMLDocument doc;
    if (!doc.AddElement("Preferences"))
        return false;
    Fields().WriteXML(doc, *this);
    // They are saved whenever a project closes, mostly unchanged: a file that already holds
    // them is left as it is rather than written and flushed to disk again.
    std::string stored, message;
    uint32_t storedFlags = doc.GetDocFlags();
    if (ReadXMLTextFile(path, stored, message, storedFlags) && stored == doc.GetDoc() &&
        storedFlags == doc.GetDocFlags())
        return true;
    return doc.SaveFile(path);
}
