// Where a test program finds the source tree and its test data. The paths are defined in a
// file generated for each test program, so that no compile command of a test source names an
// absolute path and the compiler cache serves every checkout of the tree alike.
#pragma once

extern const char kVrkSourceDir[];
extern const char kVrkTestDataDir[];

#define VRK_SOURCE_DIR kVrkSourceDir
#define VRK_TEST_DATA_DIR kVrkTestDataDir
