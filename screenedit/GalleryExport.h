// Add to Gallery: a project screen written into the shared gallery folder as
// "<name>/<name>.dat" with one message file per language beside it.
#pragma once

#include <string>

class CVRKScreenBase;

// Whether NAME can name a gallery screen; else the notice to show. "." and ".." are refused
// like the characters that cannot stand in a folder name: they would name the gallery folder
// itself or its parent.
bool CheckGalleryName(const std::string& name, std::string& notice);
// The folder of the gallery screen NAME in the shared gallery.
std::string GetGalleryScreenFolder(const std::string& name);
// The visibility mask of the lists ticked; the four before and after lists when none is.
int GetGalleryMask(bool beforeInstalling, bool afterInstalling, bool beforeUninstalling, bool afterUninstalling,
                   bool whileInstalling, bool whileUninstalling);

// Writes the screen into the gallery under NAME. The screen's template name becomes NAME (and,
// for the while page, its name too). A folder or gallery file that cannot be written is
// reported ("Error") and ends it with false; a language file that cannot be written is
// reported and the others are still written. The screen's texts are kept whatever happens.
bool AddScreenToGallery(CVRKScreenBase& screen, const std::string& name, const std::string& description, int mask,
                        bool whilePage);
