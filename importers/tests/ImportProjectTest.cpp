/*
 * Runs whole imports through the manager with real shared libraries built for the tests. The
 * fixture fills an Importers folder, loads its descriptors and puts CFakeHost and CLog in place of
 * the design window: the host answers the file question and writes the starting project, the log
 * takes the lines, the status and the cancel polls. The tests compare the result, the log and the
 * Out folder, which together show that a conversion works on a temporary file and reaches the
 * chosen path only on success.
 */
#include "importers/ProjectImportManager.h"
#include "importers/WorkProgress.h"
#include "platform/HostText.h"
#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The texts go in unescaped, so they must not hold markup characters.
std::string Descriptor(const std::string& extension, const std::string& description, const std::string& dll) {
    return "<?xml version=\"1.0\"?>\r\n<VRK7Importer><Extension>" + extension + "</Extension><Description>" +
           description + "</Description><DLL>" + dll + "</DLL></VRK7Importer>\r\n";
}

// Plays both roles the host points to, output and cancel, so assigning a fresh CLog resets the
// lines, the status and the poll count together.
class CLog : public CWorkOutput, public CWorkCancel {
public:
    void AppendLine(const std::string& text) override { lines.push_back(text); }
    void SetStatusText(const std::string& text) override { status = text; }
    // The poll is counted before the test, so cancelAfter is the number of polls that still answer
    // no: with 3, polls one to three return false and the fourth returns true.
    bool PumpAndTestCancel() override { return ++polls > cancelAfter; }
    std::vector<std::string> lines;
    std::string status;
    int polls = 0;
    // About a billion polls, more than a test import makes, so it means not cancelled.
    int cancelAfter = 1 << 30;
};

// The program around the import: answers the file question and writes an empty project.
class CFakeHost : public CProjectImportHost {
public:
    std::string ChooseOutputFile(const std::string& proposed) override {
        // The proposal is only recorded for the checks; the answer is always the preset name, and
        // an empty one means cancelled.
        proposedName = proposed;
        return chosen;
    }
    bool SaveEmptyProject(const std::string& path) override {
        savedTo = path;
        // The path is program text, as the program's own save takes it.
        WriteFileBytes(TextToUtf8(path), {'<', 'D', 'o', 'c', 'u', 'm', 'e', 'n', 't', 'D', 'a', 't', 'a', '/', '>', '\n'});
        return true;
    }
    void ClearOutput() override { cleared = true; }
    std::string chosen, proposedName, savedTo;
    bool cleared = false;
};

class ImportProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_temp.MakeFolder("Importers");
        std::filesystem::copy_file(VRK_TEST_IMPORTER, m_temp / "Importers/oldimp.so");
        // Loads as a library but has no importer entry point, which fails differently from a file
        // that is no library.
        std::filesystem::copy_file(VRK_TEST_IMPORTER_NOEXPORT, m_temp / "Importers/noexport.so");
        // An empty file: it exists, so its descriptor is accepted, and the failure comes only when
        // an import tries to load it.
        m_temp.Write("Importers/oldimp.so.not", "");
        // The leading dot and the capitals are deliberate: .OLD still has to serve setup.old.
        m_temp.Write("Importers/a.xml", Descriptor(".OLD", "Old Setup", "oldimp.so"));
        m_temp.Write("Importers/b.xml", Descriptor("bad", "No Export", "noexport.so"));
        m_temp.Write("Importers/c.xml", Descriptor("txt", "Not A Library", "oldimp.so.not"));
        ASSERT_TRUE(m_manager.LoadImporters(m_temp / "Importers"));
        // Both pointers refer to the member itself, so a later m_log = CLog() empties the log
        // while the host keeps writing to the same object.
        m_host.m_pOutput = &m_log;
        m_host.m_pWork = &m_log;
        m_host.m_strProgramFolder = "/opt/vrk/";
        m_host.chosen = m_temp / "Out/converted.vrk";
        // Has to exist before OutputFolder runs, as the directory iterator throws on a missing
        // folder.
        std::filesystem::create_directories(m_temp / "Out");
    }
    bool Import(const std::string& name, const std::string& contents, std::string& output) {
        return m_manager.ImportProject(m_temp.Write(name, contents), output, m_host);
    }
    // Nothing but the chosen file (when there is one) lies in the output folder.
    std::vector<std::string> OutputFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_temp / "Out"))
            names.push_back(entry.path().filename().string());
        return names;
    }

    CTempFolder m_temp;
    CProjectImportManager m_manager;
    CLog m_log;
    CFakeHost m_host;
};

TEST_F(ImportProjectTest, SuccessfulImportLogsAndRenamesIntoPlace) {
    std::string output;
    ASSERT_TRUE(Import("setup.old", "ok", output));
    EXPECT_EQ(output, m_temp / "Out/converted.vrk");
    // The input's name with the project extension, without its folder.
    EXPECT_EQ(m_host.proposedName, "setup.vrk");
    EXPECT_TRUE(m_host.cleared);
    EXPECT_EQ(m_log.status, "Importing project...");
    // The whole log in order. The program folder, set as /opt/vrk/, reaches the library without
    // its last slash, and "template found" shows that the empty project was written before the
    // library ran. The library's single Warning call gives the count of 1.
    EXPECT_EQ(m_log.lines, (std::vector<std::string>{
                               "Starting project conversion...", "Input file: " + (m_temp / "setup.old"),
                               "Output file: " + output, "program folder: /opt/vrk", "template found",
                               "WARNING: an old feature was left out", "", "Project import successful.",
                               "0 Errors - 1 Warnings"}));
    // The first line is from SaveEmptyProject and the second is appended by the library, so both
    // worked on the same file.
    EXPECT_EQ(ReadFileText(output), "<DocumentData/>\n<!-- converted -->\n");
    EXPECT_EQ(OutputFolder(), std::vector<std::string>{"converted.vrk"}) << "no temporary file left";
}

// The chosen file and the project imported are program text: an import into a folder and from
// a file named with letters above 127 lands where it was asked to.
TEST_F(ImportProjectTest, ImportsIntoAFolderNamedWithLettersAbove127) {
    // Folders and files are made and read back here by their UTF-8 names, while the manager is
    // given single-byte text: \xE9 has to find \xC3\xA9, and \x80, the euro sign in Windows-1252,
    // has to become \xE2\x82\xAC.
    std::filesystem::create_directories(m_temp / "Projets \xC3\xA9t\xC3\xA9");
    m_host.chosen = m_temp / "Projets \xE9t\xE9/converti \x80.vrk";
    std::string output;
    m_temp.Write("d\xC3\xA9j\xC3\xA0.old", "ok");
    ASSERT_TRUE(m_manager.ImportProject(m_temp / "d\xE9j\xE0.old", output, m_host));
    EXPECT_EQ(output, m_temp / "Projets \xE9t\xE9/converti \x80.vrk");
    EXPECT_EQ(ReadFileText(m_temp / "Projets \xC3\xA9t\xC3\xA9/converti \xE2\x82\xAC.vrk"),
              "<DocumentData/>\n<!-- converted -->\n");
}

// Every failure keeps a project already at the chosen path and removes only its own file.
TEST_F(ImportProjectTest, FailuresKeepTheFileAtTheChosenPath) {
    // The extension picks the library: .old the working one, .bad the one without the export, .txt
    // the empty file. Only the cancel case lowers the poll limit.
    const struct {
        const char* why;
        std::string file, contents;
        int cancelAfter;
        std::vector<std::string> errors;
    } cases[] = {
        {"the library fails", "a.old", "fail", 1 << 30, {"ERROR: the input is not a project of this kind"}},
        {"the user cancels", "a.old", "cancel", 3, {"ERROR: Project conversion cancelled by user."}},
        {"no export", "a.bad", "", 1 << 30, {"ERROR: Invalid import DLL: " + (m_temp / "Importers/noexport.so")}},
        {"not a library", "a.txt", "", 1 << 30, {"ERROR: Could not load DLL: " + (m_temp / "Importers/oldimp.so.not")}},
    };
    for (const auto& c : cases) {
        // Written again for each case, so none can pass on what the one before left behind.
        WriteFileBytes(m_host.chosen, {'k', 'e', 'e', 'p'});
        // Must come before cancelAfter is set, because the assignment also resets the limit.
        m_log = CLog();
        m_log.cancelAfter = c.cancelAfter;
        std::string output;
        EXPECT_FALSE(Import(c.file, c.contents, output)) << c.why;
        EXPECT_EQ(ReadFileText(m_host.chosen), "keep") << c.why;
        EXPECT_EQ(OutputFolder(), std::vector<std::string>{"converted.vrk"}) << c.why;
        std::vector<std::string> errors;
        for (const auto& line : m_log.lines)
            if (line.rfind("ERROR: ", 0) == 0)
                errors.push_back(line);
        EXPECT_EQ(errors, c.errors) << c.why;
        // Guards the subtractions below, which would wrap around on a shorter log.
        ASSERT_GE(m_log.lines.size(), 4u);
        EXPECT_EQ(m_log.lines[m_log.lines.size() - 3], "Project import failed.") << c.why;
        // Only the start is compared, as the test does not fix what follows "import-". The
        // temporary file lies beside the chosen one.
        EXPECT_EQ(m_log.lines[m_log.lines.size() - 2].rfind("Deleting temporary output file: " + (m_temp / "Out/.converted.vrk.import-"), 0), 0u) << c.why;
        EXPECT_EQ(m_log.lines.back(), "1 Errors - 0 Warnings") << c.why;
    }
}

TEST_F(ImportProjectTest, NoImporterAndCancelledQuestion) {
    std::string output;
    EXPECT_FALSE(Import("a.zzz", "ok", output));
    EXPECT_EQ(m_log.lines, (std::vector<std::string>{"ERROR: Failed to find project importer for file extension: zzz",
                                                    "", "Project import failed.", "1 Errors - 0 Warnings"}));

    m_log = CLog();
    m_host.cleared = false;
    // An empty answer ends the import without an error line. The output is not cleared either, so
    // clearing has to come after the question.
    m_host.chosen.clear();
    EXPECT_FALSE(Import("b.old", "ok", output));
    EXPECT_TRUE(m_log.lines.empty()) << "a cancelled file question leaves the log as it was";
    EXPECT_FALSE(m_host.cleared);
}

TEST_F(ImportProjectTest, DescriptorsNameOnlyLibrariesOfTheImportersFolder) {
    m_temp.MakeFolder("Elsewhere");
    // A working library, so only its place outside the Importers folder can be the reason for
    // refusing it.
    std::filesystem::copy_file(VRK_TEST_IMPORTER, m_temp / "Elsewhere/evil.so");
    m_temp.Write("Importers/d.xml", Descriptor("e1", "Up", "../Elsewhere/evil.so"));
    m_temp.Write("Importers/e.xml", Descriptor("e2", "Absolute", m_temp / "Elsewhere/evil.so"));
    m_temp.Write("Importers/f.xml", Descriptor("e3", "Dot", ".."));
    // A second load replaces the list: the filter below names the three descriptors from SetUp
    // once each and none of the new ones.
    ASSERT_TRUE(m_manager.LoadImporters(m_temp / "Importers"));
    EXPECT_EQ(m_manager.GetFileDialogFilter(),
              "Project Files (*.vrk)|*.vrk|Varkona 8.0 Projects (*.vk8)|*.vk8|Varkona 7.0 Projects (*.vk7)|*.vk7|"
              "Old Setup (*.OLD)|*.OLD|No Export (*.bad)|*.bad|Not A Library (*.txt)|*.txt|All Files (*.*)|*.*||");
    EXPECT_TRUE(m_manager.HasImporterFor(m_temp.Write("x.old", "")));
    EXPECT_FALSE(m_manager.HasImporterFor(m_temp.Write("x.e1", "")));
    EXPECT_FALSE(m_manager.HasImporterFor(m_temp.Write("x.e2", "")));
}

} // namespace
