// The unattended build that "/BUILD" asks for: runs without any window and returns the run's
// exit code (before ExitStatusOf).
#pragma once

#include "builder/CommandLineBuild.h"

int RunBuildSwitch(const CBuildSwitches& switches);
