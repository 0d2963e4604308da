#include "settings/Preferences.h"

#include "common/DirectoryManager.h"
#include "model/XMLValues.h"
#include "platform/AppProfile.h"
#include "platform/Prompt.h"
#include "platform/ShellFolders.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>

namespace {

void TrimTrailingSeparators(std::string& path) {
    while (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
}

std::string TrimSpaces(const std::string& text) {
    const size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos)
        return std::string();
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

// Splits at the delimiter, trims spaces from each piece and keeps each non-empty piece once.
void SplitUnique(const std::string& text, char delimiter, std::vector<std::string>& list) {
    list.clear();
    size_t start = 0;
    while (true) {
        const size_t end = text.find(delimiter, start);
        const std::string piece =
            TrimSpaces(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!piece.empty() && std::find(list.begin(), list.end(), piece) == list.end())
            list.push_back(piece);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string LangElement(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "Lang%02d", index);
    return name;
}

// Adds a group element to the root, fills it and leaves it again.
void WriteGroup(CQNXMLDocument& doc, const char* name, const std::function<void()>& fill) {
    if (!doc.AddChildElement(name) || !doc.EnterElement())
        return;
    fill();
    doc.LeaveElement();
}

// Enters a group of the root when it is there, reads it and leaves it again.
void ReadGroup(CQNXMLDocument& doc, const char* name, const std::function<void()>& read) {
    if (!FindXMLElement(doc, name) || !doc.EnterElement())
        return;
    read();
    doc.LeaveElement();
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
    std::string folder = GetTempPath();
    TrimTrailingSeparators(folder);
    return folder;
}

CPreferences::CPreferences() = default;

CPreferences::~CPreferences() {
    Save();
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

    TempFilesFolder = GetSystemTempFolder();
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
    std::string folder = PreferencesXMLLocation;
    TrimTrailingSeparators(folder);
    // A record that was never given its folder has no file (not one at the file system root).
    if (folder.empty())
        return std::string();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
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
    std::error_code ec;
    if (path.empty())
        return true;
    if (!std::filesystem::exists(path, ec)) {
        // First start: the file is made from the defaults.
        Save();
        return true;
    }
    CQNXMLDocument doc;
    if (!doc.LoadFile(path)) {
        // Never replace a file that could not be read without keeping a copy of it.
        if (KeepBrokenFile(path)) {
            ShowMessage("The preferences file \"" + path + "\" could not be read. A copy of it was "
                        "kept as \"" + m_backupPath + "\", and the default settings were saved "
                        "in its place.",
                        "Notice", MB_OK | MB_ICONINFORMATION);
            Save();
        } else {
            ShowMessage("The preferences file \"" + path + "\" could not be read, and no copy of "
                        "it could be made. It is left unchanged, and the default settings are "
                        "used.",
                        "Notice", MB_OK | MB_ICONEXCLAMATION);
        }
        return true;
    }
    if (!ReadDocument(doc)) {
        ShowMessage("Could not parse preferences file.  Using default settings.", "Notice",
                    MB_OK | MB_ICONINFORMATION);
        return true;
    }
    CreateFolderPath(ProjectsFolder);
    CreateFolderPath(OutputFolder);
    return true;
}

bool CPreferences::KeepBrokenFile(const std::string& path) {
    m_brokenFile = path;
    std::error_code ec;
    std::string backup = path + ".bak";
    for (int n = 2; std::filesystem::exists(backup, ec) && n < 1000; ++n)
        backup = path + ".bak" + std::to_string(n);
    if (!std::filesystem::copy_file(path, backup, ec) || ec)
        return false;
    m_brokenFile.clear();
    m_backupPath = backup;
    return true;
}

bool CPreferences::ReadDocument(CQNXMLDocument& doc) {
    if (!doc.FindElement("Preferences"))
        return false;
    ReadGroup(doc, "AddingFiles", [&] {
        ReadXMLString(doc, "CreateSCExtensions", CreateSCExtensions);
        ReadXMLInt(doc, "RegisterTTF", RegisterTTF);
        ReadXMLInt(doc, "ScanDLL", ScanDLL);
        ReadXMLInt(doc, "DropFolderMode", DropFolderMode);
        ReadXMLInt(doc, "FileDestinationOption", FileDestinationOption);
        ReadXMLString(doc, "VersionFileExtensions", VersionFileExtensions);
        ReadXMLInt(doc, "SaveFileTimeStatInfo", SaveFileTimeStatInfo);
        ReadXMLInt(doc, "SaveFileVersionInfo", SaveFileVersionInfo);
        std::string ignored;
        if (ReadXMLString(doc, "IgnoreDLLs", ignored))
            SetIgnoredDLLsText(ignored);
    });
    ReadGroup(doc, "Folders", [&] {
        ReadXMLString(doc, "TempFilesFolder", TempFilesFolder);
        ReadXMLString(doc, "OutputFolder", OutputFolder);
        ReadXMLString(doc, "ProjectsFolder", ProjectsFolder);
        ReadXMLString(doc, "PreferencesXMLLocation", PreferencesXMLLocation);
        ReadXMLString(doc, "AdditionalThemesFolder", AdditionalThemesFolder);
    });
    ReadGroup(doc, "Build", [&] {
        ReadXMLInt(doc, "BuildConfirm", BuildConfirm);
        ReadXMLInt(doc, "OpenFolderAfterBuild", OpenFolderAfterBuild);
        ReadXMLInt(doc, "BuildWithWizard", BuildWithWizard);
        ReadXMLByte(doc, "ReportStatusDuringBuild", ReportStatusDuringBuild);
        ReadXMLString(doc, "ExcludeFonts", ExcludeFonts);
        ReadXMLInt(doc, "SupressResourceStampError", SupressResourceStampError);
    });
    ReadGroup(doc, "CodeSigning",
              [&] { CodeSigning.ReadXML(doc, "CodeSignTool", &m_codeSigningNotices); });
    ReadGroup(doc, "Documents", [&] {
        ReadXMLInt(doc, "AutoSaveInterval", AutoSaveInterval);
        ReadXMLInt(doc, "AutoSavePurgeLevel", AutoSavePurgeLevel);
        ReadXMLInt(doc, "AutoSaveEnabled", AutoSaveEnabled);
        ReadXMLInt(doc, "UndoRedoLevels", UndoRedoLevels);
        ReadXMLInt(doc, "ShowProjWizard", ShowProjWizard);
    });
    ReadGroup(doc, "StartupOptions", [&] { ReadXMLInt(doc, "StartupOption", StartupOption); });
    ReadGroup(doc, "Languages", [&] {
        ReadXMLString(doc, "DefaultLang", DefaultLang);
        int32_t count = 0;
        if (!ReadXMLInt(doc, "NumDefLangs", count) || count <= 0)
            return;
        // One pass over the children, so that a huge count costs nothing; the first element
        // of each index counts and missing indexes are skipped.
        std::map<int, std::string> byIndex;
        doc.ResetChildPosition();
        while (doc.FindChildElement()) {
            const std::string name = doc.GetChildElementName();
            if (name.size() < 6 || name.compare(0, 4, "Lang") != 0 ||
                name.find_first_not_of("0123456789", 4) != std::string::npos || name.size() > 14)
                continue;
            const long long index = std::stoll(name.substr(4));
            if (index < count && LangElement(int(index)) == name)
                byIndex.emplace(int(index), doc.GetChildElementText());
        }
        Languages.clear();
        for (const auto& entry : byIndex)
            Languages.push_back(entry.second);
    });
    ReadGroup(doc, "Updates", [&] {
        ReadXMLInt(doc, "Frequency", Frequency);
        ReadXMLInt(doc, "HideInterface", HideInterface);
        ReadXMLInt(doc, "UpdateEnabled", UpdateEnabled);
        ReadXMLULong(doc, "JulianLastUpdateDate", JulianLastUpdateDate);
    });
    ReadGroup(doc, "GUI", [&] {
        ReadXMLULong(doc, "MissingFile", MissingFile);
        ReadXMLInt(doc, "GUIPaintTheme", GUIPaintTheme);
        ReadXMLInt(doc, "DockingPaneTheme", DockingPaneTheme);
        ReadXMLInt(doc, "TaskPanelTheme", TaskPanelTheme);
        ReadXMLUInt(doc, "TaskPanelAnimation", TaskPanelAnimation);
        ReadXMLInt(doc, "DoubleClickEditsAction", DoubleClickEditsAction);
        ReadXMLInt(doc, "AutoSyntaxCheck", AutoSyntaxCheck);
        ReadXMLInt(doc, "ConfirmScriptCancel", ConfirmScriptCancel);
    });
    ReadGroup(doc, "SpellChecker", [&] {
        for (const std::string& file : ChildTexts(doc, "Dictionary"))
            if (FileExists(file))
                Dictionaries.push_back(file);
        if (Dictionaries.empty())
            Dictionaries.push_back(GetProgramFolder(0) + "Data/SpellUS.lex");
        for (const std::string& file : ChildTexts(doc, "CustDictionary"))
            if (FileExists(file))
                CustDictionaries.push_back(file);
        ReadXMLString(doc, "LastCustDict", LastCustDict);
        ReadXMLInt(doc, "AlwaysSuggestCorrections", AlwaysSuggestCorrections);
        ReadXMLInt(doc, "SuggestFromMainDictionariesOnly", SuggestFromMainDictionariesOnly);
        ReadXMLInt(doc, "IgnoreWordsInUppercase", IgnoreWordsInUppercase);
        ReadXMLInt(doc, "IgnoreWordsWithNumbers", IgnoreWordsWithNumbers);
        ReadXMLInt(doc, "IgnoreInternetAddresses", IgnoreInternetAddresses);
        ReadXMLInt(doc, "CapitalizeSentences", CapitalizeSentences);
    });
    ReadXMLInt(doc, "NoUPX", NoUPX);
    return true;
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
    WriteGroup(doc, "AddingFiles", [&] {
        WriteXMLString(doc, "CreateSCExtensions", CreateSCExtensions);
        WriteXMLInt(doc, "RegisterTTF", RegisterTTF);
        WriteXMLInt(doc, "ScanDLL", ScanDLL);
        WriteXMLInt(doc, "DropFolderMode", DropFolderMode);
        WriteXMLInt(doc, "FileDestinationOption", FileDestinationOption);
        WriteXMLString(doc, "VersionFileExtensions", VersionFileExtensions);
        WriteXMLInt(doc, "SaveFileTimeStatInfo", SaveFileTimeStatInfo);
        WriteXMLInt(doc, "SaveFileVersionInfo", SaveFileVersionInfo);
        WriteXMLString(doc, "IgnoreDLLs", GetIgnoredDLLsText());
    });
    WriteGroup(doc, "Folders", [&] {
        WriteXMLString(doc, "TempFilesFolder", TempFilesFolder);
        WriteXMLString(doc, "OutputFolder", OutputFolder);
        WriteXMLString(doc, "ProjectsFolder", ProjectsFolder);
        WriteXMLString(doc, "PreferencesXMLLocation", PreferencesXMLLocation);
        WriteXMLString(doc, "AdditionalThemesFolder", AdditionalThemesFolder);
    });
    WriteGroup(doc, "Build", [&] {
        WriteXMLInt(doc, "BuildConfirm", BuildConfirm);
        WriteXMLInt(doc, "OpenFolderAfterBuild", OpenFolderAfterBuild);
        WriteXMLInt(doc, "BuildWithWizard", BuildWithWizard);
        WriteXMLByte(doc, "ReportStatusDuringBuild", ReportStatusDuringBuild);
        WriteXMLString(doc, "ExcludeFonts", ExcludeFonts);
        WriteXMLInt(doc, "SupressResourceStampError", SupressResourceStampError);
    });
    WriteGroup(doc, "CodeSigning", [&] { CodeSigning.WriteXML(doc); });
    WriteGroup(doc, "Documents", [&] {
        WriteXMLInt(doc, "AutoSaveInterval", AutoSaveInterval);
        WriteXMLInt(doc, "AutoSavePurgeLevel", AutoSavePurgeLevel);
        WriteXMLInt(doc, "AutoSaveEnabled", AutoSaveEnabled);
        WriteXMLInt(doc, "UndoRedoLevels", UndoRedoLevels);
        WriteXMLInt(doc, "ShowProjWizard", ShowProjWizard);
    });
    WriteGroup(doc, "StartupOptions", [&] { WriteXMLInt(doc, "StartupOption", StartupOption); });
    WriteGroup(doc, "Languages", [&] {
        WriteXMLString(doc, "DefaultLang", DefaultLang);
        WriteXMLInt(doc, "NumDefLangs", int32_t(Languages.size()));
        for (size_t i = 0; i < Languages.size(); ++i)
            WriteXMLString(doc, LangElement(int(i)), Languages[i]);
    });
    WriteGroup(doc, "Updates", [&] {
        WriteXMLInt(doc, "Frequency", Frequency);
        WriteXMLInt(doc, "HideInterface", HideInterface);
        WriteXMLInt(doc, "UpdateEnabled", UpdateEnabled);
        WriteXMLUInt(doc, "JulianLastUpdateDate", JulianLastUpdateDate);
    });
    WriteGroup(doc, "GUI", [&] {
        WriteXMLUInt(doc, "MissingFile", MissingFile);
        WriteXMLInt(doc, "GUIPaintTheme", GUIPaintTheme);
        WriteXMLInt(doc, "DockingPaneTheme", DockingPaneTheme);
        WriteXMLInt(doc, "TaskPanelTheme", TaskPanelTheme);
        WriteXMLUInt(doc, "TaskPanelAnimation", TaskPanelAnimation);
        WriteXMLInt(doc, "DoubleClickEditsAction", DoubleClickEditsAction);
        WriteXMLInt(doc, "AutoSyntaxCheck", AutoSyntaxCheck);
        WriteXMLInt(doc, "ConfirmScriptCancel", ConfirmScriptCancel);
    });
    WriteGroup(doc, "SpellChecker", [&] {
        // Dictionaries that have disappeared drop out of the file.
        for (const std::string& file : Dictionaries)
            if (FileExists(file))
                WriteXMLString(doc, "Dictionary", file);
        for (const std::string& file : CustDictionaries)
            if (FileExists(file))
                WriteXMLString(doc, "CustDictionary", file);
        WriteXMLString(doc, "LastCustDict", LastCustDict);
        WriteXMLInt(doc, "AlwaysSuggestCorrections", AlwaysSuggestCorrections);
        WriteXMLInt(doc, "SuggestFromMainDictionariesOnly", SuggestFromMainDictionariesOnly);
        WriteXMLInt(doc, "IgnoreWordsInUppercase", IgnoreWordsInUppercase);
        WriteXMLInt(doc, "IgnoreWordsWithNumbers", IgnoreWordsWithNumbers);
        WriteXMLInt(doc, "IgnoreInternetAddresses", IgnoreInternetAddresses);
        WriteXMLInt(doc, "CapitalizeSentences", CapitalizeSentences);
    });
    WriteXMLInt(doc, "NoUPX", NoUPX);
    return doc.SaveFile(path);
}
