// The recent-file list of the application's profile (section "Recent File List", values "File1"
// to "File16"), newest first. The list ends at its first empty value. It holds full names only:
// an entry relative to some folder (an older profile's, or one edited by hand) is left out when
// the list is read, and such a name is never added.
#pragma once

#include <string>
#include <vector>

inline constexpr int kRecentFileCount = 16;

std::vector<std::string> ReadRecentFiles();
// Writes FILES as the list, emptying the values after them.
void WriteRecentFiles(const std::vector<std::string>& files);
// Puts PATH first, taking it from where it stood; a seventeenth entry drops out.
void AddToRecentFiles(const std::string& path);
