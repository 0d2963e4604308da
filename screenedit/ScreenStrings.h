// Screen strings files: one language's texts of a screen written out for translation (root
// ExportedScreenData: ScreenType and the VRK70Messages block) and read back into the screen.
#pragma once

#include <cstddef>
#include <string>

class CVRKScreenBase;

// "<screen name>_<language name>.xml" for the screen's table at INDEX; empty without it.
std::string GetExportFileName(const CVRKScreenBase& screen, size_t index);
// The folder last exported to, else "Exported Screen Strings" in the product's documents folder.
std::string GetExportFolder();

// Writes the table at INDEX of the screen to PATH (an old file there stays until the new one
// is complete) and remembers its folder. LISTPAGE drops the texts of unused slots from the file
// as the list pages do. Reports the result; false when nothing was written.
bool ExportScreenLanguage(CVRKScreenBase& screen, size_t index, const std::string& path, bool listPage);
// Reads a strings file into the screen's table of the same language: only texts whose ID the
// table has change. Asks before taking texts of another screen type; reports every refusal
// and the result. False when nothing changed.
bool ImportScreenLanguage(CVRKScreenBase& screen, const std::string& path, bool listPage);
