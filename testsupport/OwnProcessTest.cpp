#include "testsupport/OwnProcessTest.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int RunTestInOwnProcess(const std::string& name, const std::vector<std::string>& variables, const std::string& log) {
    // Everything the child needs is made before the fork.
    std::vector<std::string> environmentText = variables;
    for (char** variable = environ; *variable; ++variable)
        environmentText.emplace_back(*variable);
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
    if (child == 0) {
        ::dup2(output, 1);
        ::dup2(output, 2);
        ::execve("/proc/self/exe", arguments, environment.data());
        ::_exit(127);
    }
    ::close(output);
    int status = -1;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    return status;
}
