// Reads a built setup back whole, for the tests that build with the program itself.
#pragma once

#include <string>
#include <vector>

// Reads the setup's head, then its data region with the sizes and CRCs its configuration file
// gives: every entry and every file decompressed and checked against its CRC (a failure is a
// test failure). Gives the files' contents in the configuration's order.
std::vector<std::string> ReadSetupBack(const std::string& setup);
