// The list of build constants, whose names carry their "#" signs ("#DATE#", "#WINDIR#"): the
// ordinary variable expansion resolves them. The project document fills it; it is never saved.
#pragma once

#include "model/base/SessionVariableManager.h"

class CBuiltInConstExpander : public CSessionVariableManager {};
