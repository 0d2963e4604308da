// Choosing a reference to one of the project's files for a text field. The dialog that lists
// the project's files lives with the files view, above the shared controls, so it is installed
// here by the program; without one, Insert File Reference does nothing.
#pragma once

#include <string>

class QWidget;

class CFileReferenceChooser {
public:
    virtual ~CFileReferenceChooser() = default;
    // Shows the chooser over PARENT; true after OK with TEXT set to the reference to insert.
    virtual bool Choose(QWidget* parent, std::string& text) = 0;

    // The chooser in use, or null.
    static CFileReferenceChooser* Current();
    // Installs a chooser (not owned) and returns the one it replaces; null removes it.
    static CFileReferenceChooser* Install(CFileReferenceChooser* chooser);
};
