// Folders a process makes for itself and for no one else. Each is made in one step that fails
// when anything stands at its name, so no folder another user made (between a look and the
// making, or long before) is ever taken for one's own.
#pragma once

#include <string>

// Makes the folder PATH (program text) with MODE less the umask; 0 when this call made it,
// else the errno (EEXIST when anything already stands there, a link to nothing included).
int MakeNewFolder(const std::string& path, unsigned mode);

// Whether PATH itself (a link is not followed) is a folder that belongs to this process's user.
bool IsOwnFolder(const std::string& path);
