/*
 * Checks the handling of path text that may use slashes, backslashes or both: trimming separators
 * at the end, turning backslashes into slashes, and joining a file name to a folder. The paths are
 * plain strings, and no file or folder is made for them.
 */
#include "platform/PathSeparators.h"

#include <gtest/gtest.h>

namespace {

struct TrimRow {
    const char* path;
    const char* expected;
    const char* why;
};

TEST(PathSeparators, TrailingSeparatorsGoButARootKeepsItsOwn) {
    // A path made only of separators keeps one, so "///" gives "/" and not an empty text. "C:\" is
    // not such a path and is trimmed to "C:".
    const TrimRow rows[] = {
        {"", "", "nothing to trim"},
        {"/", "/", "the root of this machine"},
        {"\\", "\\", "a root written the Windows way"},
        {"//", "/", "a root written twice"},
        {"///", "/", "and three times"},
        {"C:\\", "C:", "a drive root loses its separator"},
        {"/a/b//", "/a/b", "every trailing separator goes"},
        {"/a\\b\\/", "/a\\b", "both separators alike"},
        {"folder", "folder", "nothing at the end"},
        {"a/", "a", "relative folder"},
    };
    for (const TrimRow& row : rows)
        EXPECT_EQ(WithoutTrailingSeparators(row.path), row.expected) << row.why;
}

TEST(PathSeparators, BackslashesBecomeSlashes) {
    EXPECT_EQ(WithForwardSlashes("C:\\Program Files\\App/x.exe"), "C:/Program Files/App/x.exe");
    // Characters are replaced one for one, so the two leading separators of a network path stay
    // two.
    EXPECT_EQ(WithForwardSlashes("\\\\server\\share"), "//server/share");
}

// The backslash is used only when the folder has backslashes and no slash; a slash anywhere in it,
// or no separator at all, gives a slash.
TEST(PathSeparators, ANameJoinsItsFolderWithTheFoldersOwnSeparator) {
    const struct {
        const char* folder;
        const char* expected;
        const char* why;
    } rows[] = {
        {"/home/me/addme", "/home/me/addme/app.txt", "a folder of this machine"},
        {"#PROJECTFILEDIR#\\files", "#PROJECTFILEDIR#\\files\\app.txt", "a project folder written the Windows way"},
        {"#PROJECTFILEDIR#", "#PROJECTFILEDIR#/app.txt", "no separator to follow"},
        {"/home/me\\mixed", "/home/me\\mixed/app.txt", "a mixed folder is of this machine"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(JoinFolderAndName(row.folder, "app.txt"), row.expected) << row.why;
}

} // namespace
