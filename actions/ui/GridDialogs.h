// The dialogs that the action grid's rows open and that belong to higher window folders (the
// variable list, the multi-line text editor, the file-reference choice). The program installs
// them at start; a row whose dialog is not installed does not offer that command. The host's
// variant is chosen here too: the script editor's rows have no file reference and their edit
// menu carries that program's command numbers.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

struct CGridDialogs {
    // The names the Insert Variable command offers: the project's variables, then its global
    // variables.
    std::function<std::vector<std::string>()> variableNames;
    // Picks one of the names in a list titled with the caption; none when cancelled.
    std::function<std::optional<std::string>(QWidget* parent, const std::string& caption,
                                             const std::vector<std::string>& names)>
        chooseVariable;
    // Edits a longer text; the edited text after OK, none when cancelled.
    std::function<std::optional<std::string>(QWidget* parent, const std::string& text)> editMultiLineText;
    // Picks a file of the disk, starting in the folder; none when cancelled. Qt's file dialog
    // when not installed. (Folders come from the program's folder picker.)
    std::function<std::optional<std::string>(QWidget* parent, const std::string& startFolder)> chooseFilePath;
    // Picks a file of the project and gives its run-time reference; none when cancelled.
    std::function<std::optional<std::string>(QWidget* parent)> chooseFileReference;
    // The script editor's variant of the rows and their edit menu.
    bool scriptEditor = false;

    // The dialogs in use (none installed: every member empty).
    static const CGridDialogs& Current();
    // Installs a set and returns the one it replaces.
    static CGridDialogs Install(CGridDialogs dialogs);
};
