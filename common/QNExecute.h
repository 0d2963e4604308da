// Running outside programs (compressors, packers, signing tools, a project's pre- and
// post-build programs). The command line keeps its Windows form, "\"program\" arguments";
// on this system the program is started directly, never through a shell, with the argument
// text split into an argument vector by the Windows quoting rules, so that nothing in it
// can change what runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CQNExecute {
public:
    // Receives the program's output while it runs and decides whether to stop.
    class CRedirectReceiver {
    public:
        // A piece of standard output (at most 4,096 bytes); false stops the run with 1223.
        virtual bool OnOutput(const std::string& text) = 0;
        // A piece of standard error; false as above.
        virtual bool OnError(const std::string& text) = 0;
        // True stops the run with 1223: the program's process group is sent an interrupt,
        // and whatever of it still runs after a short grace is killed.
        virtual bool IsCancelled() = 0;
        // Lets waiting window messages run while the program runs.
        virtual void PumpMessages() = 0;
        virtual ~CRedirectReceiver() = default;
    };

    // Collects the output in two strings (either may be null).
    class CStringReceiver : public CRedirectReceiver {
    public:
        CStringReceiver(std::string* output, std::string* error) : m_output(output), m_error(error) {}
        bool OnOutput(const std::string& text) override;
        bool OnError(const std::string& text) override;
        bool IsCancelled() override { return false; }
        void PumpMessages() override;

    private:
        std::string* m_output;
        std::string* m_error;
    };

    static constexpr int kStillActive = 259;
    static constexpr size_t kPieceSize = 4096;

    // Result codes besides the system's error codes of a failing start or read.
    enum : int {
        kSuccess = 0,
        kInvalidHandle = 6,     // the pipes could not be made
        kInvalidParameter = 87, // arguments or working folder too long
        kCommandTooLong = 122,  // the command line does not fit
        kCancelled = 1223,
        kBadWorkingFolder = 267,
    };

    // Runs the program with standard output and standard error in pipes, handing every piece
    // to the receiver. The exit code is 0 from the start, then the program's exit code (128 plus
    // the signal for a program ended by one, as a cancelled program is), or kStillActive when
    // the program could not be waited for. Either out pointer may be null.
    int Execute(CRedirectReceiver& receiver, const std::string& program, const std::string& arguments,
                const std::string& workingFolder, uint32_t* exitCode, uint32_t* processId);

    // Runs the program without capturing its output; with wait set, returns when it has ended
    // (pumping messages meanwhile) and stores its exit code. The show-window value has no
    // meaning for programs on this system and is accepted for callers' sake.
    int ExecuteProgram(const std::string& program, const std::string& arguments, const std::string& workingFolder,
                       bool wait, int showWindow, uint32_t* exitCode, uint32_t* processId);

    int ExecuteToStrings(std::string* output, std::string* error, const std::string& program,
                         const std::string& arguments, const std::string& workingFolder, uint32_t* exitCode,
                         uint32_t* processId);
};

// Starts the program (waiting for it when asked, pumping messages); whether it started. A
// program path and arguments longer than 500 characters together are refused rather than cut.
bool RunProgram(const std::string& program, const std::string& arguments, const std::string& workingFolder, bool wait);

// The English sentence for a shell-open error code; "Unknown Error" for any other code.
std::string GetShellErrorText(int code);

// The command line as the program would see it on Windows: "\"program\" arguments", or the
// program alone when there are no arguments.
std::string BuildCommandLine(const std::string& program, const std::string& arguments);

// Splits an argument text the way Windows programs split their command line: blanks separate
// arguments outside double quotes; 2n backslashes before a quote give n backslashes and the
// quote opens or closes quoting, 2n+1 give n backslashes and a literal quote; inside quotes,
// two quotes give one literal quote; other backslashes are literal.
std::vector<std::string> SplitWindowsArguments(const std::string& arguments);

// One argument quoted so that SplitWindowsArguments gives it back unchanged: as it is when it
// is not empty and holds no blank, tab or quote, else in quotes with backslashes doubled
// before a quote and at the end.
std::string QuoteWindowsArgument(const std::string& argument);
