#include "shell/CrashHandler.h"

#include "platform/HostPath.h"
#include "platform/ShellFolders.h"
#include "shell/CrashReport.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kPathSize = 4096;
constexpr size_t kNumberSize = 24;

// Everything the handler needs is laid out before any fault: it only fills numbers in.
struct HandlerState {
    char reporter[kPathSize];
    char program[kPathSize];
    char module[kPathSize];
    char code[kNumberSize];
    char address[kNumberSize];
    char codeAddress[kNumberSize];
    const char* argv[16];
};
HandlerState g_state;
alignas(16) unsigned char g_altStack[64 * 1024];

bool CopyText(char* to, size_t size, const char* from) {
    const size_t length = std::strlen(from);
    if (length >= size)
        return false;
    std::memcpy(to, from, length + 1);
    return true;
}

// Lower-case hex with "0x", as the report prints numbers; safe inside a signal handler.
void FormatHex(char* out, uint64_t value) {
    char digits[17];
    int n = 0;
    do {
        digits[n++] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value);
    out[0] = '0';
    out[1] = 'x';
    for (int i = 0; i < n; ++i)
        out[2 + i] = digits[n - 1 - i];
    out[2 + n] = '\0';
}

uintptr_t InstructionAddress(const siginfo_t* info, const void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    if (uc)
        return uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    if (uc)
        return uintptr_t(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    if (uc)
        return uintptr_t(uc->uc_mcontext.pc);
#endif
    return uintptr_t(info ? info->si_addr : nullptr);
}

void OnFatalSignal(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    const uintptr_t address = InstructionAddress(info, context);
    uintptr_t offset = address;
    bool haveModule = false;
    Dl_info module{};
    if (dladdr(reinterpret_cast<void*>(address), &module) && module.dli_fname && module.dli_fname[0] &&
        CopyText(g_state.module, kPathSize, module.dli_fname)) {
        haveModule = true;
        offset = address - uintptr_t(module.dli_fbase);
    }
    FormatHex(g_state.code, ExceptionCodeForSignal(signal, info ? info->si_code : 0));
    FormatHex(g_state.address, address);
    FormatHex(g_state.codeAddress, offset);

    size_t n = 0;
    for (const char* arg : {static_cast<const char*>(g_state.reporter), "--code", static_cast<const char*>(g_state.code),
                            "--address", static_cast<const char*>(g_state.address), "--code-address",
                            static_cast<const char*>(g_state.codeAddress)})
        g_state.argv[n++] = arg;
    if (haveModule) {
        g_state.argv[n++] = "--module";
        g_state.argv[n++] = g_state.module;
    }
    if (g_state.program[0]) {
        g_state.argv[n++] = "--program";
        g_state.argv[n++] = g_state.program;
    }
    g_state.argv[n] = nullptr;

    const pid_t child = fork();
    if (child == 0) {
        execv(g_state.reporter, const_cast<char* const*>(g_state.argv));
        _exit(127);
    }
    if (child > 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    errno = savedErrno;
    // The handler was reset on entry: a fault comes back at once when the instruction runs
    // again and ends the process; a signal that was sent is sent again.
    if (!info || info->si_code <= 0)
        raise(signal);
}

} // namespace

std::string GetCrashReporterPath() {
    const std::string program = GetModuleFileName();
    const size_t slash = program.find_last_of('/');
    return (slash == std::string::npos ? std::string(".") : program.substr(0, slash)) + "/vrkcrashreport";
}

bool InstallCrashHandler(const std::string& reporterPath) {
    if (!IsCrashReportEnabled())
        return false;
    // The handler may call nothing that allocates: the reporter's path is kept in the host's
    // form from here.
    if (!CopyText(g_state.reporter, kPathSize, CHostPath(reporterPath).c_str()) ||
        !CopyText(g_state.program, kPathSize, GetModuleFileName().c_str()))
        return false;
    // A stack overflow leaves no stack to run the handler on.
    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
    return true;
}
