/*
 * Answers every build request with an error message and status 2.
 */
#include "shell/ui/program/RunBuildSwitch.h"

#include <cstdio>

int RunBuildSwitch(const CBuildSwitches&) {
    std::fputs("vrkdesign: the build engine is not complete yet\n", stderr);
    return 2;
}
