#include "designer/RunBuildSwitch.h"

#include "builder/SetupBuilderUnattended.h"
#include "platform/AddressSpace.h"
#include "platform/HeapPages.h"

#include <cstddef>
#include <cstdint>

namespace {

// The heap an unattended build advises for large pages: the model of a project of ten thousand
// files and its build copy fit several times over.
constexpr size_t kBuildHeapReserve = size_t(512) << 20;

} // namespace

int RunBuildSwitch(const CBuildSwitches& switches) {
    // The reserve only spares the start of a large build its page faults. Under an
    // address-space limit it would count whole against the limit, though little of it is ever
    // touched, and leave the encoders too little room to run side by side: there the build
    // reserves nothing and its threads share the main heap instead of reserving heaps of
    // their own.
    if (AddressSpaceLeft() == UINT64_MAX)
        UseLargePagesForHeap(kBuildHeapReserve);
    else
        ShareMainHeapBetweenThreads();
    return RunUnattendedBuild(switches,
                              [](CDesignDoc& document) { return std::make_unique<SetupBuilderUnattended>(&document); });
}
