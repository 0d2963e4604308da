/*
 * Forwards a running tool's two output streams to the build's reporter and keeps a bounded tail of
 * each, which LastLines later splits into lines.
 */
#include "builder/SetupBuilderReceiver.h"

#include "builder/BuildReporter.h"

bool CSetupBuilderReceiver::Pass(const std::string& text, std::string& tail) {
    if (m_reporter->IsCancelled())
        return false;
    tail += text;
    // Bytes go from the front, so the newest 16384 stay and the first kept line may begin partway
    // through.
    if (tail.size() > kKeptBytes)
        tail.erase(0, tail.size() - kKeptBytes);
    m_reporter->OutputLine(text);
    return true;
}

bool CSetupBuilderReceiver::OnOutput(const std::string& text) {
    return Pass(text, m_outputTail);
}

bool CSetupBuilderReceiver::OnError(const std::string& text) {
    return Pass(text, m_errorTail);
}

bool CSetupBuilderReceiver::IsCancelled() {
    return m_reporter->IsCancelled() != 0;
}

void CSetupBuilderReceiver::PumpMessages() {
    m_reporter->PumpMessages();
}

std::vector<std::string> CSetupBuilderReceiver::LastLines(bool errors, size_t count) const {
    const std::string& tail = errors ? m_errorTail : m_outputTail;
    std::vector<std::string> lines;
    for (size_t start = 0; start < tail.size();) {
        size_t end = tail.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = tail.size();
        std::string line = tail.substr(start, end - start);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (!line.empty())
            lines.push_back(std::move(line));
        // For "a\r\nb" this steps past the CR only; the LF then gives an empty line, which the
        // check above drops.
        start = end + 1;
    }
    // With five lines and a count of 2, the first three go.
    if (lines.size() > count)
        lines.erase(lines.begin(), lines.end() - std::ptrdiff_t(count));
    return lines;
}
