// Opens the file dialogs of the script editor's documents and remembers, apart for open and
// for save dialogs, the folder last used (profile section "Directories", values
// "LastFileOpenDir" and "LastFileSaveAsDir"). The first dialog of each kind starts in the
// user's documents folder.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace qnse {

// What a file dialog is asked to show.
struct CFileDialogRequest {
    bool open = true;
    std::string title;
    std::string folder;
    // The proposed name (save dialogs), without its folder.
    std::string fileName;
    std::string defaultExtension;
};

class CSEDocManager {
public:
    // Shows the dialog; the chosen full path, none when it was cancelled.
    using Chooser = std::function<std::optional<std::string>(const CFileDialogRequest&)>;

    static constexpr const char* kFilter = "Lua Script Files (*.lua)";
    static constexpr const char* kDefaultExtension = ".lua";

    virtual ~CSEDocManager() = default;

    // FILENAME holds the proposed name and gets the chosen path; false when cancelled.
    bool DoPromptFileName(std::string& fileName, const std::string& title, bool open);
    // Puts another dialog in place of the file dialog (tests).
    void SetChooser(Chooser chooser) { m_chooser = std::move(chooser); }

private:
    Chooser m_chooser;
};

}  // namespace qnse
