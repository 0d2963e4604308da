// A project saved into another folder than its own: the autosave copy, Save As and Save Copy As.
// A project names the files of its folder through "#PROJECTFILEDIR#", which stands for the folder
// of whichever file holds the project; written elsewhere unchanged, each such name would point
// into the new folder, where the files are not.
#pragma once

#include <string>
#include <string_view>

class CProjectFolderMove {
public:
    // The project file moves from FROM to TO (full paths of project files). An unsaved project
    // (FROM empty) has no folder its texts could name, and a file in the same folder moves nothing.
    CProjectFolderMove(const std::string& from, const std::string& to);

    bool Moves() const { return m_moves; }
    // TEXT as the moved project must hold it: each "#PROJECTFILEDIR#" names the old folder
    // again, through the constant when the new folder holds it, else by its full path. True when
    // the text changed.
    bool Apply(std::string_view text, std::string& moved) const;
    bool Apply(std::string& text) const;

private:
    bool m_moves = false;
    std::string m_replacement;
};
