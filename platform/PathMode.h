// The permission bits of a file or folder, for the files only their owner may read (a stored
// password) and the saves that keep a file's permissions.
#pragma once

#include <string>

// Gives the file or folder at PATH, program text taken as written, the permission bits MODE
// (such as 0600). A link at PATH is never followed: false for it (errno EOPNOTSUPP), as when
// the mode cannot be set for another reason (errno says why).
bool SetPathMode(const std::string& path, unsigned mode);

// The permission bits of the file or folder at PATH, program text taken as written, a link
// followed. False, with errno set, when it cannot be reached.
bool GetPathMode(const std::string& path, unsigned& mode);

// Gives the file at TO the permission bits of the file at FROM (both program text; FROM's
// letter case looked up). False when either cannot be reached or TO is a link.
bool CopyPathMode(const std::string& from, const std::string& to);
