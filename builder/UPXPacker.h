// Packs the prepared setup engine with the packer of the program's Data folder ("upx.exe":
// on this system the Linux UPX that setup.sh installs under that name).
#pragma once

#include <cstdint>
#include <string>

class CBuildReporter;

class CUPXPacker {
public:
    enum : int {
        kErrNotFound = 4200,
        kErrFailed = 4201,
    };

    explicit CUPXPacker(CBuildReporter* reporter) : m_reporter(reporter) {}

    // The packer's path: "upx.exe" in the program's Data folder.
    static std::string PackerPath();

    // Runs the packer with "--best" and the executable, its output going to the build log.
    // 0, or 4200 (packer missing, nothing run) or 4201 (it failed to start, exited non-zero, or
    // left no whole program image or another program than a MACHINE executable: a DLL, or one
    // of another machine; the error says how it ended, the file it packed, what it left and the
    // last line it wrote, as text). MACHINE as CPEImage numbers machines; 0 takes any.
    int PackWithUPX(const std::string& executable, uint16_t machine);

private:
    CBuildReporter* m_reporter;
};
