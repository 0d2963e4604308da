#include "builder/ToolOutcome.h"

#include "common/QNExecute.h"
#include "common/TextFormatting.h"
#include "platform/HostText.h"

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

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

} // namespace

bool EndedBySignal(int result, uint32_t exitCode) {
    // The runner gives a program ended by a signal 128 plus the signal.
    return result == 0 && exitCode > 128 && exitCode < 128u + unsigned(NSIG);
}

std::string ToolEnding(int result, uint32_t exitCode) {
    if (result == CQNExecute::kCancelled)
        return " was stopped: the build was cancelled";
    if (result != 0)
        return " could not be started: " + StartFailure(result);
    if (EndedBySignal(result, exitCode)) {
        const int signal = int(exitCode - 128);
        const char* name = sigabbrev_np(signal);
        const std::string abbreviation = name ? "SIG" + std::string(name) + ", " : "";
        return " was ended by signal " + std::to_string(signal) + " (" + abbreviation + strsignal(signal) + ")";
    }
    return " ended with exit status " + std::to_string(exitCode);
}

std::string ToolLineAsText(std::string_view bytes) {
    const std::string text = IsWellFormedUtf8(bytes) ? Utf8ToTextForMessage(bytes) : std::string(bytes);
    std::string out;
    out.reserve(text.size());
    AppendEscapedControlCharacters(out, text);
    // The code page's five bytes without a character stand for the C1 controls of their number
    // (among them the terminal's string and command introducers): written as escapes too.
    std::string shown;
    shown.reserve(out.size());
    for (const char c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) {
            static const char kHex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        } else {
            shown += c;
        }
    }
    return shown;
}
