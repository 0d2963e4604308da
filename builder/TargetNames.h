// Names the setup creates on the target machine: a file's name, its destination folder and
// the setup file's own name. One that could leave the install folder or cannot exist on
// Windows never reaches a setup.
#pragma once

#include <string>
#include <string_view>

// Why the path is refused, or an empty text when it is sound: a control character, a network
// (UNC) path, a drive letter, an absolute path or a ".." step. Both "\" and "/" separate
// steps; "%Variable%" folders are names like any other.
std::string TargetPathFault(std::string_view path);

// The text with every control character written as "\xNN", for a log line that names it.
std::string PrintableName(std::string_view text);
