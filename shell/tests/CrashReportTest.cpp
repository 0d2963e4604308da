/*
 * Checks the functions that turn a fatal signal into an exception name, word a crash as a short
 * description and a longer details block, fill in the submission form, read the server's reply and
 * parse the reporter's command line. They are called directly with made-up values, so no process
 * has to crash. The last test is the one that writes settings, after making a CTestRoots.
 */
#include "platform/AppProfile.h"
#include "platform/Prompt.h"
#include "shell/CrashReport.h"
#include "shell/ProgramVersion.h"
#include "testsupport/TestRoots.h"

#include <csignal>
#include <gtest/gtest.h>

TEST(CrashReport, NamesTheExceptionOfEachFatalSignal) {
    // The code beside the signal decides too: SIGBUS means a misalignment with BUS_ADRALN but an
    // in-page error with BUS_ADRERR.
    struct Case {
        int signal, code;
        const char* name;
    } const cases[] = {
        {SIGSEGV, SEGV_MAPERR, "EXCEPTION_ACCESS_VIOLATION"},
        {SIGBUS, BUS_ADRALN, "EXCEPTION_DATATYPE_MISALIGNMENT"},
        {SIGBUS, BUS_ADRERR, "EXCEPTION_IN_PAGE_ERROR"},
        {SIGFPE, FPE_INTDIV, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
        {SIGFPE, FPE_FLTOVF, "EXCEPTION_FLT_OVERFLOW"},
        {SIGFPE, FPE_FLTINV, "EXCEPTION_FLT_INVALID_OPERATION"},
        {SIGILL, ILL_ILLOPC, "EXCEPTION_ILLEGAL_INSTRUCTION"},
        {SIGILL, ILL_PRVOPC, "EXCEPTION_PRIV_INSTRUCTION"},
        {SIGABRT, SI_TKILL, nullptr}, // an abort has no exception of its own
    };
    for (const Case& c : cases) {
        const char* name = GetExceptionName(ExceptionCodeForSignal(c.signal, c.code));
        // EXPECT_STREQ takes null pointers: two nulls are equal, and a null never equals a text,
        // so the abort row demands a null name.
        EXPECT_STREQ(name, c.name) << c.signal << "/" << c.code;
    }
    // No signal in the table gives this code, so its name is looked up from the number itself.
    EXPECT_STREQ(GetExceptionName(0xC00000FD), "EXCEPTION_STACK_OVERFLOW");
}

TEST(CrashReport, DescriptionAndDetailsNameTheFault) {
    CCrashInfo info;
    info.code = kExceptionAccessViolation;
    info.address = 0x7f00001234;
    info.codeAddress = 0x1234;
    // The brackets hold the code address, 0x1234, and not the full address 0x7f00001234; the
    // details below give both.
    EXPECT_EQ(GetCrashDescription(&info, "9.0.0.0"), "VRK9-EV (9.0.0.0): EXCEPTION_ACCESS_VIOLATION (0x1234)");
    EXPECT_EQ(GetCrashDetails(&info, "9.0.0.0", "Linux 6.1"),
              "Product: Varkona 9\r\nVersion: 9.0.0.0\r\nException: EXCEPTION_ACCESS_VIOLATION (0xc0000005)\r\n"
              "Address: 0x7f00001234\r\nCode Address: 0x1234\r\nOperating System: Linux 6.1\r\n");

    // This code has no name, so both texts print "(null)", and only the details still carry its
    // number. The empty version leaves an empty pair of brackets.
    info.code = kExceptionFatalAppExit;
    info.codeAddress = 0;
    info.hasModule = true;
    info.moduleName = "libvrk.so";
    info.imageName = info.loadedImageName = "/opt/vrk/libvrk.so";
    EXPECT_EQ(GetCrashDescription(&info, ""), "VRK9-EV (): (null) (0x0)");
    const std::string details = GetCrashDetails(&info, "", "Linux");
    EXPECT_NE(details.find("Exception: (null) (0x40000015)\r\n"), std::string::npos);
    // The three module lines follow the system line and depend on hasModule; the first details
    // above, made without a module, end with the system line.
    EXPECT_TRUE(details.ends_with("Operating System: Linux\r\nModule Name: libvrk.so\r\n"
                                  "Image Name: /opt/vrk/libvrk.so\r\nLoaded Image Name: /opt/vrk/libvrk.so\r\n"));

    // A null crash is allowed and gives the same fixed text from both functions.
    EXPECT_EQ(GetCrashDescription(nullptr, "9"), "Unknown error.");
    EXPECT_EQ(GetCrashDetails(nullptr, "9", "Linux"), "Unknown error.");
}

TEST(CrashReport, TheFormFillsInWhatTheUserLeftEmpty) {
    // Both strings go in and come out: BuildCrashReportForm writes its default description back
    // into the caller's variable.
    std::string description, email;
    const std::string form = BuildCrashReportForm("desc", "line\r\n", description, email);
    // Names and values alternate with ";;" between them and none at the end. Extra is the details,
    // a CR LF and the user's description, so "line\r\n" is followed by an empty line.
    EXPECT_EQ(form, "ScoutUserName;;VarkonaDesigner;;ScoutProject;;Varkona 9 ScoutSubmit;;ScoutArea;;Design;;"
                    "Description;;desc;;Extra;;line\r\n\r\nDescription not provided by user.;;"
                    "Email;;EmailAddressNotSupplied;;ForceNewBug;;0;;"
                    "ScoutDefaultMessage;;Thank you for your submission.;;FriendlyResponse;;0");
    EXPECT_EQ(description, "Description not provided by user.");
    description = "I clicked Build";
    email = "me@example.com";
    const std::string typed = BuildCrashReportForm("d", "x", description, email);
    EXPECT_NE(typed.find("Extra;;x\r\nI clicked Build;;Email;;me@example.com;;"), std::string::npos);
}

TEST(CrashReport, TheUserIsToldWhatTheServerAnswered) {
    // Success wins even when an Error comes before it. An Error alone keeps the standard thanks
    // but changes the icon, and a posted report whose reply has neither element, or is no XML,
    // counts as received.
    struct Case {
        bool posted;
        const char* reply;
        const char* text;
        unsigned icon;
    } const cases[] = {
        {false, "", "Thank you for your submission.", MB_ICONERROR},
        {true, "<r><Success>Case 12 opened.</Success></r>", "Case 12 opened.", MB_ICONINFORMATION},
        {true, "<r><Error>full</Error><Success>Saved</Success></r>", "Saved", MB_ICONINFORMATION},
        {true, "<r><Error>database down</Error></r>", "Thank you for your submission.", MB_ICONERROR},
        {true, "<r/>", "Thank you for your submission.", MB_ICONINFORMATION},
        {true, "plain text", "Thank you for your submission.", MB_ICONINFORMATION},
    };
    for (const Case& c : cases) {
        const CCrashReportAnswer answer = InterpretCrashReportReply(c.posted, c.reply);
        EXPECT_EQ(answer.text, c.text) << c.reply;
        EXPECT_EQ(answer.icon, c.icon) << c.reply;
    }
}

TEST(CrashReport, ArgumentsCarryTheCrashToTheReporter) {
    CCrashInfo back;
    std::string error;
    ASSERT_TRUE(CrashInfoFromArguments({"--code", "0xc0000094", "--address", "0x55550000abcd", "--code-address",
                                        "0xabcd", "--module", "/usr/lib/vrk/libcore.so", "--program",
                                        "/usr/bin/vrkdesign"},
                                       back, error))
        << error;
    EXPECT_EQ(back.code, 0xC0000094u);
    EXPECT_EQ(back.address, 0x55550000abcdu);
    EXPECT_EQ(back.codeAddress, 0xabcdu);
    EXPECT_TRUE(back.hasModule);
    // The module name is the last part of the given path, while both image names keep the whole
    // path.
    EXPECT_EQ(back.moduleName, "libcore.so");
    EXPECT_EQ(back.imageName, "/usr/lib/vrk/libcore.so");
    EXPECT_EQ(back.loadedImageName, "/usr/lib/vrk/libcore.so");
    EXPECT_EQ(back.programFile, "/usr/bin/vrkdesign");
    // The same object is parsed into again while it still holds the module from the first call, so
    // this also shows that parsing clears old values.
    ASSERT_TRUE(CrashInfoFromArguments({"--code", "0x40000015"}, back, error));
    EXPECT_FALSE(back.hasModule) << "no module given: the details end with the system line";

    // In order: no arguments, an option without its value, a number without "0x", an unknown
    // option, and a code of 33 bits where 32 are the limit.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {}, {"--code"}, {"--code", "12"}, {"--code", "0x1", "--what", "x"}, {"--code", "0x1ffffffff"}})
        EXPECT_FALSE(CrashInfoFromArguments(bad, back, error)) << (bad.empty() ? "" : bad[0]);
}

TEST(CrashReport, ServerSwitchAndVersionComeFromSettingsAndTheProgram) {
    CTestRoots roots;
    // Before anything is written, reporting is off and the built-in server and port 80 apply.
    EXPECT_FALSE(IsCrashReportEnabled());
    EXPECT_EQ(GetCrashReportAddress(), "http://www.quentara.com/prodscripts/scoutSubmit.php");
    EXPECT_EQ(GetCrashReportPort(), 80);
    WriteProfileInt("SubmitErrors", "Enable", 1);
    WriteProfileString("SubmitErrors", "Server", "127.0.0.1");
    WriteProfileInt("SubmitErrors", "Port", 8080);
    EXPECT_TRUE(IsCrashReportEnabled());
    // The Server setting replaces only the host and the path stays. The port is read separately
    // and does not appear in the address.
    EXPECT_EQ(GetCrashReportAddress(), "http://127.0.0.1/prodscripts/scoutSubmit.php");
    EXPECT_EQ(GetCrashReportPort(), 8080);
    // A program file that does not exist gives the default version rather than an empty text.
    EXPECT_EQ(GetProgramProductVersion(roots / "no-such-program"), "9.0.0.0");
}
