/*
 * Makes names absolute by working on their text, asking the system only for the current folder.
 * FullPath hands back a plain path unchanged and otherwise joins, splits and rebuilds it.
 * FullStartPath tries that first and looks for the cause only after a failure, to word the
 * refusal. There the folder's host spelling is needed, since its program text may not exist.
 */
#include "platform/FullPath.h"

#include "platform/HostPath.h"
#include "platform/PathSeparators.h"

#include <cerrno>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// The current folder as the file system names it; false when it cannot be read.
bool HostCurrentFolder(std::string& host) {
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        // ERANGE says only that the buffer is too small, so it doubles, 4096 to 8192 and on, until
        // the name fits.
        if (errno != ERANGE)
            return false;
        buffer.resize(buffer.size() * 2);
    }
    host = buffer.data();
    return true;
}

std::string CurrentFolder() {
    // A current folder the program's text cannot hold cannot make a path full.
    std::string host, text;
    return HostCurrentFolder(host) && HostNameToText(host, text) ? text : std::string();
}

} // namespace

bool IsPlainAbsolute(const std::string& path) {
    if (path.empty() || path[0] != '/' || path.find('\\') != std::string::npos)
        return false;
    for (size_t at = 0; at < path.size();) {
        size_t end = path.find('/', at + 1);
        if (end == std::string::npos)
            end = path.size();
        const std::string_view part(path.data() + at + 1, end - at - 1);
        // AT stands on a separator, so an empty part is allowed only at the very end: "/" and
        // "/a/" pass, "/a//b" does not.
        if ((part.empty() && end != path.size()) || part == "." || part == "..")
            return false;
        at = end;
    }
    return true;
}

bool FullPath(const std::string& path, std::string& full) {
    if (path.empty())
        return false;
    // A refresh of many files asks for each of them, and their paths are mostly plain already.
    if (IsPlainAbsolute(path)) {
        full = path;
        return true;
    }
    std::string joined = path;
    if (!IsPathSeparator(path[0])) {
        std::string cwd = CurrentFolder();
        if (cwd.empty())
            return false;
        joined = cwd + "/" + path;
    }
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < joined.size()) {
        size_t end = joined.find_first_of("/\\", i);
        if (end == std::string::npos)
            end = joined.size();
        std::string part = joined.substr(i, end - i);
        if (part == "..") {
            // At the root there is nothing to take off, so "/../a" becomes "/a".
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = end + 1;
    }
    full.clear();
    for (const std::string& part : parts)
        full += "/" + part;
    // The split loses a trailing separator, and the root leaves no parts at all; both get their
    // "/" here. In the folder "/w", "a/../b/" becomes "/w/b/".
    if (full.empty() || IsPathSeparator(path.back()))
        full += "/";
    return true;
}

std::string FullPathOrAsGiven(const std::string& path) {
    std::string full;
    return FullPath(path, full) ? full : path;
}

bool FullStartPath(const std::string& path, std::string& full, std::string& refusal) {
    refusal.clear();
    if (FullPath(path, full))
        return true;
    std::string host;
    if (path.empty())
        refusal = "No file was named.";
    else if (!HostCurrentFolder(host))
        refusal = "The current folder cannot be read, so \"" + path + "\" cannot be named in full.";
    else {
        // The folder could be read, so its conversion to text is what failed; it is run again to
        // learn the character at fault.
        CTextConversionFault fault;
        std::string text;
        HostNameToText(host, text, &fault);
        refusal = UnheldStartNameMessage(host + "/" + TextToUtf8(path), fault.character);
    }
    return false;
}

std::string UnheldStartNameMessage(const std::string& hostName, char32_t character) {
    std::string full = hostName;
    if (!hostName.empty() && hostName[0] != '/' && hostName[0] != '-') {
        // When the current folder cannot be read, the name is shown as it was given.
        if (std::string host; HostCurrentFolder(host))
            full = host + "/" + hostName;
    }
    return UnheldNameMessage(HostNameForMessage(full), character) + ".";
}
