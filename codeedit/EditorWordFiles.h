// The word files of the program's Data folder that the script editors offer while the user
// types: the constants files (root "Constants", one "Constant" with "Name" and "Value" each)
// and the global-variables file (root "Globals", one "GlobalVar" with "Name" and "Hint").
#pragma once

#include "codeedit/CodeCompletion.h"

#include <string>
#include <vector>

// The named entries of a constants file, each with its tip "Name=Value" (the name alone
// without a value). A file that cannot be read gives none.
std::vector<CQNCodeEditOb> ReadConstantsFile(const std::string& path);
// The named entries of a global-variables file, each with its tip "Name=Hint" (the name alone
// without a hint). A file that cannot be read gives none.
std::vector<CQNCodeEditOb> ReadGlobalVariablesFile(const std::string& path);
