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

} // namespace vrk
