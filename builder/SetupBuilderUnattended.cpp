#include "builder/SetupBuilderUnattended.h"

#include "model/document/DesignDoc.h"
#include "platform/HostPath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

SetupBuilderUnattended::SetupBuilderUnattended(CDesignDoc* document) : CSetupBuilderBase(true, document) {}

void SetupBuilderUnattended::OutputLine(const std::string& line) {
    if (m_bToStdout) {
        // The line goes out as it is: a "%" in it is text, not a format.
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fwrite("\r\n", 1, 2, stdout);
        std::fflush(stdout);
    }
    if (m_bToLogFile) {
        std::string reason;
        if (!AppendLogLines(m_strLogFilePath, {line}, reason)) {
            m_bToLogFile = 0;
            m_bLogFileFailed = true;
            const std::string failure = LogFileFailure(m_strLogFilePath, reason);
            std::fwrite(failure.data(), 1, failure.size(), stderr);
            std::fwrite("\r\n", 1, 2, stderr);
            std::fflush(stderr);
        }
    }
}

int SetupBuilderUnattended::IsCancelled() {
    CDesignDoc* document = GetDocument();
    return document && document->m_nBuildRunning == 0;
}

bool AppendLogLines(const std::string& path, const std::vector<std::string>& lines, std::string& reason) {
    std::FILE* log = std::fopen(CHostPath(path).c_str(), "ab");
    if (!log) {
        reason = std::strerror(errno);
        return false;
    }
    bool written = true;
    for (const std::string& line : lines)
        written = written && std::fwrite(line.data(), 1, line.size(), log) == line.size() &&
                  std::fwrite("\r\n", 1, 2, log) == 2;
    // A full disk shows itself only when the buffer goes out.
    written = std::fflush(log) == 0 && written;
    const int error = errno;
    if (std::fclose(log) != 0 || !written) {
        reason = std::strerror(written ? errno : error);
        return false;
    }
    return true;
}

std::string LogFileFailure(const std::string& path, const std::string& reason) {
    return "Error: The build log file could not be written: " + path + " (" + reason + ")";
}
