// Making one folder: one that may already stand (a folder the program keeps), or one a process
// makes for itself and no one else, made in one step that fails when anything stands at its
// name, so that no folder another user made (between a look and the making, or long before) is
// ever taken for one's own.
#pragma once

#include <string>

// Makes the folder at PATH, program text taken as written, whose parent exists. True when a
// folder stands there afterwards, made now or before; false when something else stands there
// or it cannot be made.
bool MakeFolder(const std::string& path);

// Makes the folder PATH (program text) with MODE less the umask; 0 when this call made it,
// else the errno (EEXIST when anything already stands there, a link to nothing included).
int MakeNewFolder(const std::string& path, unsigned mode);

// Whether PATH itself (a link is not followed) is a folder that belongs to this process's user.
bool IsOwnFolder(const std::string& path);
