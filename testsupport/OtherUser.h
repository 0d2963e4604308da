// Another user for tests that run part of themselves as someone other than the superuser:
// "nobody". A test that runs as root (as CI does) forks, and the child becomes this user, so
// that what only the superuser may do (write to any folder, follow any link) is refused there
// as it is to a user.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;

// Drops the superuser's groups, group and user for the other user's, for good: false when the
// process may not (it then is still who it was).
inline bool BecomeOtherUser() {
    return setgroups(0, nullptr) == 0 && setgid(kOtherGroup) == 0 && setuid(kOtherUser) == 0;
}
