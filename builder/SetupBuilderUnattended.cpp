#include "builder/SetupBuilderUnattended.h"

#include "model/document/DesignDoc.h"

#include <cstdio>

SetupBuilderUnattended::SetupBuilderUnattended(CDesignDoc* document) : CSetupBuilderBase(true, document) {}

void SetupBuilderUnattended::OutputLine(const std::string& line) {
    if (m_bToStdout) {
        // The line goes out as it is: a "%" in it is text, not a format.
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fwrite("\r\n", 1, 2, stdout);
        std::fflush(stdout);
    }
    if (m_bToLogFile) {
        FILE* log = std::fopen(m_strLogFilePath.c_str(), "ab");
        if (!log) {
            m_bToLogFile = 0;
            return;
        }
        std::fwrite(line.data(), 1, line.size(), log);
        std::fwrite("\r\n", 1, 2, log);
        std::fclose(log);
    }
}

int SetupBuilderUnattended::IsCancelled() {
    CDesignDoc* document = GetDocument();
    return document && document->m_nBuildRunning == 0;
}
