/*
 * Answers start-up questions from the arguments and the environment alone, so that a program can
 * act on them before it opens a window. HasDisplay takes its variable reader as a parameter, and
 * the overload without one reads the real environment.
 */
#include "platform/ProgramStart.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string_view>

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

bool IsHelpRequest(const std::vector<std::string>& args) {
    for (size_t i = 1; i < args.size(); ++i)
        if (args[i] == "--help" || args[i] == "-h" || args[i] == "/?")
            return true;
    return false;
}

bool IsVersionRequest(const std::vector<std::string>& args) {
    for (size_t i = 1; i < args.size(); ++i)
        if (args[i] == "--version")
            return true;
    return false;
}

namespace {

// A variable that is set but empty counts as unset.
bool IsSet(const char* value) { return value && *value; }

} // namespace

bool HasDisplay(const std::function<const char*(const char* name)>& getenv) {
    const bool x = IsSet(getenv("DISPLAY"));
    const bool wayland = IsSet(getenv("WAYLAND_DISPLAY"));
    const char* chosen = getenv("QT_QPA_PLATFORM");
    if (!IsSet(chosen))
        return x || wayland;
    // A list of platforms tried in turn ("wayland;xcb"), each with its options after a colon
    // ("offscreen:size=..."); the platforms without a server need nothing.
    std::string_view rest(chosen);
    while (!rest.empty()) {
        // Without a further semicolon, find gives npos, which min turns into the end of the text.
        const size_t end = std::min(rest.find(';'), rest.size());
        const std::string_view entry = rest.substr(0, end);
        const std::string_view platform = entry.substr(0, entry.find(':'));
        // One usable entry is enough. With only DISPLAY set, "wayland;xcb" fails on its first
        // entry and succeeds on its second; empty entries are passed over.
        if (platform == "xcb" ? x : platform.starts_with("wayland") ? wayland : !platform.empty())
            return true;
        // Skips the semicolon too, but not past the end after the last entry.
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

bool HasDisplay() {
    return HasDisplay([](const char* name) -> const char* { return std::getenv(name); });
}

std::string NoDisplayMessage(const std::string& program) {
    return program + " needs a display to show its window: none was found (set DISPLAY, or WAYLAND_DISPLAY, "
                     "or QT_QPA_PLATFORM=offscreen).";
}
