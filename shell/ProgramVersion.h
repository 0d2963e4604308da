// The program's product version as its windows show it.
#pragma once

#include <string>

// The product version of the program file's version resource as "a.b.c.d". A program file
// without one (every program built for this platform) reports the program's own version, the
// one project files are written with.
std::string GetProgramProductVersion(const std::string& programFile);
