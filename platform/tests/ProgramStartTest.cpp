/*
 * Checks the decisions made at program start: whether the arguments ask for the usage or the
 * version, and whether a display can be reached. The functions under test get the arguments or an
 * environment lookup passed in, so the tests neither start a program nor change the process's
 * environment. Each test runs a table of cases whose `why` text names the failing row.
 */
#include "platform/ProgramStart.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

TEST(ProgramStart, TheUsageIsAskedForByAnyOfItsThreeSpellings) {
    // The first element is the program's own path and is skipped, so `--help` alone there asks for
    // nothing. Every later argument is compared whole and with its case, behind a project and
    // other switches too.
    const struct {
        std::vector<std::string> args;
        bool help;
        const char* why;
    } cases[] = {
        {{"vrkdesign", "--help"}, true, "long form"},
        {{"vrkdesign", "-h"}, true, "short form"},
        {{"vrkdesign", "/?"}, true, "the Windows form"},
        {{"vrkdesign", "p.vrk", "/BUILD", "-h"}, true, "anywhere on the line"},
        {{"--help"}, false, "the program's own path is no argument"},
        {{"vrkdesign", "/h"}, false, "not a spelling of it"},
        {{"vrkdesign", "--HELP"}, false, "exact spelling only"},
        {{"vrkdesign", "help.vrk"}, false, "a project"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsHelpRequest(c.args), c.help) << c.why;
}

TEST(ProgramStart, TheVersionIsAskedForByItsLongFormAnywhere) {
    // Follows the rules of the usage request, but with a single spelling; `-v` is not accepted.
    const struct {
        std::vector<std::string> args;
        bool version;
        const char* why;
    } cases[] = {
        {{"vrkdesign", "--version"}, true, "alone"},
        {{"vrkdesign", "p.vrk", "/BUILD", "--version"}, true, "anywhere on the line"},
        {{"--version"}, false, "the program's own path is no argument"},
        {{"vrkdesign", "-v"}, false, "no short form"},
        {{"vrkdesign", "--VERSION"}, false, "exact spelling only"},
        {{"vrkdesign", "--help"}, false, "the usage, not the version"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsVersionRequest(c.args), c.version) << c.why;
}

TEST(ProgramStart, ADisplayIsTheOneThePlatformChoiceNeeds) {
    // Without `QT_QPA_PLATFORM` either display variable will do, if it is not empty. With it, the
    // named platform decides: text after a colon is options, and a semicolon separates choices of
    // which one usable entry is enough. For `wayland;xcb` with only `DISPLAY` set, the first entry
    // fails and the second serves.
    const struct {
        std::map<std::string, std::string> env;
        bool display;
        const char* why;
    } cases[] = {
        {{}, false, "nothing named"},
        {{{"DISPLAY", ":0"}}, true, "an X display"},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true, "a Wayland display"},
        {{{"DISPLAY", ""}}, false, "an empty DISPLAY names none"},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, true, "offscreen needs no server"},
        {{{"QT_QPA_PLATFORM", "offscreen:size=800x600"}}, true, "with its options"},
        {{{"QT_QPA_PLATFORM", "xcb"}}, false, "xcb without DISPLAY"},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "w"}}, false, "xcb needs X, not Wayland"},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":1"}}, true, "xcb with DISPLAY"},
        {{{"QT_QPA_PLATFORM", "wayland-egl"}, {"DISPLAY", ":1"}}, false, "Wayland needs its own display"},
        {{{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":1"}}, true, "the second of a list serves"},
        {{{"QT_QPA_PLATFORM", ";"}}, false, "a list of nothing"},
    };
    for (const auto& c : cases) {
        // Stands in for `getenv`: null for a name that is not set, which differs from a variable
        // set to empty text. The pointer refers to the string in the case's map and stays valid
        // through the call.
        const auto env = [&](const char* name) -> const char* {
            const auto found = c.env.find(name);
            return found == c.env.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(HasDisplay(env), c.display) << c.why;
    }
}
