/*
 * Carries a build's lines and reports to a terminal and a log file. Each line passes through
 * HostLine, which settles its encoding and line breaks, before WriteHostLine or AppendLogLines
 * sends it on. Warnings and errors go to the base class first and then to standard error, whatever
 * the two output switches say.
 */
#include "builder/SetupBuilderUnattended.h"

#include "model/document/DesignDoc.h"
#include "platform/AppendFile.h"
#include "platform/HostText.h"

#include <cstring>

SetupBuilderUnattended::SetupBuilderUnattended(CDesignDoc* document) : CSetupBuilderBase(true, document) {}

void SetupBuilderUnattended::OutputLine(const std::string& line) {
    // The line goes out as it is: a "%" in it is text, not a format.
    if (m_bToStdout)
        WriteHostLine(stdout, line);
    if (m_bToLogFile) {
        std::string reason;
        if (!AppendLogLines(m_strLogFilePath, {line}, reason)) {
            m_bToLogFile = 0;
            // Kept apart from the switch, which is now clear: LogFileFailed can still tell that a
            // log was asked for and lost.
            m_bLogFileFailed = true;
            WriteHostLine(stderr, LogFileFailure(m_strLogFilePath, reason));
        }
    }
}

void SetupBuilderUnattended::ReportWarning(const std::string& text, int number) {
    CSetupBuilderBase::ReportWarning(text, number);
    WriteHostLine(stderr, "Warning " + std::to_string(number) + ": " + text);
}

void SetupBuilderUnattended::ReportError(const std::string& text, int number) {
    CSetupBuilderBase::ReportError(text, number);
    WriteHostLine(stderr, "Error " + std::to_string(number) + ": " + text);
}

int SetupBuilderUnattended::IsCancelled() {
    CDesignDoc* document = GetDocument();
    // Without a document there is no flag to read, and the build counts as not cancelled.
    return document && document->m_nBuildRunning == 0;
}

std::string HostLogText(const std::string& text) {
    // Some messages carry the Windows line break of their origin within them.
    std::string lines;
    lines.reserve(text.size());
    // Only a "\r" directly before a "\n" is dropped: "a\r\nb" becomes "a\nb", while a lone "\r"
    // stays, even as the last character.
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lines += text[i];
    return TextToUtf8(lines);
}

std::string HostLine(const std::string& line) {
    std::string host = HostLogText(line);
    host += '\n';
    return host;
}

void WriteHostLine(std::FILE* out, const std::string& line) {
    const std::string host = HostLine(line);
    std::fwrite(host.data(), 1, host.size(), out);
    std::fflush(out);
}

bool AppendLogLines(const std::string& path, const std::vector<std::string>& lines, std::string& reason) {
    std::string host;
    for (const std::string& line : lines)
        host += HostLine(line);
    // The lines were joined first, so one call appends the whole batch; its result is 0 or an
    // errno value.
    if (const int error = AppendToFile(path, host)) {
        reason = std::strerror(error);
        return false;
    }
    return true;
}

std::string LogFileFailure(const std::string& path, const std::string& reason) {
    return "Error: The build log file could not be written: " + path + " (" + reason + ")";
}
