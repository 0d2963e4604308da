// Choosing a reference to one of the project's files for a text field. The dialog that lists
// the project's files lives with the files view, above the shared controls, so it is installed
// here by the program; without one, Insert File Reference does nothing.
#pragma once

#include <string>

class QWidget;

// What a caller may ask of the choice: the files offered ("|"-separated masks) and whether
// only the project's primer files may be chosen.
struct CFileReferenceRequest {
    std::string mask = "*.*";
    bool primerFilesOnly = false;
};

// The files an icon can be taken from.
inline constexpr const char* kIconFileMask = "*.ico|*.exe|*.dll";

class CFileReferenceChooser {
public:
    virtual ~CFileReferenceChooser() = default;
    // Shows the chooser over PARENT; true after OK with TEXT set to the reference to insert.
    virtual bool Choose(QWidget* parent, std::string& text, const CFileReferenceRequest& request) = 0;
    bool Choose(QWidget* parent, std::string& text) { return Choose(parent, text, CFileReferenceRequest()); }

    // The chooser in use, or null.
    static CFileReferenceChooser* Current();
    // Installs a chooser (not owned) and returns the one it replaces; null removes it.
    static CFileReferenceChooser* Install(CFileReferenceChooser* chooser);
};
