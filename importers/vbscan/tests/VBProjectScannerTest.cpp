/*
 * Runs the scanner on a small folder tree, with registry values and a runtime list written for the
 * purpose, and records what reaches the archive list. The first test follows a full project
 * through lookup, destinations, exclusions and missing files. The others cover line endings with
 * dependency cycles, the ways Scan can fail, and the destination macros called directly. The
 * fixture connects scanner and target; a test then writes its project, which also sets the
 * scanner's path, and calls Scan.
 */
#include "importers/vbscan/VBProjectScanner.h"

#include "common/tests/PEFixtures.h"
#include "importers/vbscan/VBScanTarget.h"
#include "model/SetupFileData.h"
#include "platform/Prompt.h"
#include "platform/RegistryStore.h"
#include "platform/TextCase.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The archive list as the scan sees it: a path already listed (in any letter case) adds nothing.
class CRecordingTarget : public CVBScanTarget {
public:
    void RelearnFileList() override { ++relearned; }
    CSetupFileData* AddFileToList(const std::string& path) override {
        for (const auto& entry : entries)
            if (AsciiEqualNoCase(entry->FullName, path))
                return nullptr;
        // Each entry has its own allocation, so the pointers the scanner keeps stay valid while
        // the vector grows.
        auto entry = std::make_unique<CSetupFileData>();
        entry->FullName = path;
        // Without a separator find_last_of gives npos, and adding one wraps to 0, so the whole
        // path becomes the name.
        entry->FileName = path.substr(path.find_last_of("\\/") + 1);
        entries.push_back(std::move(entry));
        return entries.back().get();
    }
    void UpdateAllViews() override { ++updates; }
    // The names are recorded and the list is left as it is, like a user who locates nothing. The
    // scanner must then remove every entry offered.
    void LocateMissingFiles(std::vector<CSetupFileData*>& missing) override {
        for (CSetupFileData* entry : missing)
            offered.push_back(entry->FileName);
    }
    void RemoveFromList(CSetupFileData* entry) override {
        // The name is recorded first, because erasing the owner destroys the entry.
        removed.push_back(entry->FileName);
        std::erase_if(entries, [&](const auto& e) { return e.get() == entry; });
    }
    const CSetupFileData* Find(const std::string& name) const {
        for (const auto& entry : entries)
            if (entry->FileName == name)
                return entry.get();
        return nullptr;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : entries)
            names.push_back(entry->FileName);
        return names;
    }

    std::vector<std::unique_ptr<CSetupFileData>> entries;
    std::vector<std::string> offered, removed;
    int relearned = 0, updates = 0;
};

// The key is built in the same form as the scanner's lookup, so GUID, version and locale must
// match the project line exactly in parts and order.
void Register(const std::string& guid, const std::string& version, const std::string& locale, const std::string& file) {
    vrk::CRegistryStore::Instance().SetValue(vrk::RegRoot::ClassesRoot,
                                             "TypeLib\\" + guid + "\\" + version + "\\" + locale + "\\Win32", "",
                                             {vrk::kRegSz, file});
}

// A machine with a Windows folder, its System folder and a Common Files folder, a runtime list
// of its own and a registry store that knows some of the project's libraries and controls.
class VBProjectScannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_sys = m_t.MakeFolder("Win/Sys");
        m_win = m_t / "Win";
        m_t.MakeFolder("Common/Helper");
        vrk::CRegistryStore::Instance().SetValue(vrk::RegRoot::LocalMachine,
                                                 "Software\\Microsoft\\Windows\\CurrentVersion", "CommonFilesDir",
                                                 {vrk::kRegSz, m_t / "Common"});
        m_scanner.m_pTarget = &m_target;
        // The numbers are those the scanner asks for; any other folder comes back empty.
        m_scanner.m_shellFolder = [this](int csidl) { return csidl == 36 ? m_win : csidl == 37 ? m_sys : ""; };
        // The entries cover one case each: MSVBVM60.DLL is added, since "Replace=None" counts as
        // not set, msvcrt.dll is excluded despite its other letter case, NOTHERE.DLL has a
        // destination but no file, and COMCAT.DLL is replaced. COMCAT.DLL is not among the
        // runtime's used files, so it matters only when a component names it.
        m_scanner.m_strRuntimeListPath = m_t.Write("Data/vbdata/vb6.ini", "[VRKDATA]\r\nRuntimeName=VB6\r\n"
                                                                          "[VB Runtime]\r\nUses1=MSVBVM60.DLL\r\n"
                                                                          "Uses2=msvcrt.dll\r\nUses3=NOTHERE.DLL\r\n"
                                                                          "[MSVBVM60.DLL]\r\nDest=$(WinSysPathSysFile)\r\n"
                                                                          "Replace=None\r\n"
                                                                          "[NOTHERE.DLL]\r\nDest=$(WinPath)\r\n"
                                                                          "[COMCAT.DLL]\r\nDest=$(WinSysPath)\r\n"
                                                                          "Replace=Yes\r\n"
                                                                          "[Do Not Redistribute]\r\nMSVCRT.DLL=\r\n"
                                                                          "Excl.ocx=\r\n");
    }
    // Writes the project file and points the scanner at it in one step.
    std::string Project(const std::string& text) { return m_scanner.m_strProjectPath = m_t.Write("App/app.vbp", text); }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    std::string m_sys, m_win;
    CRecordingTarget m_target;
    CVBProjectScanner m_scanner;
};

TEST_F(VBProjectScannerTest, AddsComponentsWithTheirDestinationsAndSharedFlags) {
    const PEFixtures& pe = PEFixtures::Shared("i686");
    ASSERT_EQ(pe.error, "");
    fs::copy_file(pe.Path("liba.dll"), m_sys + "/MSCOMCTL.OCX"); // exports DllRegisterServer
    // The scanner looks for ".dep" in small letters, so finding this file depends on the letter
    // case being resolved. It also describes HELPER.DLL, which has no dependency file of its own;
    // its section is found because the file stays in the search list.
    m_t.Write("Win/Sys/MSCOMCTL.DEP", "[MSCOMCTL.OCX]\r\nDest=$(WinSysPath)\r\nUses1=COMCAT.DLL\r\nUses2=HELPER.DLL\r\n"
                                      "[HELPER.DLL]\r\nDest=$(CommonFiles)\\Helper\r\nUses1=MSCOMCTL.OCX\r\n");
    // These files only have to exist. They hold no program code, so they are expected not to
    // register themselves.
    for (const char* name : {"MSVBVM60.DLL", "COMCAT.DLL", "STDOLE2.TLB", "EXCL.OCX"})
        m_t.Write(std::string("Win/Sys/") + name);
    m_t.Write("Common/Helper/HELPER.DLL");
    // Two libraries carry the name stdole2.tlb, one registered by bare name and one by full path.
    // The GUIDs starting with A and C in the project are left unregistered on purpose and must end
    // up in the message.
    Register("{00020430-0000-0000-C000-000000000046}", "2.0", "0", "stdole2.tlb");
    Register("{BBBBBBBB-0000-0000-0000-000000000002}", "1.0", "9", m_sys + "/STDOLE2.TLB");
    Register("{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}", "2.0", "0", m_sys + "/MSCOMCTL.OCX");
    Register("{EEEEEEEE-0000-0000-0000-000000000005}", "1.0", "0", m_sys + "/EXCL.OCX");
    // The control listed twice must be queued once, and the Form line matches neither search text.
    Project("Type=Exe\r\n"
            "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\..\\system32\\stdole2.tlb#OLE Automation\r\n"
            "Reference=*\\G{AAAAAAAA-0000-0000-0000-000000000001}#1.0#0#C:\\Old\\Missing.tlb#Missing Library\r\n"
            "Reference=*\\G{BBBBBBBB-0000-0000-0000-000000000002}#1.0#9#C:\\Old\\stdole2.tlb#Full Path\r\n"
            "Object={831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0; MSCOMCTL.OCX\r\n"
            "Object={831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0; MSCOMCTL.OCX\r\n"
            "Object={CCCCCCCC-0000-0000-0000-000000000003}#1.1#0; GONE.OCX\r\n"
            "Object={EEEEEEEE-0000-0000-0000-000000000005}#1.0#0; EXCL.OCX\r\n"
            "Form=Main.frm\r\n");
    ASSERT_TRUE(m_scanner.Scan());

    // stdole2.tlb by name alone adds nothing, by full path it is a library like any other;
    // MSVCRT.DLL and EXCL.OCX are not to be redistributed; COMCAT.DLL is replaced; the second
    // MSCOMCTL.OCX (by way of HELPER.DLL, which names it back) is listed already.
    EXPECT_EQ(m_target.Names(), (std::vector<std::string>{"STDOLE2.TLB", "MSCOMCTL.OCX", "MSVBVM60.DLL", "HELPER.DLL"}));
    const struct {
        const char* name;
        const char* dest;
        int regOcx;
    } expected[] = {
        {"STDOLE2.TLB", "%SystemFolder%", 0},
        {"MSCOMCTL.OCX", "%SystemFolder%", 1},
        {"MSVBVM60.DLL", "%SystemFolder%", 0},
        {"HELPER.DLL", "%CommonFilesFolder%\\Helper", 0},
    };
    for (const auto& e : expected) {
        const CSetupFileData* entry = m_target.Find(e.name);
        ASSERT_TRUE(entry) << e.name;
        EXPECT_EQ(entry->Dest, e.dest) << e.name;
        EXPECT_EQ(entry->RegOCX, e.regOcx) << e.name;
        // The scanner sets each of these four to 1, so the sum shows them all at once.
        EXPECT_EQ(entry->SupInUse + entry->Protect + entry->NoRemove + entry->Shared, 4) << e.name;
    }
    // HELPER.DLL was queued with the System folder of the control that uses it; the path here
    // shows that its own section replaced that folder.
    EXPECT_EQ(m_target.Find("HELPER.DLL")->FullName, m_t / "Common\\Helper\\HELPER.DLL");

    // NOTHERE.DLL of the runtime list goes to the Windows folder, is missing there, is offered
    // to the user and, not located, taken out again.
    EXPECT_EQ(m_target.offered, std::vector<std::string>{"NOTHERE.DLL"});
    EXPECT_EQ(m_target.removed, std::vector<std::string>{"NOTHERE.DLL"});
    EXPECT_EQ(m_target.relearned, 1);
    // One refresh comes after the queue is done and one after the missing entries are removed;
    // without missing files there would be only the first.
    EXPECT_EQ(m_target.updates, 2);

    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    // A Reference line is reported by its file path and an Object line by the name after the
    // semicolon, in the order the scanner reads them: references first.
    EXPECT_EQ(m_prompt.Messages()[0].text, "The Following controls could not be located.\nThey may not be registered "
                                           "properly.\n\nC:\\Old\\Missing.tlb\r\nGONE.OCX\r\n");
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Notice");
}

// Every one of these ends: line feeds alone, no final line break, dependency files naming each
// other; each component is added once.
TEST_F(VBProjectScannerTest, LineFeedsAloneAndDependencyCyclesFinish) {
    m_t.Write("Win/Sys/A.OCX");
    m_t.Write("Win/Sys/B.OCX");
    // A names B and B names A. The registry gives A with "/" before its name while B's section
    // leads to it with "\", so A is handled a second time under the other spelling; the list then
    // refuses it and the chain ends.
    m_t.Write("Win/Sys/A.dep", "[A.OCX]\r\nDest=$(WinSysPath)\r\nUses1=B.OCX\r\n");
    m_t.Write("Win/Sys/B.dep", "[B.OCX]\r\nDest=$(WinSysPath)\r\nUses1=A.OCX\r\n");
    Register("{A0000000-0000-0000-0000-00000000000A}", "1.0", "0", m_sys + "/A.OCX");
    const std::string objectLine = "Object={A0000000-0000-0000-0000-00000000000A}#1.0#0; A.OCX";
    // This library is not registered, so its path must appear in the message. That proves the
    // Reference line was read in each layout.
    const std::string referenceLine = "Reference=*\\G{F0000000-0000-0000-0000-00000000000F}#1.0#0#C:\\x.tlb#X";
    // The texts put each kind of line once at the end without a line break, and use line feeds
    // alone as well as carriage return with line feed.
    for (const std::string& text : {objectLine + "\n" + referenceLine + "\n", referenceLine + "\n" + objectLine,
                                    objectLine + "\r\n" + referenceLine}) {
        // Assigning a new value keeps the object at its address, so the scanner's target pointer
        // stays valid while the list starts empty.
        m_target = CRecordingTarget();
        // A prompt for each round keeps the messages of earlier rounds out of the check.
        CTestPrompt prompt;
        Project(text);
        ASSERT_TRUE(m_scanner.Scan());
        std::vector<std::string> names = m_target.Names();
        std::sort(names.begin(), names.end());
        // The runtime's MSVBVM60.DLL and NOTHERE.DLL do not exist in this test, so they are added,
        // found missing and removed again, which leaves only the two controls.
        EXPECT_EQ(names, (std::vector<std::string>{"A.OCX", "B.OCX"})) << text;
        ASSERT_FALSE(prompt.Messages().empty());
        EXPECT_NE(prompt.Messages().back().text.find("C:\\x.tlb\r\n"), std::string::npos) << text;
    }
}

TEST_F(VBProjectScannerTest, FailsWithoutRuntimeListOrProjectText) {
    // The file is never written, so reading yields no text. Like the empty project below it, this
    // fails without a message.
    m_scanner.m_strProjectPath = m_t / "App/none.vbp";
    EXPECT_FALSE(m_scanner.Scan()) << "unreadable project";
    Project("");
    EXPECT_FALSE(m_scanner.Scan()) << "empty project";
    EXPECT_TRUE(m_prompt.Messages().empty());

    // The runtime list is checked before anything else, so this failure comes with a message even
    // though the project is still empty.
    m_scanner.m_strRuntimeListPath = m_t / "Data/vbdata/vb5.ini";
    EXPECT_FALSE(m_scanner.Scan());
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].text, "The VB dependency file does not exist!\n\n" + (m_t / "Data/vbdata/vb5.ini"));
    EXPECT_TRUE(m_target.entries.empty());
}

TEST_F(VBProjectScannerTest, DestinationMacros) {
    const std::string ini = m_t.Write("d.ini", "[a]\r\nDest=$(WinSysPath)\r\n[b]\r\nDest=$(WinPath)\\Sub\r\n"
                                               "[c]\r\nDest=$(commonfilessys)\r\n[d]\r\nDest=$(CommonFiles)\\X\r\n"
                                               "[e]\r\nDest=C:\\Plain\r\n[f]\r\nDest=$(Unknown)\\Y\r\n"
                                               "[g]\r\nDest=$(winpath)\r\n[h]\r\nUses1=x\r\n");
    // Scan does not run here, so the folders it would look up are set by hand. Common Files still
    // comes from the registry value written in SetUp.
    m_scanner.m_strSystemFolder = "SYS";
    m_scanner.m_strWindowsFolder = "WIN";
    const std::string common = m_t / "Common";
    // Each row gives the folder on this machine and the variable for the setup, so a macro known
    // to only one of the two methods would show up. Row "e" has a plain path and "h" no
    // destination at all; both fall back to the System folder.
    const struct {
        const char* section;
        std::string folder, variable;
    } rows[] = {
        {"a", "SYS", "%SystemFolder%"},
        {"b", "WIN\\Sub", "%WindowsFolder%\\Sub"},
        {"c", common + "\\System", "%CommonFilesFolder%\\System"},
        {"d", common + "\\X", "%CommonFilesFolder%\\X"},
        {"e", "SYS", "%SystemFolder%"},
        {"f", "\\Y", "\\Y"},
        {"g", "", ""}, // the first three macros are matched in their own letter case only
        {"h", "SYS", "%SystemFolder%"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(m_scanner.ResolveDestFolder(ini, r.section), r.folder) << r.section;
        EXPECT_EQ(m_scanner.MapDestToVariable(ini, r.section), r.variable) << r.section;
    }
}

} // namespace
