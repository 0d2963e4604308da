// The process locale of a German desktop with 8-bit text, for one test: "," as the decimal
// point and Latin-1 letters, so that the C library writes "1,500000" for "%f", reads "2.5" with
// atof as 2 and folds "é" into "É". A Qt program takes its locale from the desktop: every number
// and name comparison of a file must come out the same under it.
//
// The system's own locale is taken when it is installed; otherwise one is made with localedef
// in a temporary folder. The "C" locale comes back at the end of the scope.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

class CCommaDecimalLocale {
public:
    CCommaDecimalLocale() {
        if (const char* old = std::getenv("LOCPATH"))
            m_oldLocPath = old;
        for (const char* name : {"de_DE.ISO-8859-1", "de_DE"})
            if (std::setlocale(LC_ALL, name) && InForce())
                return;
        std::setlocale(LC_ALL, "C");
        Make();
    }
    ~CCommaDecimalLocale() {
        std::setlocale(LC_ALL, "C");
        if (m_oldLocPath)
            setenv("LOCPATH", m_oldLocPath->c_str(), 1);
        else
            unsetenv("LOCPATH");
        if (!m_folder.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_folder, ec);
        }
    }
    CCommaDecimalLocale(const CCommaDecimalLocale&) = delete;
    CCommaDecimalLocale& operator=(const CCommaDecimalLocale&) = delete;

    // Why the test cannot run here; empty when the locale is in force. A locale that localedef
    // fails to make is a test failure, not a reason.
    const std::string& SkipReason() const { return m_skipReason; }

    // The C library's upper case of a byte under the process locale. The byte is taken at run
    // time: the compiler folds toupper of a constant as the "C" locale has it.
    static int LibraryUpper(unsigned char c) {
        volatile int byte = c;
        return std::toupper(byte);
    }

private:
    // Decimal comma and 8-bit letters, checked through the C library itself.
    static bool InForce() {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        return std::string(text) == "1,5" && LibraryUpper(0xE9) == 0xC9;
    }

    void Make() {
        // Numbers, letters and the rest from de_DE; the collation of "C", which costs nothing to
        // build and plays no part here.
        std::string definition;
        for (const char* category : {"LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_MONETARY", "LC_MESSAGES", "LC_PAPER",
                                     "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"})
            definition += std::string(category) + "\ncopy \"de_DE\"\nEND " + category + "\n";
        definition += "LC_COLLATE\ncopy \"POSIX\"\nEND LC_COLLATE\n";
        std::string folder = (std::filesystem::temp_directory_path() / "vrklocale-XXXXXX").string();
        if (!mkdtemp(folder.data())) {
            ADD_FAILURE() << "cannot make a temporary folder for the locale";
            return;
        }
        m_folder = folder;
        const std::string source = m_folder + "/comma-decimal.def";
        std::ofstream(source) << definition;
        const std::string output = m_folder + "/de_DE.ISO-8859-1";

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {"localedef", "-i", source.c_str(), "-f", "ISO-8859-1", output.c_str(), nullptr};
        pid_t pid = 0;
        const int spawned = posix_spawnp(&pid, "localedef", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            m_skipReason = "localedef is not installed, so no comma-decimal locale can be made";
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        setenv("LOCPATH", m_folder.c_str(), 1);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !std::setlocale(LC_ALL, "de_DE.ISO-8859-1") ||
            !InForce()) {
            std::setlocale(LC_ALL, "C");
            ADD_FAILURE() << "localedef could not make a comma-decimal locale from de_DE";
        }
    }

    std::string m_folder; // where a locale made here lives, removed at the end
    std::optional<std::string> m_oldLocPath;
    std::string m_skipReason;
};
