/*
 * Starts the running test program again through /proc/self/exe with a gtest filter naming one
 * test, and hands back its wait status. Both public overloads share one start function, which
 * prepares arguments, environment and log, forks and executes. One overload then blocks in
 * waitpid; the other polls, so that the caller's callback and a time limit get their turns.
 */
#include "testsupport/OwnProcessTest.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>
#include <time.h>

#include <cstdio>

namespace {

// The child's id, or -1 when it could not be started.
pid_t StartTestInOwnProcess(const std::string& name, const std::vector<std::string>& variables, const std::string& log) {
    // Everything the child needs is made before the fork.
    // A variable given here replaces this process's of the same name: a program that copies its
    // environment into a table of names (QProcessEnvironment) would otherwise keep the later one.
    std::vector<std::string> environmentText = variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        // The "=" stays in the compared name, so a given "PATH=x" replaces "PATH=y" but leaves
        // "PATHS=z" alone.
        const std::string name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string& given : variables)
            replaced = replaced || given.rfind(name, 0) == 0;
        if (!replaced)
            environmentText.push_back(text);
    }
    // These pointers lead into the strings of environmentText, which must not change or grow from
    // here until execve has used them.
    std::vector<char*> environment;
    for (std::string& variable : environmentText)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string program = "tests", filter = "--gtest_filter=" + name, disabled = "--gtest_also_run_disabled_tests";
    char* arguments[] = {program.data(), filter.data(), disabled.data(), nullptr};
    const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (output < 0)
        return -1;
    std::fflush(nullptr);
    const pid_t child = fork();
    // The child makes only async-signal-safe calls. A failed execve ends it with code 127, which
    // the caller gets as a wait status, not as -1.
    if (child == 0) {
        ::dup2(output, 1);
        ::dup2(output, 2);
        ::execve("/proc/self/exe", arguments, environment.data());
        ::_exit(127);
    }
    ::close(output);
    return child;
}

} // namespace

int RunTestInOwnProcess(const std::string& name, const std::vector<std::string>& variables, const std::string& log) {
    const pid_t child = StartTestInOwnProcess(name, variables, log);
    int status = -1;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    // This is the raw wait status: exit code 1 arrives as 256 on Linux, so take it apart with
    // WIFEXITED and WEXITSTATUS.
    return status;
}

int RunTestInOwnProcess(const std::string& name, const std::vector<std::string>& variables, const std::string& log,
                        const std::function<void()>& whileRunning, int mostSeconds) {
    const pid_t child = StartTestInOwnProcess(name, variables, log);
    if (child < 0)
        return -1;
    // The clock counts whole seconds and the test below is "greater than": with a limit of 5, a
    // start at 100.9 is stopped once the clock reads 106.
    const time_t deadline = time(nullptr) + mostSeconds;
    int status = -1;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
            return status;
        if (ended < 0)
            return -1;
        if (time(nullptr) > deadline) {
            ::kill(child, SIGKILL);
            // The killed child must still be reaped, or it would stay behind as a zombie.
            waitpid(child, &status, 0);
            return -1;
        }
        // The callback runs on this thread between two polls, so a slow one also delays the check
        // of the deadline.
        whileRunning();
        const timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}
