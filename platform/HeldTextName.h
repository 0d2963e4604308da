// How a refusal names the program's own text (code page 1252) when it cannot hold a character:
// "the project's text" in the design environment, whose text lives in a project; a program
// without projects (the script editor) sets its own name at start.
#pragma once

#include <string>

const std::string& HeldTextName();
void SetHeldTextName(const std::string& name);
