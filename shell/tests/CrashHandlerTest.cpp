#include "platform/AppProfile.h"
#include "platform/FileFind.h"
#include "shell/CrashHandler.h"
#include "shell/CrashReport.h"
#include "testsupport/FileContents.h"
#include "testsupport/TestRoots.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <sstream>

namespace {

// A reporter that writes its arguments, one a line, beside itself.
std::string WriteRecordingReporter(const CTestRoots& roots) {
    const std::string path = roots.Write("reporter.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + (roots / "args.txt") +
                                                            "\"\n");
    chmod(path.c_str(), 0755);
    return path;
}

__attribute__((noinline)) void WriteThroughABadPointer() {
    // An address the compiler cannot see through, so that it neither warns nor drops the write.
    volatile uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 1;
}

// Runs a child that installs the handler and crashes; its wait status.
int CrashInChild(const std::string& reporter) {
    const pid_t child = fork();
    if (child == 0) {
        // Whatever handler the sanitizers put in place goes first: only ours may run.
        signal(SIGSEGV, SIG_DFL);
        InstallCrashHandler(reporter);
        WriteThroughABadPointer();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(CrashHandler, AFaultStartsTheReporterWithTheCrashAndStillEndsTheProcess) {
    CTestRoots roots;
    WriteProfileInt("SubmitErrors", "Enable", 1);
    const int status = CrashInChild(WriteRecordingReporter(roots));
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    std::vector<std::string> args = Lines(ReadFileText(roots / "args.txt"));
    CCrashInfo info;
    std::string error;
    ASSERT_TRUE(CrashInfoFromArguments(args, info, error)) << error;
    EXPECT_EQ(info.code, kExceptionAccessViolation);
    char self[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    EXPECT_TRUE(info.hasModule);
    EXPECT_EQ(info.moduleName, std::string(self).substr(std::string(self).rfind('/') + 1))
        << "the fault lies in the test program";
    // The fork has the parent's layout: the fault lies in the crashing function, and the code
    // address is its offset from the start of the program's image.
    Dl_info module{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&WriteThroughABadPointer), &module), 0);
    EXPECT_EQ(info.address - info.codeAddress, uint64_t(uintptr_t(module.dli_fbase)));
    EXPECT_GE(info.address, uint64_t(reinterpret_cast<uintptr_t>(&WriteThroughABadPointer)));
    EXPECT_LT(info.address, uint64_t(reinterpret_cast<uintptr_t>(&WriteThroughABadPointer)) + 256);
}

TEST(CrashHandler, WithTheSwitchOffNoReporterStarts) {
    CTestRoots roots;
    WriteProfileInt("SubmitErrors", "Enable", 0);
    const std::string reporter = WriteRecordingReporter(roots);
    EXPECT_FALSE(InstallCrashHandler(reporter));
    const int status = CrashInChild(reporter);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
    EXPECT_FALSE(FileExists(roots / "args.txt"));
}
