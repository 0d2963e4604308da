/*
 * Turns a fatal signal into a report and the server's reply into a message for the user.
 * ExceptionCodeForSignal picks a Windows-style exception code, CrashInfoFromArguments rebuilds the
 * crash from the reporter's command line, and the description and details made from it go into the
 * form text. Sending is left to the caller, which gets the address and port from the profile here
 * and passes the outcome to InterpretCrashReportReply. The functions share no state besides
 * constant tables and the profile section.
 */
#include "shell/CrashReport.h"

#include "common/QNXMLDocument.h"
#include "platform/AppProfile.h"
#include "platform/Prompt.h"

#include <charconv>
#include <csignal>

namespace {

const char* const kProductCode = "VRK9-EV";
const char* const kProductMajor = "9";
const char* const kReporterName = "VarkonaDesigner";
const char* const kThankYou = "Thank you for your submission.";
const char* const kFormPath = "/prodscripts/scoutSubmit.php";
const char* const kDefaultServer = "www.quentara.com";
const char* const kSection = "SubmitErrors";

struct ExceptionName {
    uint32_t code;
    const char* name;
};

// Searched from the top by GetExceptionName. A code may be absent, as kExceptionFatalAppExit is,
// and the lookup then gives null.
constexpr ExceptionName kNames[] = {
    {0x80000001, "EXCEPTION_GUARD_PAGE"},
    {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0x80000003, "EXCEPTION_BREAKPOINT"},
    {0x80000004, "EXCEPTION_SINGLE_STEP"},
    {0xC0000005, "EXCEPTION_ACCESS_VIOLATION"},
    {0xC0000006, "EXCEPTION_IN_PAGE_ERROR"},
    {0xC0000008, "EXCEPTION_INVALID_HANDLE"},
    {0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "EXCEPTION_INVALID_DISPOSITION"},
    {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {0xC000008E, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "EXCEPTION_FLT_INEXACT_RESULT"},
    {0xC0000090, "EXCEPTION_FLT_INVALID_OPERATION"},
    {0xC0000091, "EXCEPTION_FLT_OVERFLOW"},
    {0xC0000092, "EXCEPTION_FLT_STACK_CHECK"},
    {0xC0000093, "EXCEPTION_FLT_UNDERFLOW"},
    {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "EXCEPTION_INT_OVERFLOW"},
    {0xC0000096, "EXCEPTION_PRIV_INSTRUCTION"},
    {0xC00000FD, "EXCEPTION_STACK_OVERFLOW"},
};

// to_chars writes no terminating zero, so the string is built from the range it filled. A 64-bit
// value needs at most 16 digits, which fits the buffer.
std::string Hex(uint64_t value) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, 16).ptr;
    return "0x" + std::string(buf, end);
}

// Takes "0x" and at least one digit, and the digits must reach the end of the text: "0x1f" gives
// 31, while "0x1g" stops at the g and is refused. A number beyond 64 bits fails through ec.
bool ParseHex(const std::string& text, uint64_t& value) {
    if (text.size() < 3 || text.compare(0, 2, "0x") != 0)
        return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data() + 2, end, value, 16);
    return ec == std::errc() && ptr == end;
}

// The name, or the C library's text for a missing string, as the report has always shown it.
std::string NameText(uint32_t code) {
    const char* name = GetExceptionName(code);
    return name ? name : "(null)";
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

const char* GetExceptionName(uint32_t code) {
    for (const ExceptionName& entry : kNames)
        if (entry.code == code)
            return entry.name;
    return nullptr;
}

// The signal picks the group and si_code the exact exception; an si_code without a case of its own
// falls to the group's general code.
uint32_t ExceptionCodeForSignal(int signal, int signalCode) {
    switch (signal) {
    case SIGSEGV:
        return kExceptionAccessViolation;
    case SIGBUS:
        // A misaligned access has its own code; other bus errors count as a failed page read.
        return signalCode == BUS_ADRALN ? 0x80000002 : 0xC0000006;
    case SIGILL:
        return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
    case SIGFPE:
        switch (signalCode) {
        case FPE_INTDIV:
            return 0xC0000094;
        case FPE_INTOVF:
            return 0xC0000095;
        case FPE_FLTDIV:
            return 0xC000008E;
        case FPE_FLTOVF:
            return 0xC0000091;
        case FPE_FLTUND:
            return 0xC0000093;
        case FPE_FLTRES:
            return 0xC000008F;
        case FPE_FLTSUB:
            return 0xC000008C;
        // Also taken for a SIGFPE that was sent by a process rather than raised by arithmetic,
        // since its si_code matches none of the cases.
        default:
            return 0xC0000090;
        }
    // SIGABRT ends here. Its code has no name in the table, so the report prints "(null)" with the
    // number.
    default:
        return kExceptionFatalAppExit;
    }
}

std::string GetCrashDescription(const CCrashInfo* info, const std::string& version) {
    if (!info)
        return "Unknown error.";
    return std::string(kProductCode) + " (" + version + "): " + NameText(info->code) + " (" + Hex(info->codeAddress) +
           ")";
}

std::string GetCrashDetails(const CCrashInfo* info, const std::string& version, const std::string& systemName) {
    if (!info)
        return "Unknown error.";
    std::string text;
    text += "Product: Varkona " + std::string(kProductMajor) + "\r\n";
    text += "Version: " + version + "\r\n";
    text += "Exception: " + NameText(info->code) + " (" + Hex(info->code) + ")\r\n";
    text += "Address: " + Hex(info->address) + "\r\n";
    text += "Code Address: " + Hex(info->codeAddress) + "\r\n";
    text += "Operating System: " + systemName + "\r\n";
    // The three module lines appear together or not at all, so a missing module leaves no empty
    // entries.
    if (info->hasModule) {
        text += "Module Name: " + info->moduleName + "\r\n";
        text += "Image Name: " + info->imageName + "\r\n";
        text += "Loaded Image Name: " + info->loadedImageName + "\r\n";
    }
    return text;
}

std::string BuildCrashReportForm(const std::string& description, const std::string& details,
                                 std::string& userDescription, std::string& email) {
    if (userDescription.empty())
        userDescription = "Description not provided by user.";
    if (email.empty())
        email = "EmailAddressNotSupplied";
    std::string form;
    form += "ScoutUserName;;" + std::string(kReporterName) + ";;";
    form += "ScoutProject;;Varkona " + std::string(kProductMajor) + " ScoutSubmit;;";
    form += "ScoutArea;;Design;;";
    form += "Description;;" + description + ";;";
    // Details from a known crash already end with CR LF, so the extra one puts an empty line
    // before the user's own words.
    form += "Extra;;" + details + "\r\n" + userDescription + ";;";
    form += "Email;;" + email + ";;";
    form += "ForceNewBug;;0;;";
    form += "ScoutDefaultMessage;;" + std::string(kThankYou) + ";;";
    // The last pair has no closing ";;", unlike those before it.
    form += "FriendlyResponse;;0";
    return form;
}

// The reply is read only when posting worked. A Success element supplies the text itself; in the
// other cases the user sees the fixed thanks and only the icon differs, with the error icon for a
// failed post or an Error element.
CCrashReportAnswer InterpretCrashReportReply(bool posted, const std::string& reply) {
    if (!posted)
        return {kThankYou, MB_ICONERROR};
    CQNXMLDocument success;
    if (success.SetDocument(reply) && success.FindElement("//Success"))
        return {success.GetElementText(), MB_ICONINFORMATION};
    // The reply is parsed again into a document of its own, so this search does not depend on
    // where the first one stopped.
    CQNXMLDocument error;
    if (error.SetDocument(reply) && error.FindElement("//Error"))
        return {kThankYou, MB_ICONERROR};
    return {kThankYou, MB_ICONINFORMATION};
}

// The port is not part of this address; the caller gets it from GetCrashReportPort.
std::string GetCrashReportAddress() {
    return "http://" + GetProfileString(kSection, "Server", kDefaultServer) + kFormPath;
}

uint16_t GetCrashReportPort() {
    const int port = GetProfileInt(kSection, "Port", 80);
    // The range is checked before the cast, which would otherwise wrap: 70000 would become 4464
    // instead of falling back to 80.
    return port > 0 && port <= 65535 ? uint16_t(port) : 80;
}

bool IsCrashReportEnabled() {
    return GetProfileInt(kSection, "Enable", 0) != 0;
}

// Arguments are read as name and value pairs in any order, and a repeated name overwrites the
// earlier value. Only "--code" is required. On failure info may already hold the pairs read so
// far, so callers must look at the result first.
bool CrashInfoFromArguments(const std::vector<std::string>& arguments, CCrashInfo& info, std::string& error) {
    info = CCrashInfo();
    bool haveCode = false;
    for (size_t i = 0; i < arguments.size(); i += 2) {
        const std::string& name = arguments[i];
        if (i + 1 >= arguments.size()) {
            error = "Missing value after " + name;
            return false;
        }
        const std::string& value = arguments[i + 1];
        uint64_t number = 0;
        const bool isHex = ParseHex(value, number);
        // A code wider than 32 bits is not cut down: it matches no branch and ends as a bad value.
        if (name == "--code" && isHex && number <= 0xFFFFFFFFu) {
            info.code = uint32_t(number);
            haveCode = true;
        } else if (name == "--address" && isHex) {
            info.address = number;
        } else if (name == "--code-address" && isHex) {
            info.codeAddress = number;
        } else if (name == "--module") {
            // An empty path counts as no module, which keeps the module lines out of the details.
            info.hasModule = !value.empty();
            info.moduleName = BaseName(value);
            info.imageName = info.loadedImageName = value;
        } else if (name == "--program") {
            info.programFile = value;
        } else {
            error = "Unknown argument or bad value: " + name + " " + value;
            return false;
        }
    }
    if (!haveCode)
        error = "No exception code given";
    return haveCode;
}
