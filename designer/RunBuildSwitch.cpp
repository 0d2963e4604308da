#include "designer/RunBuildSwitch.h"

#include "builder/SetupBuilderUnattended.h"

int RunBuildSwitch(const CBuildSwitches& switches) {
    return RunUnattendedBuild(switches,
                              [](CDesignDoc& document) { return std::make_unique<SetupBuilderUnattended>(&document); });
}
