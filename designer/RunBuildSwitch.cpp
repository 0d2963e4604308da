#include "designer/RunBuildSwitch.h"

#include "builder/SetupBuilderUnattended.h"
#include "platform/HeapPages.h"

#include <cstddef>

namespace {

// The heap an unattended build advises for large pages: the model of a project of ten thousand
// files and its build copy fit several times over.
constexpr size_t kBuildHeapReserve = size_t(512) << 20;

} // namespace

int RunBuildSwitch(const CBuildSwitches& switches) {
    UseLargePagesForHeap(kBuildHeapReserve);
    return RunUnattendedBuild(switches,
                              [](CDesignDoc& document) { return std::make_unique<SetupBuilderUnattended>(&document); });
}
