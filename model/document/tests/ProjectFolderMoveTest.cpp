// A project written into another folder names the files of its old folder again.
#include "model/document/ProjectFolderMove.h"

#include <gtest/gtest.h>

// Each row gives a project's old and new path and the text expected after the move. Where the new
// folder contains the old one, the constant stays and gains the step down: from /w/p/sub to /w/p,
// "#PROJECTFILEDIR#/r.txt" becomes "#PROJECTFILEDIR#/sub/r.txt". For other differing folders the
// old folder's full path replaces the constant, so /w/p to /w/q gives "/w/p/../out", with the ".."
// left unresolved.
TEST(ProjectFolderMove, TheProjectsFolderConstantNamesTheOldFolderWhereTheCopyLies) {
    const struct {
        const char* from;
        const char* to;
        const char* text;
        const char* moved;  // null: the text stays as it is
        const char* why;
    } rows[] = {
        {"/w/p/a.vrk", "/w/p/Autosave/x.vrk", "#PROJECTFILEDIR#/files/r.txt", "/w/p/files/r.txt", "the autosave copy"},
        {"/w/p/a.vrk", "/w/q/a.vrk", "#PROJECTFILEDIR#/../out", "/w/p/../out", "a sibling folder"},
        {"/w/p/sub/a.vrk", "/w/p/b.vrk", "#PROJECTFILEDIR#/r.txt", "#PROJECTFILEDIR#/sub/r.txt",
         "the new folder holds the old one"},
        {"/w/p/a.vrk", "/W/P/b.vrk", "#PROJECTFILEDIR#/r.txt", nullptr, "the same folder in other letters"},
        {"/w/p/a.vrk", "/w/p/b.vrk", "#PROJECTFILEDIR#/r.txt", nullptr, "the same folder"},
        {"", "/w/q/a.vrk", "#PROJECTFILEDIR#/r.txt", nullptr, "an unsaved project has no folder"},
        {"/w/p/a.vrk", "/a.vrk", "#PROJECTFILEDIR#/r.txt", "/w/p/r.txt", "the root stands for no folder"},
        {"/w/p/a.vrk", "/w/q/a.vrk", "\"#PROJECTFILEDIR#\\a\" \"#PROJECTFILEDIR#\\b\"", "\"/w/p\\a\" \"/w/p\\b\"",
         "every place in a text"},
        {"/w/p/a.vrk", "/w/q/a.vrk", "#projectfiledir#/r.txt", nullptr, "the constant is matched as it is spelt"},
        {"/w/p/a.vrk", "/w/q/a.vrk", "#VRKDIR#/Languages/English.xml", nullptr, "other constants"},
    };
    for (const auto& row : rows) {
        const CProjectFolderMove move(row.from, row.to);
        std::string text = row.text;
        // Apply edits the text in place and returns whether it changed it. A null moved therefore
        // demands both a false result and, in the next check, the original text.
        EXPECT_EQ(move.Apply(text), row.moved != nullptr) << row.why;
        EXPECT_EQ(text, row.moved ? row.moved : row.text) << row.why;
    }
}
