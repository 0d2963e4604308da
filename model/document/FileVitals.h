// A file's state as read from disk for one project entry, kept apart from the entry: many files
// can then be read on other threads while nothing touches the entries, and the states are
// written into them afterwards on the thread that owns the document.
#pragma once

#include "common/FileInfo.h"
#include "common/VersionResource.h"

#include <string>

// Where an entry's state is read from: the path as this machine opens it, and whether the
// version numbers are read as well.
struct CFileVitalsSource {
    std::string path;
    bool version = false;
};

struct CFileVitals {
    bool found = false;
    CFileStatus status; // without its name: the source holds the path
    bool hasVersion = false;
    CFixedFileInfo fixed;
    std::string versionDamage; // why a version was not read from a damaged file; empty otherwise
};
