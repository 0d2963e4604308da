// What a long operation leaves on disk while it runs (a temporary folder, files written under
// a temporary name, a private password file) and the process groups of the programs it
// starts, undone when the process is ended by SIGTERM, SIGINT or SIGHUP: the files and
// folders are removed, the groups killed, and the signal then ends the process as it would
// have. The handlers are put in place with the first registration; a signal that the process
// ignores stays ignored.
//
// Registrations are by path (or group id) and hold up to a fixed number at once; a path is
// kept with up to 4,095 bytes. Every operation is safe to call from any thread.
#pragma once

#include <sys/types.h>

#include <string>

namespace vrk {

// The file is deleted should a signal end the process.
void RemoveFileOnSignal(const std::string& path);
// The folder is deleted with everything in it should a signal end the process.
void RemoveFolderOnSignal(const std::string& path);
// The path (file or folder) is no longer removed on a signal.
void KeepOnSignal(const std::string& path);

// The process group is killed should a signal end the process.
void EndGroupOnSignal(pid_t group);
void ForgetGroupOnSignal(pid_t group);

// While one of these lives, SIGTERM, SIGINT and SIGHUP wait: a step that must not stop half-way
// (renaming a set of files that only makes sense whole) runs to its end, and the last hold to
// end lets the signal do what it would have done. Holds nest and may be taken on any thread.
class CSignalHold {
public:
    CSignalHold();
    ~CSignalHold();
    CSignalHold(const CSignalHold&) = delete;
    CSignalHold& operator=(const CSignalHold&) = delete;
};

} // namespace vrk
