// The question a save of a document's own file asks when that file is no longer the version the
// document read or last wrote: written once for both programs, each naming its file and its
// content in its own words.
#pragma once

#include "platform/SaveTarget.h"

#include <optional>
#include <string>

// How a program's question names things.
struct CSaveQuestionWords {
    std::string heading;     // before the question: "" or the file's path and an empty line
    std::string file;        // the file as a subject: "The project file \"/p.vrk\"", "This file"
    std::string since;       // " after this window opened or last saved it"
    std::string content;     // what stays unsaved: "the project", "the text"
    std::string ours;        // what Yes writes: "the project in this window", "this text"
    std::string folderMoved; // the sentence that says the file's folder is another folder now
    std::string toQuestion;  // between a sentence and its question: "\r\n\r\n" or " "
    std::string caption;
};

// Before a save of PATH, the file KEPT describes (the one last read or written): when what
// stands at PATH is that version (the same bytes, whatever times or device moved), true with
// EXPECTED what the save may replace, asked nothing. Otherwise asks, No the default; Yes gives
// true with EXPECTED what stands there now, No false.
bool ConfirmReplaceChangedFile(const vrk::CSavedFile& kept, const std::string& path, const CSaveQuestionWords& words,
                               std::optional<vrk::CSavedFile>& expected);
