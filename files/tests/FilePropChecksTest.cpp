// The checks of the file and folder-reference pages, without windows.
#include "common/FileMask.h"
#include "files/FilePropChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The constants both folder checks are told about. #UNKNOWN# in the table below has the same shape
// but is missing here, so a path that starts with it is refused.
const std::vector<std::string> kConstants{"#BUILDDATE#", "#PRODUCTNAME#"};

} // namespace

// Sends one path through both folder checks. An empty result means the path is accepted. The two
// checks agree on which paths pass and differ in their wording, which is why a row holds one path
// and two messages.
TEST(FilePropChecks, DestinationAndRunTimeFolders) {
    const struct {
        const char* path;
        const char* destination;
        const char* runTime;
    } rows[] = {
        {"%AppFolder%\\Docs", "", ""},
        {"C:\\Program Files\\App", "", ""},
        {"\\\\server\\share", "", ""},
        // A constant known only at build time is taken whatever the text around it.
        {"x#PRODUCTNAME#\\", "", ""},
        {"C:\\Temp\\", "Destination path cannot end in a slash (\"\\\").",
         "Run-time source path cannot end in a slash (\"\\\")."},
        {"C:", "Destination path must be at least three characters.",
         "Run-time source path must be at least three characters."},
        {"", "Destination path must be at least three characters.",
         "Run-time source path must be at least three characters."},
        // A bare drive root is no folder to install into.
        {"C:\\", "Destination path is invalid.", "Invalid path."},
        {"Docs\\Sub", "Destination path is invalid.", "Invalid path."},
        {"#UNKNOWN#\\Sub", "Destination path is invalid.", "Invalid path."},
    };
    // The kind of fault decides the message: "C:" has two characters and fails on length, while
    // "C:\" has the required three and still fails as a bare root, with the general message
    // instead of the one about the closing slash.
    for (const auto& r : rows) {
        EXPECT_EQ(CheckDestinationFolder(r.path, kConstants), r.destination) << r.path;
        EXPECT_EQ(CheckRunTimeSourceFolder(r.path, kConstants), r.runTime) << r.path;
    }
}

// Two steps are joined here: CheckMaskText turns a mask into a code and FileMaskMessage turns the
// code into text. An empty mask and a list split by "|" both count as valid.
TEST(FilePropChecks, FileMasksGiveTheMessageOfTheirFault) {
    const struct {
        // A std::string, because the last row builds its mask at run time: 261 characters, one
        // more than the limit allows.
        std::string mask;
        const char* message;
    } rows[] = {
        {"*.txt|*.doc", ""},
        {"", ""},
        {"|*.txt", "File mask cannot begin with a delimiting character (\"|\")."},
        {"*.txt|", "File mask cannot end with a delimiting character (\"|\")."},
        {"a:b", "File mask contains invalid characters (\"\\/:\"<>\")."},
        {std::string(261, 'x'), "File mask too long. (Each file mask cannot be longer than 260 characters.)"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(FileMaskMessage(CFileMask::CheckMaskText(r.mask)), r.message) << r.mask;
    // A code without a text of its own falls back to the general message instead of an empty one,
    // which would read as success.
    EXPECT_EQ(FileMaskMessage(9), "Invalid file mask.");
}

TEST(FilePropChecks, ShortcutDescriptions) {
    const std::string refused = "Shortcut Description cannot contain the following characters:\n\t\\/:*?\"<>|";
    EXPECT_EQ(CheckShortcutDescription(""), "Shortcut Description cannot be empty.");
    EXPECT_EQ(CheckShortcutDescription("My App (64-bit)"), "");
    // The nine refused characters are tried singly between two letters, so a failure names the
    // character that slipped through.
    for (char c : std::string("\\/:*?\"<>|"))
        EXPECT_EQ(CheckShortcutDescription(std::string("a") + c + "b"), refused) << c;
}

TEST(FilePropChecks, InstallOrderBounds) {
    // Both bounds share this explanation, so it is joined to the two messages once and cannot
    // differ between them.
    const std::string tail = "\n\nThe install order determines what order this file will be installed in.\n(Files "
                             "with lower values are installed first.)";
    const std::string lower = "Install order cannot be lower than -2147483648." + tail;
    const std::string higher = "Install order cannot be higher than 2147483647." + tail;
    const struct {
        const char* text;
        std::string message;
    } rows[] = {
        {"-2147483648", ""},      {"2147483647", ""},     {" 1000 ", ""},
        {"-2147483649", lower},   {"2147483648", higher}, {"+99999999999999999999999", higher},
        {"-99999999999999999999", lower},
        // Not a number at all: the field's own exchange reports it.
        {"12a", ""},              {"", ""},               {"-", ""},
    };
    // The bounds themselves pass and the next number beyond them fails. The twenty-digit and
    // longer texts do not fit 64 bits either, so the check has to find the right direction without
    // wrapping around.
    for (const auto& r : rows)
        EXPECT_EQ(CheckInstallOrderText(r.text), r.message) << r.text;
}
