/*
 * Starts child programs through posix_spawn and checks the folders they are to start in.
 * SpawnProgram builds the argument array, then describes the child's descriptors, folder, signals
 * and process group, and returns the error number of the spawn call. Its caller owns the child and
 * has to wait for it; StartDetachedProgram does so on a background thread.
 */
#include "platform/ProgramSpawn.h"

#include "platform/HostPath.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace {

// A program path written with backslashes names the same file with slashes.
std::string NativeProgram(const std::string& program) {
    struct stat st {};
    // A backslash is an ordinary character in a file name here, so the name as written is tried
    // first and changed only when stat does not find it.
    if (program.find('\\') == std::string::npos || stat(CHostPath(program).c_str(), &st) == 0)
        return program;
    std::string native = program;
    for (char& c : native)
        if (c == '\\')
            c = '/';
    return native;
}

} // namespace

bool IsStartFolder(const std::string& folder) {
    struct stat st {};
    return stat(CHostPath(folder).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int SpawnProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& workingFolder, int outFd, int errFd, pid_t& pid) {
    const std::string path = TextToUtf8(NativeProgram(program));
    std::vector<std::string> args;
    args.reserve(arguments.size() + 1);
    args.push_back(path);
    for (const std::string& argument : arguments)
        args.push_back(TextToUtf8(argument));
    // These pointers lead into the strings of args, which must therefore be complete by now and
    // stay unchanged until the spawn call.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    if (errFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    const CHostPath folder(workingFolder);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // A child inherits blocked signals, and ignored ones stay ignored across exec, so both are
    // reset explicitly.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Group 0 gives the child a new group whose id is its own process id.
    posix_spawnattr_setpgroup(&attr, 0);
    // An attribute set above takes effect only when its flag is named here.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const bool search = path.find('/') == std::string::npos;
    const int rc = search ? posix_spawnp(&pid, path.c_str(), &actions, &attr, argv.data(), environ)
                          : posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return rc;
}

bool StartDetachedProgram(const std::string& program, const std::vector<std::string>& arguments) {
    pid_t pid = 0;
    if (SpawnProgram(program, arguments, std::string(), -1, -1, pid) != 0)
        return false;
    // An ended child stays a zombie until waited for. The wait is repeated when a signal
    // interrupts it.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
