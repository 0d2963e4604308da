// An exclusive claim on an output file of this machine for as long as one process writes it,
// so that two builds of one setup never write the same staged file at once. The claim is a
// lock on a small file of the per-user runtime folder named after the output's full path: the
// output folder gets no file of its own, and the lock goes with the process however it ends.
#pragma once

#include <string>

class COutputLock {
public:
    COutputLock() = default;
    ~COutputLock() { Release(); }
    COutputLock(const COutputLock&) = delete;
    COutputLock& operator=(const COutputLock&) = delete;

    // Claims the output (its folder must exist): 0, EWOULDBLOCK while another holder has it,
    // or the errno of the lock file that could not be made. A held claim is let go first.
    int Acquire(const std::string& outputPath);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

    // Where the lock files lie: $XDG_RUNTIME_DIR/vrkdesign-locks, else a folder of the user's
    // own in the temporary folder.
    static std::string LockFolder();

private:
    int m_fd = -1;
};
