// What stands at a path as written, for the callers that must tell a real folder from a link
// to one, or that hand a file to a library that opens it by its exact name (a dictionary).
#pragma once

#include <cstdint>
#include <string>

enum class EPathKind { Nothing, RegularFile, Folder, Link, Other };

// What stands at PATH, program text taken as written (no letter case is looked up); a link is
// a link, whatever it points to.
EPathKind PathKind(const std::string& path);

// Whether a regular file (or a link to one) stands at PATH, program text taken as written.
bool IsRegularFile(const std::string& path);

// The size of the regular file (or link to one) at PATH, program text taken as written; false,
// with errno set, when none stands there.
bool RegularFileSize(const std::string& path, uint64_t& size);
