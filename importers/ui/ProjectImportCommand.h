// File > Open (and the start-up open) for a file of a foreign project type: the file goes
// through its importer into a new project, which is then opened like any other.
#pragma once

#include <functional>
#include <string>

class CDesignDoc;
class CHistoryEdit;
class QWidget;

// What the import asks of the program around it.
struct CProjectImportSteps {
    // File > New: makes the open project a new, empty one (the user may keep the old one).
    std::function<void()> newProject;
    // Opens the converted project file.
    std::function<bool(const std::string&)> openProject;
    // Refreshes the views after File > New; may be empty.
    std::function<void()> updateViews;
    // Answers the save question for the converted project in place of the dialog (tests).
    std::function<std::string(const std::string&)> chooseOutput;
};

// When an installed importer handles PATH: File > New, and only when that left a project
// without a path, the import (the save question, the Output pane, the working dialog) and on
// success the opening of the converted project; true then, whatever came of it. False, having
// done nothing, when no importer handles the file: the caller opens it as a project.
bool OpenWithImporter(CDesignDoc& doc, const std::string& path, QWidget* mainWindow, QWidget* outputPane,
                      CHistoryEdit* outputEdit, const CProjectImportSteps& steps);
