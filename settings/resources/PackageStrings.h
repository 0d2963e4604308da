// One language's texts of a package (its display name and description) in a file of their
// own, to be translated outside the design program and read back: root ExportedPackageData,
// the ID of the package they came from, then the language's message table.
#pragma once

#include <string>

class CVRKPackage;
class CVRKLanguageFile;

// "<ID>_<language name>.xml", the name offered when a language is exported.
std::string PackageStringsFileName(const CVRKPackage& package, const CVRKLanguageFile& table);
// Where exports start: the folder of the last export, else "Exported Package Strings" in the
// projects folder; created when missing.
std::string PackageStringsFolder(const std::string& projectsFolder);
// Remembers the folder of a chosen export file for the next export.
void RememberPackageStringsFolder(const std::string& chosenPath);

// Writes the table of the package to the path (a temporary file renamed over it, so a failed
// save keeps the old file) and reports the result in a message box; true on success.
bool ExportPackageStrings(const CVRKPackage& package, const CVRKLanguageFile& table, const std::string& path);
// Reads a file into the package's table of the file's language: only messages the table
// already holds change. Every refusal is reported in a message box (a file that is no XML at
// all is ignored silently), and a file exported from another package asks first. True when
// texts were imported.
bool ImportPackageStrings(CVRKPackage& package, const std::string& path);
