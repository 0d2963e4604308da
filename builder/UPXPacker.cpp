#include "builder/UPXPacker.h"

#include "builder/BuildReporter.h"
#include "builder/SetupBuilderReceiver.h"
#include "common/DirectoryManager.h"
#include "common/QNExecute.h"
#include "platform/FileFind.h"

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {
constexpr int kDataFolder = 12;

// Why a run that did not start failed, from the runner's code for it.
std::string StartFailure(int result) {
    switch (result) {
    case 2: return std::strerror(ENOENT);
    case 3: return std::strerror(ENOTDIR);
    case 5: return std::strerror(EACCES);
    case 8: return std::strerror(ENOMEM);
    case 193: return std::strerror(ENOEXEC);
    case CQNExecute::kInvalidHandle: return "no pipes for its output";
    case CQNExecute::kInvalidParameter:
    case CQNExecute::kCommandTooLong: return "its command line is too long";
    case CQNExecute::kBadWorkingFolder: return "no working folder";
    default: return std::strerror(result);
    }
}

// How the packer ended, in words.
std::string Outcome(int result, uint32_t exitCode) {
    if (result == CQNExecute::kCancelled)
        return " was stopped: the build was cancelled";
    if (result != 0)
        return " could not be started: " + StartFailure(result);
    // The runner gives a program ended by a signal 128 plus the signal.
    if (exitCode > 128 && exitCode < 128u + unsigned(NSIG)) {
        const int signal = int(exitCode - 128);
        const char* name = sigabbrev_np(signal);
        const std::string abbreviation = name ? "SIG" + std::string(name) + ", " : "";
        return " was ended by signal " + std::to_string(signal) + " (" + abbreviation + strsignal(signal) + ")";
    }
    return " ended with exit status " + std::to_string(exitCode);
}

} // namespace

std::string CUPXPacker::PackerPath() {
    return GetProgramFolder(kDataFolder) + "/upx.exe";
}

int CUPXPacker::PackWithUPX(const std::string& executable) {
    const std::string packer = PackerPath();
    if (!FileExists(packer)) {
        m_reporter->ReportError("Error UPX executable not found.", kErrNotFound);
        return kErrNotFound;
    }
    CSetupBuilderReceiver receiver(m_reporter);
    uint32_t exitCode = 0;
    int result = CQNExecute().Execute(receiver, packer, "--best " + QuoteWindowsArgument(executable), "", &exitCode,
                                      nullptr);
    if (result != 0 || exitCode != 0) {
        // The packer says why on its last line, on standard error when it wrote there.
        std::vector<std::string> lines = receiver.LastLines(true, 1);
        if (lines.empty())
            lines = receiver.LastLines(false, 1);
        const std::string last = lines.empty() ? std::string() : lines.front();
        m_reporter->ReportError("Error UPX compression failed - " + std::to_string(result) + " (" +
                                    std::to_string(exitCode) + "): " + packer + Outcome(result, exitCode) +
                                    " packing " + executable +
                                    (last.empty() ? "; it wrote nothing" : "; its last line: \"" + last + "\""),
                                kErrFailed);
        return kErrFailed;
    }
    return 0;
}
