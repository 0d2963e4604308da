// An exclusive claim on an output file for as long as one process writes it, so that two
// builds of one setup never write it at once. The claim is a lock on a small file beside the
// output (".<name>.vrklock" in the output's folder, which the build writes anyway): every
// process that can write the output sees it, whatever its environment. The file is opened
// without following a link and used only when it is a plain file of this user, so another
// user can neither take the claim nor plant a file that takes it over. The lock goes with the
// process however it ends; the file is removed when the claim is let go.
#pragma once

#include <string>

class COutputLock {
public:
    COutputLock() = default;
    ~COutputLock() { Release(); }
    COutputLock(const COutputLock&) = delete;
    COutputLock& operator=(const COutputLock&) = delete;

    // Claims the output (its folder must exist): 0, EWOULDBLOCK while another holder has it,
    // or an errno for a lock file that could not be made or used; Refusal() then says which
    // file refused and why. A held claim is let go first.
    int Acquire(const std::string& outputPath);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }
    // What refused the last claim that could not be made: the lock file and the reason.
    const std::string& Refusal() const { return m_refusal; }

    // How a claim is refused when nothing can be made in the output's FOLDER: EROFS gives "the
    // output folder F is read-only", a folder this user may not write to (EACCES) says so with
    // the system's reason.
    static std::string OutputFolderRefusal(const std::string& folder, int error);

    // The lock file of an output: ".<name>.vrklock" in the output's folder.
    static std::string LockFileOf(const std::string& outputPath);

private:
    int m_fd = -1;
    std::string m_path;
    std::string m_refusal;
};
