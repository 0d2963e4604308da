// Copying one file's bytes to another name.
#pragma once

#include <string>

// Copies the file at FROM to TO (both program text, taken as written), replacing a file already
// there. 0, or the errno of the failure.
int CopyFileReplacing(const std::string& from, const std::string& to);
