/*
 * Builds an HTML report on a setup project in memory and writes it to disk in one go. CreateReport
 * runs a fixed table of steps; a step appends its markup to m_strPending, and FlushText moves that
 * to m_document before the next step starts. A step that returns 0 or a cancel ends the run, and
 * since the file is written by the last step, a run that ends earlier writes no report file.
 * Status lines and the cancel test go through two optional helpers, which may be null.
 */
#include "importers/report/SetupReporter.h"

#include "common/DirectoryManager.h"
#include "common/FileInfo.h"
#include "common/QNTextFile.h"
#include "common/TextFormatting.h"
#include "importers/WorkProgress.h"
#include "model/document/DesignDoc.h"
#include "platform/AtomicWrite.h"
#include "platform/PathSeparators.h"

#include <clocale>
#include <iterator>
#include <cstdio>
#include <locale.h>

namespace {

constexpr const char* kProductVersion = "9";

std::string FormatLocalTime(std::time_t time, const char* format) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[128] = {};
    // The "C" locale keeps the day and month names in English whatever locale the process uses. It
    // is allocated for each call, so it must be freed below.
    locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    strftime_l(text, sizeof text, format, &local, c);
    freelocale(c);
    return text;
}

// The formats of the report lines: a label and a text, or (4 to 7) a text alone.
const char* LineFormat(int style) {
    // The style number is the index into this table. FormatItem decides from the same number
    // whether a format takes two values, so its ranges must be kept in step when a format is added
    // or moved.
    static const char* const formats[] = {
        "<p><b>%s</b>  %s<br>\r\n",
        "<b>%s</b>  %s<br>\r\n",
        "<b>%s</b>  %s</p>\r\n",
        "<p><b>%s</b>  %s</p>\r\n",
        "<p>%s</p>\r\n",
        "<h2>%s</h2>\r\n\r\n",
        "<h3>%s</h3>\r\n\r\n",
        "<h4>%s</h4>\r\n\r\n",
        "<b>%s</b>\r\n<pre><code>%s</code></pre>\r\n",
        "<p><b>%s</b>\r\n<pre><code>%s</code></pre></p>\r\n",
    };
    return style >= 0 && style < int(std::size(formats)) ? formats[style] : nullptr;
}

} // namespace

CReportSections CReportSections::All(int value) {
    CReportSections s;
    // The list holds the addresses of the switches, so the loop sets the members of s itself. A
    // switch missing from the list would keep its initial value.
    for (int* p : {&s.Full_Report, &s.Files, &s.File_Properties, &s.Verbose_File_Properties, &s.Session_Variables,
                   &s.Screens, &s.Actions, &s.Packages, &s.Languages, &s.Resources, &s.Uninstall_Settings,
                   &s.Build_Configurations})
        *p = value;
    return s;
}

CSetupReporter::CSetupReporter(CDesignDoc& doc, CWorkOutput* output, CWorkCancel* cancel)
    : m_doc(doc), m_output(output), m_cancel(cancel), m_clock([] { return std::time(nullptr); }) {}

std::string CSetupReporter::FormatItem(const std::string& label, const std::string& text, int style) {
    const char* format = LineFormat(style);
    if (!format)
        return std::string();
    // Each format holds one or two "%s": with two the first takes the label.
    const bool twoValues = style <= 3 || style >= 8;
    std::string out;
    // With a single "%s" the label is never pending, so the text fills the only place and the
    // label is dropped: style 5 with "Report Details" gives a level 2 heading.
    bool labelPending = twoValues;
    for (const char* p = format; *p; ++p) {
        // Only the format is scanned for "%s". Label and text go in whole, so a percent sign in a
        // file name or title has no effect.
        if (p[0] == '%' && p[1] == 's') {
            out += EscapeHtml(labelPending ? label : text);
            labelPending = false;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

std::string CSetupReporter::FormatShortTime(std::time_t time) {
    return FormatLocalTime(time, "%d-%b-%y  %I:%M:%S %p");
}

std::string CSetupReporter::FormatLongTime(std::time_t time) {
    return FormatLocalTime(time, "%A, %B %d, %Y - %H:%M:%S");
}

void CSetupReporter::FlushText() {
    if (!m_strPending.empty()) {
        m_document += m_strPending;
        m_strPending.clear();
    }
}

void CSetupReporter::ReportStatus(const std::string& text) {
    if (m_output)
        m_output->AppendLine(text);
}

bool CSetupReporter::PumpAndTestCancel() {
    // Once set, the flag keeps the answer true, even if the helper reports no cancel on a later
    // call.
    if (m_cancel && m_cancel->PumpAndTestCancel())
        m_nCancelled = 1;
    return m_nCancelled != 0;
}

int CSetupReporter::CreateReport() {
    if (m_cancel)
        m_cancel->SetStatusText("Creating report...");

    std::string folder = m_strReportPath;
    // Either kind of slash ends the folder part: "out/report.html" gives "out", while a bare
    // "report.html" gives an empty folder and nothing is created.
    size_t slash = folder.find_last_of("/\\");
    folder = WithoutTrailingSeparators(slash == std::string::npos ? std::string() : folder.substr(0, slash));
    if (!folder.empty())
        CreateFolderPath(folder);
    ReportStatus("Initializing project report...");

    // Pairs a writer with the switch that turns it on; a null switch means the step is not
    // optional.
    struct Step {
        int (CSetupReporter::*run)();
        int CReportSections::*sw;
    };
    // The order here is the order of the sections in the report. WriteHeader must stay first
    // because it opens the document, and WriteReportFile last because it closes the document and
    // saves it.
    static const Step steps[] = {
        {&CSetupReporter::WriteHeader, nullptr},
        {&CSetupReporter::WriteFiles, &CReportSections::Files},
        {&CSetupReporter::WriteSessionVariables, &CReportSections::Session_Variables},
        {&CSetupReporter::WriteScreens, &CReportSections::Screens},
        {&CSetupReporter::WriteActions, &CReportSections::Actions},
        {&CSetupReporter::WritePackages, &CReportSections::Packages},
        {&CSetupReporter::WriteLanguages, &CReportSections::Languages},
        {&CSetupReporter::WriteUninstallSettings, &CReportSections::Uninstall_Settings},
        {&CSetupReporter::WriteResources, &CReportSections::Resources},
        {&CSetupReporter::WriteBuildConfigurations, &CReportSections::Build_Configurations},
        {&CSetupReporter::WriteReportFile, nullptr},
    };
    int result = 0;
    for (const Step& step : steps) {
        if (PumpAndTestCancel()) {
            result = 0;
            break;
        }
        // A section that is switched off leaves result as the step before it set it, which is
        // nonzero or the loop would have ended.
        if (!step.sw || m_sections.*step.sw)
            result = (this->*step.run)();
        FlushText();
        if (!result || m_nCancelled)
            break;
    }
    // A cancel counts as a failure even when the step it came in returned success.
    if (m_nCancelled) {
        ReportStatus("Report generation cancelled.");
        result = 0;
    }
    // Emptied on success and failure alike, so a later report does not start with this one's text.
    m_document.clear();
    return result;
}

int CSetupReporter::WriteHeader() {
    ReportStatus("Generating report header...");
    m_strPending += "<html><head>\r\n";
    m_strPending += "<title>Varkona " + std::string(kProductVersion) + " Project Report</title>\r\n";

    // The style sheet goes in as it stands: the file carries its own style element.
    std::string css = WithoutTrailingSeparators(m_doc.m_strProgramFolder) + "/Data/report_style.css";
    CFileStatus cssStatus;
    CQNTextFile cssFile;
    // The style sheet is optional: if it can't be found or loaded, the report goes on without it.
    if (GetFileStatus(css, cssStatus) && cssFile.Load(css) == 0)
        m_strPending += cssFile.GetText();
    m_strPending += "</head>\r\n";
    m_strPending += "<h1>Varkona " + std::string(kProductVersion) + " Project Report</h1>\r\n\r\n";

    const CProjectData& data = m_doc.m_ProjectData;
    Add("", "Report Details", 5);
    Add("Report Date:", FormatShortTime(m_clock()), 0);
    // A project without a saved version shows the version it was created with.
    Add("Varkona build:", data.ProjFileSavedVer.empty() ? data.ProjFileCreatedVer : data.ProjFileSavedVer, 1);
    const std::string& path = m_doc.GetPathName();
    Add("Project filename:", path.empty() ? std::string("Unsaved project") : path, 1);
    Add("Project title:", data.ProjFileDesc, 1);
    Add("Company:", data.ProjFileCompany, 1);
    Add("Author:", data.ProjFileAuthor, 1);
    CFileStatus status;
    // An unsaved project has no path to look up, so its three dates read "Unknown", as they do
    // when the file's status can't be read.
    const bool known = !path.empty() && GetFileStatus(path, status);
    Add("Created:", known ? FormatLongTime(status.m_ctime) : "Unknown", 1);
    Add("Modified:", known ? FormatLongTime(status.m_mtime) : "Unknown", 1);
    Add("Accessed:", known ? FormatLongTime(status.m_atime) : "Unknown", 1);
    Add("Total archive files:", std::to_string(m_doc.m_ArchiveFiles.GetCount()), 1);
    Add("Total external files:", std::to_string(m_doc.m_ExternalFiles.GetCount()), 1);
    Add("Total primer files:", std::to_string(data.PrimerFiles.GetCount()), 1);
    return 1;
}

int CSetupReporter::WriteReportFile() {
    m_strPending += "</html>";
    // CreateReport flushes only after a step returns, which would be too late here: the closing
    // tag has to be in m_document before it is written.
    FlushText();
    // A temporary file beside the report replaces it only once it is whole.
    const int error = vrk::WriteFileAtomic(m_strReportPath, m_document);
    ReportStatus("Writing project report file:   " + m_strReportPath);
    if (error) {
        ReportStatus("Error writing project report file: " + m_strReportPath);
        return 0;
    }
    ReportStatus("Project report generated successfully.");
    return 1;
}
