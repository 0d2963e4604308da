// The crash report: what a fatal fault is called, the one-line description and the detailed
// text the report carries, the form sent to the maker's error-report server and what the user
// is told about the server's answer. A fatal signal stands for the exception it corresponds
// to; the crash handler hands the fault to the reporter program as arguments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What is known about one crash.
struct CCrashInfo {
    uint32_t code = 0;        // exception code (see GetExceptionName)
    uint64_t address = 0;     // where the faulting instruction lies
    uint64_t codeAddress = 0; // its offset in the module that holds it
    bool hasModule = false;   // the module of the address is known
    std::string moduleName;   // the module's file name
    std::string imageName;    // the module's path
    std::string loadedImageName;
    std::string programFile; // the crashed program (its version is the report's)
};

// Exception codes for the fatal signals.
constexpr uint32_t kExceptionAccessViolation = 0xC0000005;
constexpr uint32_t kExceptionFatalAppExit = 0x40000015; // an abort: no name in the table

// The exception's name, or null for a code that has none.
const char* GetExceptionName(uint32_t code);
// The exception code that a fatal signal with its si_code stands for.
uint32_t ExceptionCodeForSignal(int signal, int signalCode);

// "VRK9-EV (version): name (0xcodeaddress)"; "Unknown error." without a crash.
std::string GetCrashDescription(const CCrashInfo* info, const std::string& version);
// Product, version, exception, addresses, operating system and, when known, the module; each
// line ends with CR LF. "Unknown error." without a crash.
std::string GetCrashDetails(const CCrashInfo* info, const std::string& version, const std::string& systemName);

// The form text ("key;;value;;" pairs). An empty user description or e-mail address is first
// replaced in the caller's string by the text that says so.
std::string BuildCrashReportForm(const std::string& description, const std::string& details,
                                 std::string& userDescription, std::string& email);

// What the user is told after sending: the text and its message-box icon.
struct CCrashReportAnswer {
    std::string text;
    unsigned icon;
};
CCrashReportAnswer InterpretCrashReportReply(bool posted, const std::string& reply);

// Where reports go: the profile's "SubmitErrors" entries "Server" (host name) and "Port", with
// the maker's server on port 80 as defaults; the form's path is fixed.
std::string GetCrashReportAddress();
uint16_t GetCrashReportPort();
// Whether the profile's "SubmitErrors"/"Enable" switch is on (off when absent).
bool IsCrashReportEnabled();

// The crash that the reporter program's arguments describe ("--code", "--address" and
// "--code-address" with hexadecimal "0x" numbers, "--module" and "--program" with paths, as the
// crash handler passes them); false (with the reason) for arguments that do not describe one.
bool CrashInfoFromArguments(const std::vector<std::string>& arguments, CCrashInfo& info, std::string& error);
