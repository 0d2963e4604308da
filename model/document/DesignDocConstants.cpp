// The document's build constants: the design-time constants of a build configuration and the
// built-in ones computed from the machine, the project and the clock.
#include "model/document/DesignDoc.h"
#include "model/document/DesignTimePath.h"

#include "builder/config/BuildConfig.h"
#include "common/DirectoryManager.h"
#include "platform/FullPath.h"
#include "platform/NumberText.h"
#include "platform/PathSeparators.h"
#include "platform/ShellFolders.h"
#include "platform/SourceDate.h"
#include "platform/TextCase.h"

#include <cstdio>
#include <ctime>
#include <utility>

namespace {

constexpr int32_t kConstantType = 10;

std::string Number(int value) { return std::to_string(value); }

// Only a single character gets the zero: "7" becomes "07", while "12" and an empty text stay as
// they are.
std::string TwoDigits(const std::string& value) { return value.size() == 1 ? "0" + value : value; }

// The Julian day number of a date of the Gregorian calendar.
unsigned JulianDayNumber(int month, int day, int year) {
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    const int y = month <= 2 ? year - 1 : year;
    const int m = month <= 2 ? month + 12 : month;
    // All divisions drop the remainder, so their order matters. For 1 January 2000, y is 1999 and
    // m is 13: 1 + 306 + 729635 + 499 - 19 + 4 + 1721119 = 2451545.
    return unsigned(day + (153 * m - 457) / 5 + 365 * y + y / 4 - y / 100 + y / 400 + 1721119);
}

std::string FolderWithoutSeparator(const std::string& folder) { return WithoutTrailingSeparators(folder); }

} // namespace

// The built-in constants are replaced first, so a session variable inside a constant's value is
// still expanded by the second pass. Separators are turned last, to catch those the values bring
// in. The result depends on the constants SetBuiltInConstants stored last.
std::string CDesignDoc::ExpandDesignTimePath(const std::string& path) const {
    return WithForwardSlashes(m_SessionVarMgr.ExpandSessionVariables(m_BuiltInConstants.ExpandSessionVariables(path)));
}

// The way back from ExpandDesignTimePath: the longest known folder that holds the path is replaced
// by its constant, and a path under neither folder is returned unchanged.
std::string ContractDesignTimePath(const CDesignDoc& document, const std::string& path) {
    // An unsaved project has no folder of its own to store paths through.
    const std::string& project = document.GetPathName();
    const size_t cut = project.find_last_of("/\\");
    const std::string projectFolder = cut == std::string::npos ? std::string() : project.substr(0, cut);
    std::string constant, folder;
    for (const auto& [name, base] : {std::pair<const char*, std::string>{"#PROJECTFILEDIR#", projectFolder},
                                     std::pair<const char*, std::string>{"#VRKDIR#", document.m_strProgramFolder}}) {
        // An unsaved project gives an empty folder here, which the length test below rules out.
        const std::string candidate = WithoutTrailingSeparators(base);
        // A root holds every path: no constant stands for it.
        if (candidate.size() > 1 && IsPathUnderFolder(path, candidate) && candidate.size() > folder.size()) {
            // The deeper of two matching folders wins. At equal length the project's folder stays,
            // because it is tried first.
            constant = name;
            folder = candidate;
        }
    }
    if (constant.empty())
        return path;
    // The rest keeps its leading separator: "/work/app/data/x.txt" below "/work/app" leaves
    // "/data/x.txt" and gives "#PROJECTFILEDIR#/data/x.txt".
    const std::string rest = WithoutTrailingSeparators(path).substr(folder.size());
    return constant + WithForwardSlashes(rest);
}

// Fills the given list, or the document's own built-in constants when the list is null. The target
// is emptied first, so constants of a configuration used earlier do not linger.
void CDesignDoc::SetBuiltInConstants(const CBuildConfig* configuration, CSessionVariableManager* list) {
    CSessionVariableManager& target = list ? *list : m_BuiltInConstants;
    target.DeleteAll();

    // Without a given configuration the active one is used, then the first of the project. If
    // there is none at all, only the computed constants are set.
    if (!configuration) {
        configuration = m_BuildConfigMgr.FindBuildConfig(m_strActiveBuildConfig);
        if (!configuration && !m_BuildConfigMgr.GetConfigs().IsEmpty())
            configuration = m_BuildConfigMgr.GetConfigs()[0];
    }
    if (configuration) {
        for (const auto& constant : configuration->Vars) {
            std::string value = constant->Value;
            // The name's start is compared without regard to case. A value of "65" becomes the
            // text "A", and codes of 256 and above give an empty text too.
            if (AsciiStartsWithNoCase(constant->Name, "#ASC")) {
                // The character of that code; 0 or no number ends the text at once.
                const int code = TextToInt32(value);
                value = code > 0 && code < 256 ? std::string(1, char(code)) : std::string();
            }
            target.SetVariable(constant->Name, value, kConstantType);
        }
    }

    // The date and time constants give the build's time, which SOURCE_DATE_EPOCH fixes for a
    // build that must make the same bytes again.
    const std::optional<int64_t> sourceDate = ReadSourceDate().time;
    // The document's clock is asked only when no source date is set.
    const std::time_t now = sourceDate ? std::time_t(*sourceDate) : m_clock();
    std::tm local{};
    BuildTimeFields(now, sourceDate.has_value(), local);
    // tm_year counts from 1900 and tm_mon from 0. A tm_year still at its initial 0 is taken as no
    // known time, and year and month both become 0 instead of 1900 and 1.
    const int year = local.tm_year ? local.tm_year + 1900 : 0;
    const int month = local.tm_year ? local.tm_mon + 1 : 0;

    std::string programFiles = GetShellFolderPath(CSIDL_PROGRAM_FILES);
    if (programFiles.empty())
        programFiles = "C:\\Program Files";
    std::string commonFiles = GetShellFolderPath(CSIDL_PROGRAM_FILES_COMMON);
    if (commonFiles.empty())
        commonFiles = m_SessionVarMgr.ExpandSessionVariables("%WindowsFolder%");
    // A name without a folder names a file of the current folder; only a project without a
    // name has no folder of its own.
    const std::string projectPath = m_strPathName.find_first_of("/\\") == std::string::npos
                                        ? FullPathOrAsGiven(m_strPathName)
                                        : m_strPathName;
    // A path that still has no separator falls back to the root of drive C.
    const size_t cut = projectPath.find_last_of("/\\");
    const std::string projectFolder = cut == std::string::npos ? std::string("C:\\") : projectPath.substr(0, cut);
    char date[32];
    // Month, day and two-digit year: 5 March 2024 gives "03/05/24".
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", month, local.tm_mday, year % 100);

    // These three folders lose a trailing separator, so that text such as "#WINDIR#\x" does not
    // get two in a row.
    target.SetVariable("#WINDIR#", FolderWithoutSeparator(m_strWindowsFolder), kConstantType);
    target.SetVariable("#SYSDIR#", FolderWithoutSeparator(m_strSystemFolder), kConstantType);
    target.SetVariable("#VRKDIR#", FolderWithoutSeparator(m_strProgramFolder), kConstantType);
    target.SetVariable("#PROGRAMFILESDIR#", programFiles, kConstantType);
    target.SetVariable("#COMMONFILESDIR#", commonFiles, kConstantType);
    target.SetVariable("#PROJECTFILEDIR#", projectFolder, kConstantType);
    // A year of 0 gives "0", since the day formula would make a meaningless number of it.
    target.SetVariable("#JULIANDATE#", std::to_string(year ? JulianDayNumber(month, local.tm_mday, year) : 0u),
                       kConstantType);
    target.SetVariable("#DATE#", date, kConstantType);
    // The plain month, day and hour have no leading zero, and the names ending in 2 have one.
    // Minute and second are padded although their names do not say so.
    target.SetVariable("#CURRENTMONTH#", Number(month), kConstantType);
    target.SetVariable("#CURRENTMONTH2#", TwoDigits(Number(month)), kConstantType);
    target.SetVariable("#CURRENTDAY#", Number(local.tm_mday), kConstantType);
    target.SetVariable("#CURRENTYEAR#", Number(year), kConstantType);
    target.SetVariable("#CURRENTHOUR#", Number(local.tm_hour), kConstantType);
    char hour[8];
    std::snprintf(hour, sizeof hour, "%02d", local.tm_hour);
    target.SetVariable("#CURRENTHOUR2#", hour, kConstantType);
    target.SetVariable("#CURRENTMINUTE#", TwoDigits(Number(local.tm_min)), kConstantType);
    target.SetVariable("#CURRENTSECOND#", TwoDigits(Number(local.tm_sec)), kConstantType);
    // Read back from the target, so the constants for year, month and day must have been set
    // before this point.
    const std::string y = target.ExpandSessionVariables("#CURRENTYEAR#");
    const std::string m = TwoDigits(target.ExpandSessionVariables("#CURRENTMONTH#"));
    const std::string d = TwoDigits(target.ExpandSessionVariables("#CURRENTDAY#"));
    // With "2024", "3" and "5" read back, this gives "2024-03-05" and the European form
    // "05/03/24". A year of one character is used whole there, as the last two cannot be cut from
    // it.
    target.SetVariable("#ISODATE#", y + "-" + m + "-" + d, kConstantType);
    target.SetVariable("#EUROPEANDATE#", d + "/" + m + "/" + (y.size() >= 2 ? y.substr(y.size() - 2) : y),
                       kConstantType);
}
