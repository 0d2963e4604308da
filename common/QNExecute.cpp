#include "common/QNExecute.h"

#include "platform/MessagePump.h"
#include "platform/ProgramSpawn.h"
#include "platform/SignalCleanup.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <system_error>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr size_t kCommandLineBuffer = 32768;
constexpr size_t kMaxPath = 260;
constexpr size_t kRunProgramBuffer = 500;
// How long a cancelled program has to end after its interrupt before it is killed.
constexpr auto kStopGrace = std::chrono::milliseconds(1000);
constexpr auto kStopPoll = std::chrono::milliseconds(10);
// How long a run waits for output before it looks at the cancel flag and the messages again.
constexpr int kOutputWaitMs = 100;
// A program that has closed both its pipes is mostly ending: it is looked for again this soon,
// and then twice as late each time, up to the output wait (a program may close them and run on).
constexpr int kEndingWaitMs = 1;

// The system's error codes for what a start can run into, in the numbering that the build
// engine's messages and logs use.
int ErrorCode(int err) {
    switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM: return 5;
    case ENOMEM: return 8;
    case ENOEXEC: return 193;
    default: return err;
    }
}

// A process that nobody waits for is reaped in the background, so that it leaves no zombie.
// Where the system cannot start a thread for that, it stays a zombie until this program ends:
// it has run all the same.
void ReapLater(pid_t pid) {
    try {
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
    }
}

uint32_t DecodeStatus(int status) {
    if (WIFEXITED(status))
        return uint32_t(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return uint32_t(128 + WTERMSIG(status));
    return 0;
}

// Checks the lengths the command line must keep and that the working folder is usable.
int CheckStart(const std::string& program, const std::string& arguments, const std::string& workingFolder) {
    if (arguments.size() >= kCommandLineBuffer || workingFolder.size() >= kMaxPath)
        return CQNExecute::kInvalidParameter;
    if (BuildCommandLine(program, arguments).size() >= kCommandLineBuffer)
        return CQNExecute::kCommandTooLong;
    if (!workingFolder.empty() && !IsStartFolder(workingFolder))
        return CQNExecute::kBadWorkingFolder;
    return 0;
}

struct Pipe {
    int read = -1;
    int write = -1;
    ~Pipe() { Close(); }
    void Close() {
        if (read >= 0)
            close(read);
        if (write >= 0)
            close(write);
        read = write = -1;
    }
    bool Open() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
};

// Starts the program with its output and errors on the write ends of the pipes, when given.
// Returns 0 or an error code.
int Spawn(const std::string& program, const std::string& arguments, const std::string& workingFolder,
          const Pipe* out, const Pipe* err, pid_t& pid) {
    const int rc = SpawnProgram(program, SplitWindowsArguments(arguments), workingFolder, out ? out->write : -1,
                                err ? err->write : -1, pid);
    return rc == 0 ? 0 : ErrorCode(rc);
}

// While a program is waited for, a signal that ends this process ends the program's group too.
class CGroupEndedOnSignal {
public:
    explicit CGroupEndedOnSignal(pid_t group) : m_group(group) { vrk::EndGroupOnSignal(group); }
    ~CGroupEndedOnSignal() { vrk::ForgetGroupOnSignal(m_group); }
    CGroupEndedOnSignal(const CGroupEndedOnSignal&) = delete;
    CGroupEndedOnSignal& operator=(const CGroupEndedOnSignal&) = delete;

private:
    pid_t m_group;
};

// Waits for the process to end while letting window messages run.
uint32_t WaitPumping(pid_t pid) {
    const CGroupEndedOnSignal group(pid);
    for (;;) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return DecodeStatus(status);
        if (r < 0 && errno != EINTR)
            return 0;
        CMessagePump::Current().PumpWaiting();
        poll(nullptr, 0, 20);
    }
}

// Stops a cancelled program: an interrupt to its process group, and what is still running
// after a short grace is killed; the program is reaped here. Returns its wait status.
int StopGroup(pid_t pid) {
    kill(-pid, SIGINT);
    // The program is only looked at, not reaped, so that its group id stays taken until the
    // kill below has reached whatever it started.
    for (auto waited = std::chrono::milliseconds(0); waited < kStopGrace; waited += kStopPoll) {
        siginfo_t info{};
        if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
            break;
        std::this_thread::sleep_for(kStopPoll);
    }
    kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// One pipe being read: its end and whether it has reached its end of file.
struct Stream {
    int fd;
    bool open;
    bool (CQNExecute::CRedirectReceiver::*deliver)(const std::string&);
};

// One pass: hands what waits in each pipe (output first) to the receiver in pieces of at
// most 4,096 bytes. Returns 0, 1223 when the receiver asked to stop, or an error code.
int ReadPipes(CQNExecute::CRedirectReceiver& receiver, Stream (&streams)[2]) {
    int rc = 0;
    for (Stream& s : streams) {
        if (!s.open)
            continue;
        int waiting = 0;
        if (ioctl(s.fd, FIONREAD, &waiting) != 0)
            return ErrorCode(errno);
        // Nothing waiting may also mean the writer has gone: a read then sees the end.
        size_t left = waiting > 0 ? size_t(waiting) : 1;
        char buf[CQNExecute::kPieceSize];
        while (left > 0) {
            ssize_t n = read(s.fd, buf, std::min(left, sizeof buf));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                if (errno == EAGAIN)
                    break;
                return ErrorCode(errno);
            }
            if (n == 0) {
                s.open = false;
                break;
            }
            left = waiting > 0 ? left - size_t(n) : 0;
            if (!(receiver.*s.deliver)(std::string(buf, size_t(n))))
                rc = CQNExecute::kCancelled;
        }
    }
    return rc;
}

} // namespace

bool CQNExecute::CStringReceiver::OnOutput(const std::string& text) {
    if (m_output)
        *m_output += text;
    return true;
}

bool CQNExecute::CStringReceiver::OnError(const std::string& text) {
    if (m_error)
        *m_error += text;
    return true;
}

void CQNExecute::CStringReceiver::PumpMessages() { CMessagePump::Current().PumpWaiting(); }

int CQNExecute::Execute(CRedirectReceiver& receiver, const std::string& program, const std::string& arguments,
                        const std::string& workingFolder, uint32_t* exitCode, uint32_t* processId) {
    if (receiver.IsCancelled())
        return kCancelled;
    if (int rc = CheckStart(program, arguments, workingFolder))
        return rc;
    Pipe out, err;
    if (!out.Open() || !err.Open())
        return kInvalidHandle;
    pid_t pid = 0;
    if (int rc = Spawn(program, arguments, workingFolder, &out, &err, pid))
        return rc;
    const CGroupEndedOnSignal group(pid);
    if (exitCode)
        *exitCode = 0;
    if (processId)
        *processId = uint32_t(pid);
    // The parent keeps only the read ends, so that the pipes report their end when the
    // program (and whatever it started) has closed them.
    close(out.write);
    close(err.write);
    out.write = err.write = -1;
    fcntl(out.read, F_SETFL, O_NONBLOCK);
    fcntl(err.read, F_SETFL, O_NONBLOCK);
    Stream streams[2] = {{out.read, true, &CRedirectReceiver::OnOutput}, {err.read, true, &CRedirectReceiver::OnError}};

    bool ended = false;
    int status = 0;
    int rc = 0;
    int endingWait = kEndingWaitMs;
    do {
        rc = ReadPipes(receiver, streams);
        if (receiver.IsCancelled()) {
            status = StopGroup(pid);
            ended = true;
            rc = kCancelled;
            break;
        }
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) {
            ended = r == pid;
            break;
        }
        pollfd fds[2];
        nfds_t n = 0;
        for (const Stream& s : streams)
            if (s.open)
                fds[n++] = {s.fd, POLLIN, 0};
        if (n > 0) {
            poll(fds, n, kOutputWaitMs);
        } else {
            poll(nullptr, 0, endingWait);
            endingWait = std::min(endingWait * 2, kOutputWaitMs);
        }
        receiver.PumpMessages();
    } while (rc == 0);

    int last = ReadPipes(receiver, streams);
    if (rc == 0)
        rc = last;
    if (!ended)
        ReapLater(pid);
    if (exitCode)
        *exitCode = ended ? DecodeStatus(status) : uint32_t(kStillActive);
    return rc;
}

int CQNExecute::ExecuteProgram(const std::string& program, const std::string& arguments,
                               const std::string& workingFolder, bool wait, int, uint32_t* exitCode,
                               uint32_t* processId) {
    if (int rc = CheckStart(program, arguments, workingFolder))
        return rc;
    pid_t pid = 0;
    if (int rc = Spawn(program, arguments, workingFolder, nullptr, nullptr, pid))
        return rc;
    if (exitCode)
        *exitCode = 0;
    if (processId)
        *processId = uint32_t(pid);
    if (!wait) {
        ReapLater(pid);
        return 0;
    }
    uint32_t code = WaitPumping(pid);
    if (exitCode)
        *exitCode = code;
    return 0;
}

int CQNExecute::ExecuteToStrings(std::string* output, std::string* error, const std::string& program,
                                 const std::string& arguments, const std::string& workingFolder, uint32_t* exitCode,
                                 uint32_t* processId) {
    CStringReceiver receiver(output, error);
    return Execute(receiver, program, arguments, workingFolder, exitCode, processId);
}

bool RunProgram(const std::string& program, const std::string& arguments, const std::string& workingFolder, bool wait) {
    if (BuildCommandLine(program, arguments).size() >= kRunProgramBuffer)
        return false;
    if (CheckStart(program, arguments, workingFolder))
        return false;
    pid_t pid = 0;
    if (Spawn(program, arguments, workingFolder, nullptr, nullptr, pid))
        return false;
    if (wait)
        WaitPumping(pid);
    else
        ReapLater(pid);
    return true;
}

std::string GetShellErrorText(int code) {
    switch (code) {
    case 0: return "The operating system is out of memory or resources.";
    case 2: return "The specified file was not found.";
    case 3: return "The specified path was not found.";
    case 5: return "The operating system denied access to the specified file.";
    case 8: return "There was not enough memory to complete the operation.";
    case 11: return "The .exe file is invalid (non-Win32\xAE .exe or error in .exe image).";
    case 26: return "A sharing violation occurred.";
    case 27: return "The file name association is incomplete or invalid.";
    case 28: return "The DDE transaction could not be completed because the request timed out.";
    case 29: return "The DDE transaction failed.";
    case 30:
        return "The DDE transaction could not be completed because other DDE transactions were being processed.";
    case 31: return "There is no application associated with the given file name extension.";
    case 32: return "The specified dynamic-link library was not found.";
    default: return "Unknown Error";
    }
}

std::string BuildCommandLine(const std::string& program, const std::string& arguments) {
    if (arguments.empty())
        return program;
    return "\"" + program + "\" " + arguments;
}

std::vector<std::string> SplitWindowsArguments(const std::string& arguments) {
    std::vector<std::string> args;
    std::string current;
    bool inArg = false, quoted = false;
    size_t i = 0;
    while (i < arguments.size()) {
        char c = arguments[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            if (inArg)
                args.push_back(current);
            current.clear();
            inArg = false;
            ++i;
            continue;
        }
        inArg = true;
        if (c == '\\') {
            size_t n = 0;
            while (i < arguments.size() && arguments[i] == '\\') {
                ++n;
                ++i;
            }
            if (i < arguments.size() && arguments[i] == '"') {
                current.append(n / 2, '\\');
                if (n % 2) {
                    current += '"';
                    ++i;
                }
            } else {
                current.append(n, '\\');
            }
            continue;
        }
        if (c == '"') {
            if (quoted && i + 1 < arguments.size() && arguments[i + 1] == '"') {
                current += '"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    if (inArg)
        args.push_back(current);
    return args;
}

std::string QuoteWindowsArgument(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
        return argument;
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}
