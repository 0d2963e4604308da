// Asking the user for a folder. Core code asks through CFolderPicker::Current(); the program
// installs the windowed picker once its main window exists. Without one there is no window to
// own the question, and code that would ask does without.
#pragma once

#include <deque>
#include <string>
#include <vector>

class CFolderPicker {
public:
    // What Pick returns besides IDOK (1) and IDCANCEL (2, an item without a file-system path
    // was chosen).
    static constexpr int kUserCancelled = -1;

    virtual ~CFolderPicker() = default;
    // Shows the picker with TITLE, opened on INITIALFOLDER, with the platform's browse flags;
    // IDOK with FOLDER set to the chosen path, IDCANCEL, or kUserCancelled.
    virtual int Pick(const std::string& title, const std::string& initialFolder, unsigned flags,
                     std::string& folder) = 0;

    // The picker in use, or null when the program has no main window.
    static CFolderPicker* Current();
    // Installs a picker (not owned) and returns the one it replaces; null removes it.
    static CFolderPicker* Install(CFolderPicker* picker);
};

// A picker for tests: records every question and answers from a queue of chosen folders (an
// empty entry cancels), then cancels.
class CScriptedFolderPicker : public CFolderPicker {
public:
    struct Question {
        std::string title;
        std::string initialFolder;
        unsigned flags;
    };

    void QueueFolder(const std::string& folder) { m_answers.push_back(folder); }
    int Pick(const std::string& title, const std::string& initialFolder, unsigned flags,
             std::string& folder) override;
    const std::vector<Question>& Questions() const { return m_questions; }

private:
    std::deque<std::string> m_answers;
    std::vector<Question> m_questions;
};
