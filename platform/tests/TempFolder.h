// The temporary folder of the test-support library, for the tests that still name it here
// (with the standard headers they took from it).
#pragma once

#include "testsupport/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
