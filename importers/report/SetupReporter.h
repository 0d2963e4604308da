// The project report: a readable description of the open project in one HTML file. The whole
// document is built in memory one step after the other (header, then each section that its
// switch asks for), with a progress line per step in the output log and a Cancel check before
// each step and between two files; only a run that completes writes the file, through a
// temporary file renamed over the report, so a cancelled or failed run keeps the old report.
//
// Every text that comes from the project (names, paths, descriptions, scripts) is HTML-escaped
// before it enters a line: a project must not be able to put markup or script into a page that
// a browser opens. The fixed labels and the markup of the lines are written as they are.
#pragma once

#include <ctime>
#include <functional>
#include <string>

class CDesignDoc;
class CQNEvent;
class CSetupFileData;
class CVRKPackage;
class CVRKScreenBase;
class CWorkCancel;
class CWorkOutput;
template <class T>
class CObjectList;

// The twelve section switches, in the order of the report dialog's items; 0 = off. The
// writer does not read Full_Report and File_Properties: the dialog keeps them for its tree.
struct CReportSections {
    int Full_Report = 0;
    int Files = 0;
    int File_Properties = 0;
    int Verbose_File_Properties = 0;
    int Session_Variables = 0;
    int Screens = 0;
    int Actions = 0;
    int Packages = 0;
    int Languages = 0;
    int Resources = 0;
    int Uninstall_Settings = 0;
    int Build_Configurations = 0;

    // Every switch set to the value.
    static CReportSections All(int value);
};

class CSetupReporter {
public:
    // OUTPUT receives the progress lines and CANCEL is polled between the steps; either may be
    // null (no log, never cancelled).
    explicit CSetupReporter(CDesignDoc& doc, CWorkOutput* output = nullptr, CWorkCancel* cancel = nullptr);
    virtual ~CSetupReporter() = default;
    CSetupReporter(const CSetupReporter&) = delete;
    CSetupReporter& operator=(const CSetupReporter&) = delete;

    // Runs every step and writes the report. Nonzero when the file was written; 0 when the run
    // was cancelled or the file could not be written.
    int CreateReport();

    // One report line in the format of STYLE (0-9; any other gives an empty text), with the
    // label and the text HTML-escaped.
    static std::string FormatItem(const std::string& label, const std::string& text, int style);
    // A local time as "%d-%b-%y  %I:%M:%S %p" and as "%A, %B %d, %Y - %H:%M:%S", with English
    // names whatever the process locale.
    static std::string FormatShortTime(std::time_t time);
    static std::string FormatLongTime(std::time_t time);

    // The time that "Report Date:" shows (tests fix it).
    void SetClock(std::function<std::time_t()> clock) { m_clock = std::move(clock); }

    std::string m_strReportPath;
    CReportSections m_sections;

protected:
    // Moves the pending text to the end of the document.
    void FlushText();
    // Appends a line to the output log.
    void ReportStatus(const std::string& text);
    // Lets waiting messages run; true (and the cancelled flag set) once the user cancelled.
    bool PumpAndTestCancel();

    // The steps; each returns 0 to stop the run.
    int WriteHeader();
    int WriteFiles();
    int WriteSessionVariables();
    int WriteScreens();
    int WriteActions();
    int WritePackages();
    int WriteLanguages();
    int WriteUninstallSettings();
    int WriteResources();
    int WriteBuildConfigurations();
    int WriteReportFile();

    // Parts of the sections.
    void WriteFileItem(const CSetupFileData& entry, bool archive);
    void WriteFileDetails(const CSetupFileData& entry, bool archive);
    void WritePackageItem(const CVRKPackage& package);
    void WritePackageFiles(const CVRKPackage& package);
    enum class ScreenMode { Type, Events };
    void WriteScreenList(const CObjectList<CVRKScreenBase>& screens, ScreenMode mode);
    void WriteScreenItem(CVRKScreenBase& screen, ScreenMode mode);
    // A heading and its progress line, then the screens or, when there are none (null: not
    // shown), the paragraph NONE.
    void WriteScreenSet(const char* heading, int style, const char* progress,
                        const CObjectList<CVRKScreenBase>* screens, const char* none, ScreenMode mode);
    void WriteEventItem(const CQNEvent& event);
    void WriteUninstallScreens();
    void WriteScreenActions();
    void WriteUninstallScreenActions();
    void WriteDependencies();
    void WritePrimerFiles();
    void WriteGlobalFunctions();
    void WriteScriptFiles();
    void WritePlugins();

    // Appends a formatted line, or markup as it stands, to the pending text.
    void Add(const std::string& label, const std::string& text, int style) {
        m_strPending += FormatItem(label, text, style);
    }
    void AddMarkup(const char* markup) { m_strPending += markup; }

    CDesignDoc& m_doc;
    std::string m_strPending;
    int m_nCancelled = 0;
    // The document built so far: a plain string, which grows geometrically.
    std::string m_document;

private:
    CWorkOutput* m_output;
    CWorkCancel* m_cancel;
    std::function<std::time_t()> m_clock;
};
