#include "common/SaveQuestion.h"

#include "platform/Prompt.h"

bool ConfirmReplaceChangedFile(const vrk::CSavedFile& kept, const std::string& path, const CSaveQuestionWords& words,
                               std::optional<vrk::CSavedFile>& expected) {
    std::optional<vrk::CSavedFile> now;
    const vrk::ESavedFileChange change = vrk::SavedFileChange(kept, path, now);
    if (change == vrk::ESavedFileChange::None) {
        // What stands there now is the version kept: the save replaces exactly that.
        expected = now;
        return true;
    }
    const std::string staysHere = words.content + " stays here, not saved.";
    const std::string overIt = "\r\n\r\nYes writes " + words.ours + " over it. No keeps the file on disk as it is; " +
                               staysHere;
    std::string text;
    switch (change) {
    case vrk::ESavedFileChange::Changed:
        text = words.file + " was changed on disk" + words.since + "." + words.toQuestion + "Replace it with " +
               words.ours + "?\r\n\r\nYes writes " + words.ours +
               " over the changes on disk. No keeps the file on disk as it is; " + staysHere;
        break;
    case vrk::ESavedFileChange::Replaced:
        text = words.file + " was saved over" + words.since +
               ": another window or program put another file at its name." + words.toQuestion +
               "Replace that file with " + words.ours + "?" + overIt;
        break;
    case vrk::ESavedFileChange::Gone:
        text = words.file + " is gone: it was moved, renamed or deleted" + words.since + "." + words.toQuestion +
               "Save " + words.content + " under this name again?\r\n\r\nYes writes a new file there. No writes "
               "nothing; " + staysHere;
        break;
    default:
        text = words.folderMoved + words.toQuestion + "Save " + words.content +
               " into that folder?\r\n\r\nYes writes it there, over any file of that name. No writes nothing and "
               "keeps every file there; " + staysHere;
        break;
    }
    // No is the default: Return, pressed out of habit, loses neither version, and a run without
    // a window writes nothing.
    if (ShowMessage(words.heading + text, words.caption, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return false;
    // The user agreed to replace what stands there now, and nothing else put there later.
    expected = now;
    return true;
}
