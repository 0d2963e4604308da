// A seam for the tests of failure paths: a chosen step of file work on a chosen file fails with
// a chosen error, whoever runs the program. Permissions cannot make these steps fail for the
// superuser (who runs the continuous builds), yet a save that keeps the old bytes when its write,
// flush or rename fails is what those tests prove. The programs never set a fault; with none
// set, a check costs one atomic load.
#pragma once

#include <functional>
#include <string>

namespace vrk {

enum class EFileStep {
    Open,   // opening a file for reading, listing a folder, creating a save's temporary file
    Write,  // writing a save's bytes
    Fsync,  // flushing a save to the disk
    Rename, // putting a save in place of the old file
};

// A fault of this value ends the process with SIGKILL at its step, as a kill at that moment
// would: what a killed save leaves behind is then the real thing.
constexpr int kKilledAtFileStep = -1;

// From now on STEP fails with ERR for every path that begins with PATH_PREFIX (every path when
// the prefix is empty). A later fault for the same step and prefix replaces it.
void SetFileFault(EFileStep step, const std::string& pathPrefix, int err);
void ClearFileFaults();

// The error STEP on PATH is to fail with; 0 when no fault is set for it.
int FileFault(EFileStep step, const std::string& path);

// For the tests of a file that another program writes while it is read in parts (COpenedFile):
// from now on HOOK runs before every part read, with the path the file was opened by, on the
// reading thread (several may read at once). An empty hook ends it.
void SetFileReadHook(std::function<void(const std::string& path)> hook);
void RunFileReadHook(const std::string& path);

} // namespace vrk
