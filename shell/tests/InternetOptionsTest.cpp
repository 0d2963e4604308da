/*
 * Checks how the version and the applet text follow the registered browser control. The single
 * test goes through three states in order: nothing registered, a registered file that is missing,
 * and a file that has no version.
 */
#include "platform/RegistryStore.h"
#include "shell/DisplayInternetOptions.h"
#include "testsupport/TestRoots.h"

#include <gtest/gtest.h>

namespace {

const char* const kKey = "CLSID\\{8856F961-340A-11D0-A96B-00C04FD705A2}\\InprocServer32";

void RegisterBrowserControl(const std::string& path) {
    ASSERT_TRUE(vrk::CRegistryStore::Instance().SetValue(vrk::RegRoot::ClassesRoot, kKey, "",
                                                         vrk::RegValue{vrk::kRegSz, path}));
}

} // namespace

TEST(InternetOptions, TheAppletFollowsTheRegisteredBrowserControl) {
    CTestRoots roots;
    CDisplayInternetOptions options;
    // Starting at 7 shows that a call returning 0 still clears its outputs.
    int major = 7, minor = 7, build = 7, revision = 7;
    EXPECT_EQ(options.GetBrowserControlVersion(major, minor, build, revision), 0);
    EXPECT_EQ(major + minor + build + revision, 0);
    EXPECT_EQ(options.GetAppletText(), "inetcpl.cpl,,3") << "no browser control";

    RegisterBrowserControl(roots / "missing.dll");
    EXPECT_EQ(options.GetBrowserControlVersion(major, minor, build, revision), 0) << "its file is missing";

    RegisterBrowserControl(roots.Write("shdocvw.dll", "not a program file"));
    // The result says whether the file was found, not whether it has a version: here it is 1 with
    // a major version of 0.
    EXPECT_EQ(options.GetBrowserControlVersion(major, minor, build, revision), 1);
    EXPECT_EQ(major, 0) << "a file without a version counts as version 0";
    EXPECT_EQ(options.GetAppletText(), "inetcpl.cpl,,3");

    EXPECT_EQ(options.Show(nullptr), 0) << "this system has no panel to start";
    EXPECT_EQ(DisplayInternetOptions(nullptr), 1);
}
