#include "testsupport/ProcessState.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace {

bool IsRunning(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // "pid (name) state ...": the name may hold blanks and parentheses, the state follows the last ")".
    const size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size())
        return false;
    const char state = line[close + 2];
    return state != 'Z' && state != 'X';
}

} // namespace

bool WaitUntilProcessEnds(pid_t pid) {
    for (int i = 0; i < 3000; ++i) {
        if (!IsRunning(pid))
            return true;
        usleep(10000);
    }
    return false;
}
