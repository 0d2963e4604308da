// Code-signing settings with every field a reader keeps away from its default, so that a
// round trip through a file or the archive form shows a field that is lost or mixed up.
#pragma once

#include "builder/config/CodeSigningSettings.h"

// Every field set to a value of its own; CodeSigningTool stays 0, as only an older file sets it.
CCodeSigningSettings CodeSigningWithEveryField();
