// Making one folder.
#pragma once

#include <string>

// Makes the folder at PATH, program text taken as written, whose parent exists. True when a
// folder stands there afterwards, made now or before; false when something else stands there
// or it cannot be made.
bool MakeFolder(const std::string& path);
