// Copying one file's bytes to another name.
#pragma once

#include <string>

// Copies the file at FROM to TO (both program text, taken as written), replacing a file already
// there. 0, or the errno of the failure.
int CopyFileReplacing(const std::string& from, const std::string& to);

// Copies the whole of the open file FD, from its first byte, to a new file at TO (program text,
// taken as written; nothing may stand there). False with the reason in WHY.
bool CopyOpenFileTo(int fd, const std::string& to, std::string& why);

// Makes the open file FD hold exactly the bytes of the regular file FROM, written through the
// descriptor: a file at FD's old name is never opened. False with the reason in WHY.
bool CopyFileIntoOpen(const std::string& from, int fd, std::string& why);
