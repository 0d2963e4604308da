// What other programs do to a file without changing a byte of it, each repeated until the file's
// change time has moved (a step within the file system clock's last tick leaves it as it was,
// and would then prove nothing): a chmod to the mode it has, a chmod that adds group read, a
// second (hard) name, a read that sets the access time (touch -a). And what one does that
// changes the bytes and hides it: a rewrite of as many bytes with the old times put back, then
// a chmod that does change the mode.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct CStatusOnlyChange {
    const char* name;
    // Does it to the file PATH (a host path).
    std::function<void(const std::string& path)> apply;
};

// The changes that leave the bytes as they were.
const std::vector<CStatusOnlyChange>& StatusOnlyChanges();

// Writes BYTES (as many as the file holds) over PATH in place with its times put back, then
// gives it the mode 0600.
void RewriteKeepingTimesThenChmod(const std::string& path, const std::string& bytes);
