/*
 * Runs a builder's checks on a project and compares what they return and report: the output
 * settings, languages, scripts, file lists, target names for Windows and CRCs of external files. A
 * test puts project data into a CStepBuilder, calls one step on it, and then reads the returned
 * code, the error count and the exact text in m_lines. Lines and errors pile up in a builder from
 * one call to the next, so the table-driven tests make a new builder for each case, while tests
 * that call a step several times look at the last line. The steps also write results back into the
 * file records, which is why the tests keep using a record after a list has taken it.
 */
#include "builder/config/BuildConfig.h"
#include "builder/tests/StepBuilder.h"
#include "common/QNEvent.h"
#include "model/SetupDependency.h"
#include "model/document/tests/DocumentFixture.h"
#include "platform/FileFind.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <functional>
#include <set>

namespace {

// Starts each test from a project that ValidateProject accepts with 0. A test then spoils one
// setting, so that the code it gets back belongs to that setting and not to something left unset
// here. A new check in ValidateProject that a bare project fails needs its sound value added in
// SetUp, and also in SetupFileNameRules, which prepares its own builders.
class ValidateTest : public DocumentTest {
protected:
    void SetUp() override {
        // The base fixture has to be ready first, because the lines below already use m_t for
        // folders and Doc() for the document.
        DocumentTest::SetUp();
        m_config.Name = "Release";
        m_config.OutputFolder = m_t.MakeFolder("output");
        m_config.Filename = "setup.exe";
        m_builder = std::make_unique<CStepBuilder>(&Doc());
        // The builder is given the address of m_config and not a finished set of values: tests
        // change OutputFolder or PreBuildProg after this call and the next ValidateProject sees
        // the change.
        m_builder->UseConfiguration(&m_config);
        // One language must be in the list, since an empty one ends ValidateProject with 2040. Its
        // name does not matter to the check: other tests add a map without a name and still get 0.
        auto* english = new CVRKLanguageMap;
        english->m_strName = "English";
        m_builder->m_Languages.AddTail(english);
        // Any operating system: no warning 7600 unless a test asks for it.
        COSConditionManager::SetAllOS(m_builder->m_ProjectData.Requirements.OSCond);
    }

    // Makes a record with just its source path and install order; tests about target names fill in
    // FileName and Dest themselves. The caller passes the pointer to a list and may go on reading
    // the record through it, as ExternalFileCRCs does. The shared default order keeps records
    // equal where order is not the subject.
    static CSetupFileData* File(const std::string& fullName, int32_t order = 1000) {
        auto* file = new CSetupFileData;
        file->FullName = fullName;
        file->InstallOrder = order;
        return file;
    }

    // Declared before m_builder, so that it is destroyed after it: the builder holds its address
    // through UseConfiguration.
    CBuildConfig m_config;
    std::unique_ptr<CStepBuilder> m_builder;
};

// All refusals share the code 1025, so the message is what tells the rules apart; a null message
// means the name passes. Length is judged before the extension: "a.ex" has 4 characters and is
// told about its length, while "ab.ex" has 5 and is told about its extension. "..exe" passes,
// being 5 characters that end in .exe. Control characters come back written out, a line feed as
// \x0A, which keeps the report on one line.
TEST_F(ValidateTest, SetupFileNameRules) {
    const std::pair<const char*, const char*> cases[] = {
        {"a.exe", nullptr},
        {"A.EXE", nullptr},
        {"", "Setup file name cannot be empty."},
        {"a.ex", "Setup file name must be at least 5 characters."},
        {"ab.ex", "Setup file name must have the .exe file extension."},
        {"setup.exe.zip", "Setup file name must have the .exe file extension."},
        {"a|b.exe", "The setup filename 'a|b.exe' contains one or more of the following invalid characters: "
                    "\\, /, :, *, ?, \", <, >, |"},
        {"sub/a.exe", "The setup filename 'sub/a.exe' contains one or more of the following invalid characters: "
                      "\\, /, :, *, ?, \", <, >, |"},
        {"a\nb\x01.exe", "The setup filename 'a\\x0Ab\\x01.exe' holds a control character."},
        {"..exe", nullptr},
    };
    for (const auto& [name, message] : cases) {
        m_config.Filename = name;
        // A new builder for each name keeps GetErrorCount and m_lines free of the cases before it.
        // It needs its own language and operating systems, or 2040 or warning 7600 would get into
        // the result; the output folder still comes from the m_config that SetUp filled.
        CStepBuilder builder(&Doc());
        builder.UseConfiguration(&m_config);
        builder.m_Languages.AddTail(new CVRKLanguageMap);
        COSConditionManager::SetAllOS(builder.m_ProjectData.Requirements.OSCond);
        EXPECT_EQ(builder.ValidateProject(), message ? 1025 : 0) << name;
        if (message)
            EXPECT_EQ(builder.m_lines.back(), std::string("Error 1025: ") + message);
        else
            EXPECT_EQ(builder.GetErrorCount(), 0) << name;
    }
}

TEST_F(ValidateTest, OutputFolderIsCreatedOrReported) {
    // None of the three levels exists yet, so this passes only if the missing parents are created
    // along with the last folder.
    m_config.OutputFolder = m_t / "new/deep/output";
    EXPECT_EQ(m_builder->ValidateProject(), 0);
    EXPECT_TRUE(FolderExists(m_config.OutputFolder));

    // The parent is a regular file, and no folder can be made below a file, whatever rights the
    // user running the test has. That makes the failure dependable where a folder without write
    // permission would not stop root.
    m_config.OutputFolder = m_t.Write("a-file") + "/output";
    EXPECT_EQ(m_builder->ValidateProject(), 1024);
    EXPECT_EQ(m_builder->m_lines.back(), "Error 1024: Output folder does not exist and cannot be created.");
    // An empty folder name shares the code 1024 but has its own message, so the last line has to
    // be compared too.
    m_config.OutputFolder.clear();
    EXPECT_EQ(m_builder->ValidateProject(), 1024);
    EXPECT_EQ(m_builder->m_lines.back(), "Error 1024: Output folder cannot be empty.");
}

// The parts run on one builder and one configuration, and each has to leave the project sound for
// the next. A setting left broken would make a later call answer with the earlier part's code.
TEST_F(ValidateTest, BuildProgramsLanguagesAndOperatingSystems) {
    m_config.PreBuildProg = m_t / "missing-pre";
    EXPECT_EQ(m_builder->ValidateProject(), 2001);
    EXPECT_EQ(m_builder->m_lines.back(), "Error 2001: Run before build program \"" + m_config.PreBuildProg +
                                             "\" does not exist.");
    // The program run before the build now names a file that exists, so the 2002 below can come
    // only from the one run after it.
    m_config.PreBuildProg = m_t.Write("pre.sh");
    m_config.PostBuildProg = m_t / "missing-post";
    EXPECT_EQ(m_builder->ValidateProject(), 2002);
    m_config.PostBuildProg.clear();

    // No languages: the build stops before any script is checked.
    m_builder->m_ProjectData.Events.AddTail(new CQNEvent("On Startup", "if then", ""));
    m_builder->m_Languages.RemoveAll();
    // The event added above does not compile and would give 3100 if scripts were reached. Getting
    // 2040, with the language message as the last line, shows which check comes first.
    EXPECT_EQ(m_builder->ValidateProject(), 2040);
    EXPECT_EQ(m_builder->m_lines.back(), "Error 2040: There are no language files included in the project.");
    // Both faults are undone before the next part: without a language the call would end in 2040
    // again, and with the broken event in 3100.
    m_builder->m_Languages.AddTail(new CVRKLanguageMap);
    m_builder->m_ProjectData.Events.RemoveAll();

    // Having no operating system selected is only a warning: the result stays 0, and the last line
    // is the sole sign of it.
    COSConditionManager::ClearAllOS(m_builder->m_ProjectData.Requirements.OSCond);
    EXPECT_EQ(m_builder->ValidateProject(), 0);
    EXPECT_EQ(m_builder->m_lines.back(), "Warning 7600: This setup has no operating systems selected on the "
                                         "Requirements tab of Project Settings.");
}

// Sorting goes by InstallOrder from low to high, and records with the same order keep their places
// relative to each other. The three records of order 5 are spread over the list to show this. The
// order is a signed number: -3 has to come before 0, whereas an unsigned comparison would send it
// to the end.
TEST_F(ValidateTest, OrderingIsStableByInstallOrder) {
    CObjectList<CSetupFileData> list;
    // The first element spells out std::pair because the loop takes the element type from it; the
    // bare braces after it have no type of their own and are converted to that one. Putting a bare
    // pair first is fine as long as one element keeps the type.
    for (auto [name, order] : {std::pair{"first five", 5}, {"one", 1}, {"second five", 5}, {"minus", -3},
                               {"zero", 0}, {"third five", 5}})
        list.AddTail(File(name, order));
    EXPECT_EQ(m_builder->OrderFileList(&list), 0);
    std::vector<std::string> names;
    for (const auto& f : list)
        names.push_back(f->FullName);
    EXPECT_EQ(names, (std::vector<std::string>{"minus", "zero", "one", "first five", "second five", "third five"}));
    EXPECT_EQ(m_builder->m_lines, std::vector<std::string>{"Ordering file list..."});

    CObjectList<CSetupFileData> empty;
    // An empty list returns 0 before the progress line is written, so the count of lines stays at
    // the one from the call above.
    EXPECT_EQ(m_builder->OrderFileList(&empty), 0);
    EXPECT_EQ(m_builder->m_lines.size(), 1u);

    // A cancel leaves every record where it was.
    m_builder->m_cancelAfterPolls = 2;
    EXPECT_EQ(m_builder->OrderFileList(&list), 1000);
    // The count is checked as well as the head of the list, since sorting moves records about and
    // a cancel in the middle must not lose one.
    EXPECT_EQ(list.GetCount(), 6u);
    EXPECT_EQ(list[0]->FullName, "minus");
}

// A missing file does not end the pass: the check goes on, reports both missing files and returns
// 2051 at the end. Along the way it fills in the records, setting Missing to 1 for an absent file
// and Size for one it finds, here 5 for the contents "12345".
TEST_F(ValidateTest, EveryMissingFileIsReported) {
    CObjectList<CSetupFileData> list;
    const std::string present = m_t.Write("present.txt", "12345");
    list.AddTail(File(m_t / "gone1.txt"));
    list.AddTail(File(present));
    list.AddTail(File(m_t / "gone2.txt"));
    EXPECT_EQ(m_builder->ValidateFiles(&list, 1), 2051);
    EXPECT_EQ(m_builder->GetErrorCount(), 2);
    EXPECT_TRUE(m_builder->HasLine("Error 2051: File missing: " + m_t / "gone1.txt"));
    EXPECT_TRUE(m_builder->HasLine("Error 2051: File missing: " + m_t / "gone2.txt"));
    EXPECT_EQ(list[0]->Missing, 1);
    EXPECT_EQ(list[1]->Missing, 0);
    EXPECT_EQ(list[1]->Size, 5u);

    CObjectList<CSetupFileData> external;
    external.AddTail(File(m_t / "gone3.txt"));
    // The second argument chooses the code for a missing file: 1 gives 2051, as above, and 0 gives
    // 2052, the code that CalculateExternalFileCRCs also returns for an external file it cannot
    // read. A null list is answered with 1010 in place of being walked.
    EXPECT_EQ(m_builder->ValidateFiles(&external, 0), 2052);
    EXPECT_EQ(m_builder->ValidateFiles(nullptr, 0), 1010);
}

// A pipe, socket or device listed as a file would hold the build for ever, and a folder is no
// file: each is refused by name, while the regular files beside them are not.
TEST_F(ValidateTest, OnlyRegularFilesPass) {
    // Nothing ever writes to this pipe. Opening it for reading would wait for a writer, so a check
    // that opened files before asking what kind they are would hang the test here.
    const std::string fifo = m_t / "pipe.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = m_t / "dangling.txt";
    // Following this link fails just as looking up an absent file does. The check still has to
    // tell the two apart, because the name is there and only its target is not.
    ASSERT_EQ(symlink((m_t / "nowhere").c_str(), link.c_str()), 0);
    const std::string regular = m_t.Write("regular.txt", "abc");
    const std::string linked = m_t / "linked.txt";
    ASSERT_EQ(symlink(regular.c_str(), linked.c_str()), 0);
    const std::string folder = m_t.MakeFolder("folder.txt");
    const std::string loop = m_t / "loop.txt";
    // The target is relative, so it is looked up in the link's own folder and leads back to the
    // link itself. Following it ends in the system's error for too many levels of symbolic links.
    ASSERT_EQ(symlink("loop.txt", loop.c_str()), 0);
    CObjectList<CSetupFileData> list;
    // The order counts, as the checks at the end use positions: list[3] is the dangling link and
    // list[4] the link to the regular file. "/dev/null" is wrapped in std::string because the
    // elements of the braces must all have one type.
    for (const std::string& path : {fifo, std::string("/dev/null"), regular, link, linked, folder, loop})
        list.AddTail(File(path));

    EXPECT_EQ(m_builder->ValidateFiles(&list, 1), 2051);
    const std::pair<std::string, const char*> refused[] = {
        {fifo, "a named pipe"},
        {"/dev/null", "a device"},
        {link, "a symbolic link to nothing"},
        {folder, "a folder"},
        {loop, "a symbolic link loop (too many levels of symbolic links)"},
    };
    for (const auto& [path, kind] : refused)
        EXPECT_TRUE(m_builder->HasLine("Error 2051: Not a regular file: " + path + " (" + kind + ")")) << path;
    // Five of the seven entries are refused. Together with the lines looked up above, the count
    // shows that none is reported twice and that the regular file and the link to it raise
    // nothing.
    EXPECT_EQ(m_builder->GetErrorCount(), 5);
    EXPECT_EQ(list[3]->Missing, 0) << "a link to nothing is there, but holds nothing";
    // The size is that of the contents "abc". Reading the link itself would give the length of the
    // path stored in it.
    EXPECT_EQ(list[4]->Size, 3u) << "a link to a file is the file";
}

// Each case: a file name and a destination as the project holds them (design-time constants
// put in), and the line reported, if any: an error for a name that could leave its folder, a
// name or a destination step that a Windows file system cannot hold or that it would read as
// another name, a warning for an installed path too long for many Windows programs or an empty
// destination. Where the folder is (a drive, a share, ".." steps) is the author's to choose.
TEST_F(ValidateTest, NamesAWindowsSetupCannotHoldAreRefused) {
    // The expected line is the whole output of the check, prefix included, and an empty one stands
    // for silence. The letter F in the messages is the FullName given to the record in the loop
    // below; the check uses it to say which file it means.
    struct Case {
        std::string fileName;
        std::string dest;
        std::string line;
    };
    const std::string longName(70004, 'n');
    // Sixty steps of 200 characters stay under the limit of 255 for a single step, so only the
    // whole path is too long. It has 4 + 60 * 201 = 12064 characters, and the separator and
    // "x.dll" add 6, which gives the 12070 in the warning. The quoted part stops after 60
    // characters: "Data\" and 55 times 'd'.
    std::string deepFolder = "Data";
    for (int i = 0; i < 60; ++i)
        deepFolder += "\\" + std::string(200, 'd');
    // This is the longest step allowed; one more character in front makes the 256 that is refused.
    // The case that must pass silently uses the destination "D" to keep the path short: 1 + 1 +
    // 255 = 257, within the 259 that would bring warning 7502.
    const std::string name255(255, 'x');
    const std::string file = "Error 2059: Unsafe file name of F: ";
    const std::string dest = "Error 2059: Unsafe destination of F: ";
    // Each case is built to give one line at most. In the last, "C:\Program Files\Common
    // Files\Shared\" has 37 characters and the name 230, hence 267, and the quote holds those 37
    // and 23 of the name. Mind the hex escapes when adding cases: an escape takes in all hex
    // digits that follow, so "a\x01" and "b.dll" are separate literals, or the 'b' would become
    // part of the character.
    const Case cases[] = {
        // Sound names: dots and spaces inside a name, a separator at the end of a folder, a
        // name of 255 characters, and names that only look like devices.
        {"app.exe", "%AppFolder%", ""},
        {"app.exe", "%AppFolder%\\Data\\..data", ""},
        {"..app.exe", "%CommonFilesFolder%/Shared", ""},
        {"my app.v1.exe", "%AppFolder%\\", ""},
        {name255, "D", ""},
        {"console.txt", "%AppFolder%\\COM10\\LPT\\nul1\\COM\xB9x\\LPT\xB4\\CONIN", ""},
        // Destinations are the author's: drives, shares, absolute and relative folders.
        {"x.dll", "%AppFolder%\\..\\..\\Windows", ""},
        {"x.dll", "C:\\Windows", ""},
        {"x.dll", "D:", ""},
        {"x.dll", "\\\\server\\share", ""},
        {"x.dll", "//server/share", ""},
        {"x.dll", "\\Tools", ""},
        {"x.dll", ".", ""},
        {"x.dll", "%AppFolder%\\.\\x", ""},
        {"x.dll", "", "Warning 7503: No destination folder is set for F: the setup holds it with an empty destination, as "
                      "the project does."},
        // Names that leave their folder.
        {"..\\..\\evil.dll", "%AppFolder%", file + "\"..\\..\\evil.dll\" steps out of its folder with \"..\"."},
        {"C:evil.dll", "%AppFolder%", file + "\"C:evil.dll\" names a drive."},
        {"\\\\server\\share\\x.dll", "%AppFolder%", file + "\"\\\\server\\share\\x.dll\" is a network path."},
        {"\\Windows\\evil.dll", "%AppFolder%", file + "\"\\Windows\\evil.dll\" is an absolute path."},
        // A drive's colon stands only at its start.
        {"x.dll", "C:\\a:b", dest + "\"C:\\a:b\" holds the character ':', which no Windows name may hold."},
        {"x.dll", "%AppFolder%\\C:", dest + "\"%AppFolder%\\C:\" holds the character ':', which no Windows name may hold."},
        // Names that Windows reads as another: trailing dots and spaces are dropped.
        {"...\\evil.dll", "%AppFolder%",
         file + "\"...\\evil.dll\" has the step \"...\" of dots only, which Windows does not keep as a name."},
        {".. \\evil.dll", "%AppFolder%",
         file + "\".. \\evil.dll\" has the step \".. \" ending in a dot or a space, which Windows drops, so that it "
                "names another."},
        {"evil.dll.", "%AppFolder%",
         file + "\"evil.dll.\" has the step \"evil.dll.\" ending in a dot or a space, which Windows drops, so that "
                "it names another."},
        {"x.dll", "%AppFolder%\\bin ",
         dest + "\"%AppFolder%\\bin \" has the step \"bin \" ending in a dot or a space, which Windows drops, so "
                "that it names another."},
        {"x.dll", "%AppFolder%\\...\\x",
         dest + "\"%AppFolder%\\...\\x\" has the step \"...\" of dots only, which Windows does not keep as a name."},
        {"x.dll", "C:\\Tools.",
         dest + "\"C:\\Tools.\" has the step \"Tools.\" ending in a dot or a space, which Windows drops, so that it "
                "names another."},
        // Names that cannot exist.
        {"", "%AppFolder%", file + "\"\" is empty."},
        {"sub\\", "%AppFolder%", file + "\"sub\\\" ends with a folder separator and names no file."},
        {"a\x01" "b.dll", "%AppFolder%", file + "\"a\\x01b.dll\" holds a control character."},
        {"ab.dll", "%AppFolder%\nx", dest + "\"%AppFolder%\\x0Ax\" holds a control character."},
        {"a<b.dll", "%AppFolder%", file + "\"a<b.dll\" holds the character '<', which no Windows name may hold."},
        {"a>b.dll", "%AppFolder%", file + "\"a>b.dll\" holds the character '>', which no Windows name may hold."},
        {"ab:c.dll", "%AppFolder%", file + "\"ab:c.dll\" holds the character ':', which no Windows name may hold."},
        {"a\"b.dll", "%AppFolder%", file + "\"a\"b.dll\" holds the character '\"', which no Windows name may hold."},
        {"x.dll", "%AppFolder%\\a|b", dest + "\"%AppFolder%\\a|b\" holds the character '|', which no Windows name may hold."},
        {"a?.dll", "%AppFolder%", file + "\"a?.dll\" holds the character '?', which no Windows name may hold."},
        {"*.dll", "%AppFolder%", file + "\"*.dll\" holds the character '*', which no Windows name may hold."},
        // Device names, in any case, with or without an extension.
        {"CON", "%AppFolder%", file + "\"CON\" has the step \"CON\", which Windows takes for a device."},
        {"prn.txt", "%AppFolder%", file + "\"prn.txt\" has the step \"prn.txt\", which Windows takes for a device."},
        {"x.dll", "%AppFolder%\\Aux", dest + "\"%AppFolder%\\Aux\" has the step \"Aux\", which Windows takes for a device."},
        {"nul .tar.gz", "%AppFolder%",
         file + "\"nul .tar.gz\" has the step \"nul .tar.gz\", which Windows takes for a device."},
        {"com1.dll", "%AppFolder%", file + "\"com1.dll\" has the step \"com1.dll\", which Windows takes for a device."},
        {"x.dll", "%AppFolder%\\LPT9", dest + "\"%AppFolder%\\LPT9\" has the step \"LPT9\", which Windows takes for a device."},
        {"x.dll", "\\\\server\\share\\AUX", dest + "\"\\\\server\\share\\AUX\" has the step \"AUX\", which Windows takes for a device."},
        // The superscript digits one to three (code page 1252) are port digits to Windows,
        // as 0 is; the console's own two names are devices too.
        {"COM\xB9", "%AppFolder%", file + "\"COM\xB9\" has the step \"COM\xB9\", which Windows takes for a device."},
        {"com\xB2.dll", "%AppFolder%", file + "\"com\xB2.dll\" has the step \"com\xB2.dll\", which Windows takes for a device."},
        {"Com\xB3.txt", "%AppFolder%", file + "\"Com\xB3.txt\" has the step \"Com\xB3.txt\", which Windows takes for a device."},
        {"LPT\xB9", "%AppFolder%", file + "\"LPT\xB9\" has the step \"LPT\xB9\", which Windows takes for a device."},
        {"lpt\xB2.log", "%AppFolder%", file + "\"lpt\xB2.log\" has the step \"lpt\xB2.log\", which Windows takes for a device."},
        {"LPT\xB3", "%AppFolder%", file + "\"LPT\xB3\" has the step \"LPT\xB3\", which Windows takes for a device."},
        {"COM0", "%AppFolder%", file + "\"COM0\" has the step \"COM0\", which Windows takes for a device."},
        {"lpt0.dll", "%AppFolder%", file + "\"lpt0.dll\" has the step \"lpt0.dll\", which Windows takes for a device."},
        {"CONIN$", "%AppFolder%", file + "\"CONIN$\" has the step \"CONIN$\", which Windows takes for a device."},
        {"conout$.txt", "%AppFolder%", file + "\"conout$.txt\" has the step \"conout$.txt\", which Windows takes for a device."},
        {"x.dll", "%AppFolder%\\COM\xB9", dest + "\"%AppFolder%\\COM\xB9\" has the step \"COM\xB9\", which Windows takes for a device."},
        {"x.dll", "C:\\LPT\xB3.d", dest + "\"C:\\LPT\xB3.d\" has the step \"LPT\xB3.d\", which Windows takes for a device."},
        {"x.dll", "%AppFolder%\\com0", dest + "\"%AppFolder%\\com0\" has the step \"com0\", which Windows takes for a device."},
        {"x.dll", "D:\\LPT0\\x", dest + "\"D:\\LPT0\\x\" has the step \"LPT0\", which Windows takes for a device."},
        {"x.dll", "%AppFolder%\\Conin$", dest + "\"%AppFolder%\\Conin$\" has the step \"Conin$\", which Windows takes for a device."},
        {"x.dll", "%AppFolder%\\CONOUT$.x", dest + "\"%AppFolder%\\CONOUT$.x\" has the step \"CONOUT$.x\", which Windows takes for a device."},
        // Lengths: a step over 255 characters cannot exist; a long installed path only warns.
        {longName, "%AppFolder%",
         file + "\"" + std::string(60, 'n') + "...\" has a step of 70004 characters, more than the 255 Windows keeps "
                "for a name."},
        {"x" + name255, "%AppFolder%",
         file + "\"" + std::string(60, 'x') + "...\" has a step of 256 characters, more than the 255 Windows keeps "
                "for a name."},
        {"x.dll", deepFolder,
         "Warning 7502: The installed path of F is 12070 characters long with its folder variables' usual values, "
         "more than the 259 that Windows programs without long-path support open: \"Data\\" + std::string(55, 'd') +
             "...\""},
        // The folder variable takes its usual value: 257 characters as written, 267 installed.
        {std::string(230, 'v'), "%CommonFilesFolder%\\Shared",
         "Warning 7502: The installed path of F is 267 characters long with its folder variables' usual values, "
         "more than the 259 that Windows programs without long-path support open: \"C:\\Program Files\\Common "
         "Files\\Shared\\" + std::string(23, 'v') + "...\""},
    };
    // As when a project is opened or made: the folder variables get their design-time values.
    Doc().m_SessionVarMgr.SetDesignTimeValues();
    // An external file is installed under its name into its destination as an archive file is.
    for (const bool external : {false, true}) {
        for (const Case& c : cases) {
            // The trace shows 40 characters of each text, as one of the names is 70004 characters
            // long and would bury the failure it belongs to.
            SCOPED_TRACE(std::string(external ? "external | " : "archive | ") + c.fileName.substr(0, 40) + " | " +
                         c.dest.substr(0, 40));
            CStepBuilder builder(&Doc());
            // The same cases go once through the archive files and once through the external
            // files, and both have to give the same lines.
            CObjectList<CSetupFileData>& list = external ? builder.m_ExternalFiles : builder.m_ArchiveFiles;
            auto* entry = File("F");
            entry->FileName = c.fileName;
            entry->Dest = c.dest;
            list.AddTail(entry);
            // A sound record follows the one under test. As m_lines is compared as a whole below,
            // this record must add nothing, whether the one before it was refused or not.
            auto* sound = File("G");
            sound->FileName = "g.txt";
            sound->Dest = "%AppFolder%";
            list.AddTail(sound);
            // Only an error changes the result. The cases that expect a warning, 7502 or 7503,
            // must still return 0, as must those that expect no line.
            EXPECT_EQ(builder.CheckTargetNames(), c.line.starts_with("Error") ? 2059 : 0);
            EXPECT_EQ(builder.m_lines, c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
        }
    }
}

// Every list whose names the setup records for Windows to create goes through the same rule:
// each row puts a name Windows cannot hold into one of them, in a project whose names are
// otherwise those of a new project, and finds it refused by name. The new project's own names
// pass.
TEST_F(ValidateTest, EveryNameTheSetupRecordsIsChecked) {
    // A row names the list it spoils, which also labels a failure, and holds the function that
    // does it to a prepared builder. The expected text leaves out "Error 2059: ", which the loop
    // puts in front, so a row cannot expect a warning. An empty line means that the builder must
    // pass without a word.
    struct Row {
        const char* list;
        std::function<void(CStepBuilder&)> put;
        std::string line;
        // Further lines, after LINE.
        std::vector<std::string> also = {};
    };
    // Builds a record whose names are all sound, lets the row change it, and only then adds it to
    // the list. Whatever is reported therefore comes from the row's change. The messages name the
    // record by its full path, /src/app.exe.
    auto fileWith = [](CObjectList<CSetupFileData>& list, std::function<void(CSetupFileData&)> change) {
        auto* file = File("/src/app.exe");
        file->FileName = "app.exe";
        file->Dest = "%AppFolder%";
        change(*file);
        list.AddTail(file);
    };
    // Adds a dependency module with one support file. The file is given by its source path, but
    // what is judged is its last part: "/dep/CON" is refused as "CON".
    auto module = [](CStepBuilder& b, const std::string& folder, const std::string& file) {
        auto* dependency = new CSetupDependency;
        dependency->Name = "Runtime";
        dependency->RuntimeTempFolder = folder;
        dependency->SupportFiles.AddTail(new CDependencyFile(file));
        b.m_ProjectData.DependencyModules.AddTail(dependency);
    };
    // Sets a variable over those copied from the new project, so a row can replace a value such as
    // %AppFolder% as well as add a name of its own.
    auto variable = [](CStepBuilder& b, const std::string& name, const std::string& value) {
        b.m_SessionVarMgr.SetVariable(name, value, CSessionVar::TypeCustom);
    };
    // The endings that many messages share. The first includes the quoted name, because in those
    // rows "CON" is the whole name; the second leaves it out, because the text in front of it
    // differs from row to row.
    const std::string device = "\"CON\" has the step \"CON\", which Windows takes for a device.";
    const std::string colon = "holds the character ':', which no Windows name may hold.";
    // Rows that hold two faults in one name still expect a single line: "%AppFolder%\a:b\NUL" has
    // a colon and a device name, and only the colon is reported. Several lines come only where
    // several names are at fault, as the rows with further lines show.
    const Row rows[] = {
        {"a new project's names", [](CStepBuilder&) {}, ""},
        {"archive file name",
         [&](CStepBuilder& b) { fileWith(b.m_ArchiveFiles, [](auto& f) { f.FileName = "CON"; }); },
         "Unsafe file name of /src/app.exe: " + device},
        {"archive file destination",
         [&](CStepBuilder& b) { fileWith(b.m_ArchiveFiles, [](auto& f) { f.Dest = "%AppFolder%\\a:b\\NUL"; }); },
         "Unsafe destination of /src/app.exe: \"%AppFolder%\\a:b\\NUL\" " + colon},
        {"external file name",
         [&](CStepBuilder& b) { fileWith(b.m_ExternalFiles, [](auto& f) { f.FileName = "CON"; }); },
         "Unsafe file name of /src/app.exe: " + device},
        {"external file destination",
         [&](CStepBuilder& b) { fileWith(b.m_ExternalFiles, [](auto& f) { f.Dest = "%AppFolder%\\a:b\\NUL"; }); },
         "Unsafe destination of /src/app.exe: \"%AppFolder%\\a:b\\NUL\" " + colon},
        {"shortcut name",
         [&](CStepBuilder& b) {
             fileWith(b.m_ExternalFiles, [](auto& f) {
                 f.SCDesk = 1;
                 f.SCDesc = "CON";
             });
         },
         "Unsafe shortcut name of /src/app.exe: " + device},
        {"custom shortcut folder",
         [&](CStepBuilder& b) {
             // The shortcut gets a sound name, "App", so that its folder is the only fault and the
             // one line expected is about the folder.
             fileWith(b.m_ArchiveFiles, [](auto& f) {
                 f.SCCust = 1;
                 f.SCDesc = "App";
                 f.CustSCPath = "%Desktop%\\a:b";
             });
         },
         "Unsafe shortcut folder of /src/app.exe: \"%Desktop%\\a:b\" " + colon},
        {"primer file", [](CStepBuilder& b) { b.m_PrimerFilePaths = {"/src/ok.txt", "/src/CON"}; },
         "Unsafe file name of primer file /src/CON: " + device},
        {"plug-in support file (a primer file)",
         [](CStepBuilder& b) { b.m_PrimerFilePaths = {"/plugins/x.lmd", "/plugins/ab:c.dll"}; },
         "Unsafe file name of primer file /plugins/ab:c.dll: \"ab:c.dll\" " + colon},
        {"dependency module folder", [&](CStepBuilder& b) { module(b, "%TempFolder%\\a:b", "/dep/ok.dll"); },
         "Unsafe folder of dependency module Runtime: \"%TempFolder%\\a:b\" " + colon},
        {"dependency module file", [&](CStepBuilder& b) { module(b, "%TempFolder%\\rt", "/dep/CON"); },
         "Unsafe file name of dependency module Runtime's file /dep/CON: " + device},
        {"setup log", [](CStepBuilder& b) { b.m_ProjectData.Filename = "%TempFolder%\\a:b.txt"; },
         "Unsafe setup log file: \"%TempFolder%\\a:b.txt\" " + colon},
        {"uninstall files folder", [](CStepBuilder& b) { b.m_UninstallData.UninstallFilesFolder = "%AppFolder%\\NUL"; },
         "Unsafe uninstall files folder: \"%AppFolder%\\NUL\" has the step \"NUL\", which Windows takes for a "
         "device."},
        {"uninstall configuration file", [](CStepBuilder& b) { b.m_UninstallData.CfgFile = "CON"; },
         "Unsafe uninstall configuration file name: " + device},
        {"uninstaller", [](CStepBuilder& b) { b.m_UninstallData.UninstallEXELocation = "%AppFolder%\\"; },
         "Unsafe uninstaller path: \"%AppFolder%\\\" ends with a folder separator and names no file."},
        {"uninstall shortcut",
         [](CStepBuilder& b) {
             // The switch is set here too, so that this row does not rest on what a new project
             // happens to choose.
             b.m_UninstallData.CreateAppFldSC = 1;
             b.m_UninstallData.AppFldSCDesc = "CON";
         },
         "Unsafe uninstall shortcut name: " + device},
        {"uninstall log", [](CStepBuilder& b) { b.m_UninstallData.LFFilename = "%TempFolder%\\a:b.txt"; },
         "Unsafe uninstall log file: \"%TempFolder%\\a:b.txt\" " + colon},
        // The values of the session variables that become folders and names on the target, as
        // the setup holds them: the author's variables put in, the Windows folders kept for the
        // target to fill.
        {"install folder, a sound value",
         [&](CStepBuilder& b) { variable(b, "%AppFolder%", "%ProgramFilesFolder%\\My App"); }, ""},
        {"install folder on a drive, shortcut folder with a subfolder",
         [&](CStepBuilder& b) {
             variable(b, "%AppFolder%", "D:\\Apps\\My App");
             variable(b, "%AppShortcutFolderName%", "My Company\\My App");
         },
         ""},
        {"install folder, a device name",
         [&](CStepBuilder& b) { variable(b, "%AppFolder%", "%ProgramFilesFolder%\\CON"); },
         "Unsafe value of session variable %AppFolder%: \"%ProgramFilesFolder%\\CON\" has the step \"CON\", which "
         "Windows takes for a device."},
        // A colon after a drive letter with no separator would name a folder relative to
        // wherever that drive stands.
        {"install folder, a reserved character", [&](CStepBuilder& b) { variable(b, "%AppFolder%", "a:b"); },
         "Unsafe value of session variable %AppFolder%: \"a:b\" " + colon},
        {"install folder, a trailing dot", [&](CStepBuilder& b) { variable(b, "%AppFolder%", "x."); },
         "Unsafe value of session variable %AppFolder%: \"x.\" has the step \"x.\" ending in a dot or a space, which "
         "Windows drops, so that it names another."},
        {"install folder, a device name as a later step",
         [&](CStepBuilder& b) { variable(b, "%AppFolder%", "x\\NUL"); },
         "Unsafe value of session variable %AppFolder%: \"x\\NUL\" has the step \"NUL\", which Windows takes for a "
         "device."},
        {"install folder, a parent step", [&](CStepBuilder& b) { variable(b, "%AppFolder%", "..\\evil"); },
         "Unsafe value of session variable %AppFolder%: \"..\\evil\" steps out of its folder with \"..\"."},
        {"shortcut folder name", [&](CStepBuilder& b) { variable(b, "%AppShortcutFolderName%", "CON"); },
         "Unsafe value of session variable %AppShortcutFolderName%: " + device},
        {"product name as a step of the install folder",
         [&](CStepBuilder& b) {
             // A new project's %AppFolder% ends in %ProductName%, so the product name becomes the
             // last step there and "CON" is refused as a device. The shortcut folder is given a
             // value without the product name, which leaves one variable to report. The log files
             // stay silent although they hold the product name: "CON Setup Log.txt" is not a
             // device name.
             variable(b, "%ProductName%", "CON");
             variable(b, "%AppShortcutFolderName%", "Tools");
         },
         "Unsafe value of session variable %AppFolder%: \"%ProgramFilesFolder%\\My Company\\CON\" has the step "
         "\"CON\", which Windows takes for a device."},
        // An author's variable is judged where it makes whole steps of a name; within a step,
        // that step is judged with the value put in.
        {"author's variable making the steps of a destination",
         [&](CStepBuilder& b) {
             // %Data% fills whole steps of the destination and is reported as a variable, with its
             // own %AppFolder% put in down to "My Product". %Tag% is only part of the step
             // "v%Tag%", so the step is judged as "va|b" and reported for the file. The variable's
             // line comes first.
             variable(b, "%Data%", "%AppFolder%\\a|b");
             variable(b, "%Tag%", "a|b");
             fileWith(b.m_ArchiveFiles, [](auto& f) { f.Dest = "%Data%\\x\\v%Tag%"; });
         },
         "Unsafe value of session variable %Data%: \"%ProgramFilesFolder%\\My Company\\My Product\\a|b\" holds the "
         "character '|', which no Windows name may hold.",
         {"Unsafe destination of /src/app.exe \"%Data%\\x\\v%Tag%\" with session variable %Tag% set to \"a|b\": "
          "\"va|b\" holds the character '|', which no Windows name may hold."}},
        // A value within a step may add steps, each a name the setup creates: a device or a ".."
        // among them is refused as in a name written out, naming the variable and its value.
        // Where a destination lies is said only at its start.
        {"variable within a destination's step, a device after a separator",
         [&](CStepBuilder& b) {
             // The step "x%V%" turns into "x\CON" once the value is in, which is two steps, and
             // the second is a device. Looking only at the step as written, or only for a device
             // at its start, would miss it.
             variable(b, "%V%", "\\CON");
             fileWith(b.m_ArchiveFiles, [](auto& f) { f.Dest = "%AppFolder%\\x%V%"; });
         },
         "Unsafe destination of /src/app.exe \"%AppFolder%\\x%V%\" with session variable %V% set to \"\\CON\": "
         "\"x\\CON\" has the step \"CON\", which Windows takes for a device."},
        {"variable within a destination's step, stepping out",
         [&](CStepBuilder& b) {
             // A ".." written out in a destination is allowed, as "%AppFolder%\..\..\Windows" is
             // in the test above. Here it comes out of a value in the middle of the destination,
             // and there it is refused.
             variable(b, "%V%", "\\..\\..\\..\\evil");
             fileWith(b.m_ExternalFiles, [](auto& f) { f.Dest = "%AppFolder%\\x%V%"; });
         },
         "Unsafe destination of /src/app.exe \"%AppFolder%\\x%V%\" with session variable %V% set to "
         "\"\\..\\..\\..\\evil\": \"x\\..\\..\\..\\evil\" steps out of its folder with \"..\"."},
        {"two variables within a step, one a device",
         [&](CStepBuilder& b) {
             // Both values go into one step, which becomes "ok\sub\nul.txt". The message names
             // both variables with their values, in the order they stand in the step, although
             // only the second brings the device.
             variable(b, "%A%", "ok");
             variable(b, "%B%", "\\sub\\nul.txt");
             fileWith(b.m_ArchiveFiles, [](auto& f) { f.Dest = "%AppFolder%\\%A%%B%\\y"; });
         },
         "Unsafe destination of /src/app.exe \"%AppFolder%\\%A%%B%\\y\" with session variable %A% set to \"ok\" and "
         "%B% set to \"\\sub\\nul.txt\": \"ok\\sub\\nul.txt\" has the step \"nul.txt\", which Windows takes for a "
         "device."},
        {"variable within a file name, stepping out",
         [&](CStepBuilder& b) {
             variable(b, "%V%", "..\\evil");
             fileWith(b.m_ArchiveFiles, [](auto& f) { f.FileName = "%V%.dll"; });
         },
         "Unsafe file name of /src/app.exe \"%V%.dll\" with session variable %V% set to \"..\\evil\": "
         "\"..\\evil.dll\" steps out of its folder with \"..\"."},
        {"variables within steps, sound: several steps, a drive at the start, a separator after one",
         [&](CStepBuilder& b) {
             // The destination becomes "D:\Apps\x", then "y\sub\dir", then "\sub\dirz". The drive
             // is accepted because it stands at the start. The last part begins with a separator
             // and so follows another one; that is not taken for an absolute path, as it would be
             // in a file name.
             variable(b, "%V%", "\\sub\\dir");
             variable(b, "%Drive%", "D:\\Apps\\");
             fileWith(b.m_ArchiveFiles, [](auto& f) { f.Dest = "%Drive%x\\y%V%\\%V%z"; });
         },
         ""},
        // A project may store an author's variable with the type of the built-in ones (0): the
        // setup still puts its value in, so it is judged as every other; a built-in the target
        // fills keeps its own value there, whatever the project holds.
        {"author's variable of type 0 as a destination",
         [&](CStepBuilder& b) {
             // The value is the whole destination, so it is reported as a variable's value and not
             // as a fault of the file. The next row puts the same value inside a step, and there
             // the file's destination is named.
             b.m_SessionVarMgr.SetVariable("%Evil%", "\\..\\..\\evil", CSessionVar::TypeDesignTime);
             fileWith(b.m_ArchiveFiles, [](auto& f) { f.Dest = "%Evil%"; });
         },
         "Unsafe value of session variable %Evil%: \"\\..\\..\\evil\" steps out of its folder with \"..\"."},
        {"author's variable of type 0 within a destination's step",
         [&](CStepBuilder& b) {
             b.m_SessionVarMgr.SetVariable("%Evil%", "\\..\\..\\evil", CSessionVar::TypeDesignTime);
             fileWith(b.m_ExternalFiles, [](auto& f) { f.Dest = "%AppFolder%\\x%Evil%"; });
         },
         "Unsafe destination of /src/app.exe \"%AppFolder%\\x%Evil%\" with session variable %Evil% set to "
         "\"\\..\\..\\evil\": \"x\\..\\..\\evil\" steps out of its folder with \"..\"."},
        {"built-in folder of type 0 in a destination",
         [&](CStepBuilder& b) {
             fileWith(b.m_ArchiveFiles, [](auto& f) { f.Dest = "%WindowsFolder%\\Fonts\\x%TempFolder%"; });
         },
         ""},
        // A variable the project does not list is set at install time, by a script or the
        // user: the build cannot know its value, and the step is judged as written.
        {"variable set only at install time",
         [&](CStepBuilder& b) { fileWith(b.m_ArchiveFiles, [](auto& f) { f.Dest = "%AppFolder%\\x%Picked%"; }); },
         ""},
        {"product name as the shortcut name",
         [&](CStepBuilder& b) {
             // One value gives three errors. As the whole shortcut name it is reported as a
             // variable, and inside the two log file names it is reported for each log.
             // %AppFolder% and %AppShortcutFolderName% get values without the product name, so
             // that they add no lines of their own.
             variable(b, "%ProductName%", "Tools\\..\\..\\x");
             variable(b, "%AppFolder%", "%ProgramFilesFolder%\\My App");
             variable(b, "%AppShortcutFolderName%", "Tools");
             fileWith(b.m_ArchiveFiles, [](auto& f) {
                 f.SCDesk = 1;
                 f.SCDesc = "%ProductName%";
             });
         },
         "Unsafe value of session variable %ProductName%: \"Tools\\..\\..\\x\" steps out of its folder with \"..\".",
         // The new project's logs hold the product name within a step.
         {"Unsafe setup log file \"%TempFolder%\\%ProductName% Setup Log.txt\" with session variable %ProductName% set "
          "to \"Tools\\..\\..\\x\": \"Tools\\..\\..\\x Setup Log.txt\" steps out of its folder with \"..\".",
          "Unsafe uninstall log file \"%TempFolder%\\%ProductName% Uninstall Log.txt\" with session variable %ProductName% "
          "set to \"Tools\\..\\..\\x\": \"Tools\\..\\..\\x Uninstall Log.txt\" steps out of its folder with "
          "\"..\"."}},
    };
    // The rows lean on the settings of a new project. These checks stop the test at once if that
    // project cannot be made or if its uninstaller path or install folder is no longer the one the
    // expected lines were written for, where otherwise many rows would fail with puzzling
    // differences.
    ASSERT_TRUE(Doc().OnNewDocument());
    const CProjectData& project = Doc().m_ProjectData;
    const CUninstallData& uninstall = Doc().m_UninstallData;
    ASSERT_EQ(uninstall.UninstallEXELocation, "%AppFolder%\\uninstall.exe") << "a new project's settings";
    ASSERT_EQ(Doc().m_SessionVarMgr.GetVariableValue("%AppFolder%"),
              "%ProgramFilesFolder%\\%CompanyName%\\%ProductName%")
        << "a new project's variables";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.list);
        CStepBuilder builder(&Doc());
        // The new project's settings are copied field by field into a new builder, so that no row
        // sees the changes of another. If CheckTargetNames comes to judge a further setting of
        // these two structures, it has to be copied here as well, or the rows would test the
        // builder's starting value and not the new project's.
        builder.m_ProjectData.Create = project.Create;
        builder.m_ProjectData.Filename = project.Filename;
        CUninstallData& copy = builder.m_UninstallData;
        copy.CreateUninstall = uninstall.CreateUninstall;
        copy.UninstallFilesFolder = uninstall.UninstallFilesFolder;
        copy.CfgFile = uninstall.CfgFile;
        copy.UninstallEXELocation = uninstall.UninstallEXELocation;
        copy.CreateAppFldSC = uninstall.CreateAppFldSC;
        copy.AppFldSCDesc = uninstall.AppFldSCDesc;
        copy.LFCreate = uninstall.LFCreate;
        copy.LFFilename = uninstall.LFFilename;
        // The type is copied along with name and value, because the rows about type 0 show that
        // the check must treat a built-in variable and an author's variable of the same type
        // differently.
        for (const auto& variable : Doc().m_SessionVarMgr.GetVariables())
            builder.m_SessionVarMgr.SetVariable(variable->m_strName, variable->m_strValue, variable->m_nType);
        // This has to follow the copying, or the new project's values would overwrite what the row
        // has just spoiled.
        r.put(builder);
        EXPECT_EQ(builder.CheckTargetNames(), r.line.empty() ? 0 : 2059);
        // The full list of expected lines is built and compared in one go, so a line too many, one
        // missing or two in the wrong order all fail the row.
        std::vector<std::string> lines;
        if (!r.line.empty())
            lines.push_back("Error 2059: " + r.line);
        for (const std::string& line : r.also)
            lines.push_back("Error 2059: " + line);
        EXPECT_EQ(builder.m_lines, lines);
    }
}

// A long list is read on several threads; the errors still come in list order, every record
// gets its own vitals, and a cancel stops the reporting where it is seen.
TEST_F(ValidateTest, LongListsReportInListOrder) {
    const std::string present = m_t.Write("present.txt", "123");
    // The gaps lie at both ends of the list, on either side of position 1024, and in between. As a
    // std::set is walked in ascending order, the expected errors built from it come out in list
    // order without sorting.
    const std::set<size_t> gone = {0, 1023, 1024, 2500, 2999};
    CObjectList<CSetupFileData> list;
    for (size_t i = 0; i < 3000; ++i)
        list.AddTail(File(gone.count(i) ? m_t / ("gone" + std::to_string(i) + ".txt") : present));
    EXPECT_EQ(m_builder->ValidateFiles(&list, 1), 2051);
    // Only lines that begin with "Error" are kept, so progress lines do not disturb the
    // comparison. Searching backwards from position 0 can match nowhere but at the start of the
    // line.
    std::vector<std::string> errors;
    for (const std::string& line : m_builder->m_lines)
        if (line.rfind("Error", 0) == 0)
            errors.push_back(line);
    std::vector<std::string> expected;
    for (size_t i : gone)
        expected.push_back("Error 2051: File missing: " + m_t / ("gone" + std::to_string(i) + ".txt"));
    EXPECT_EQ(errors, expected);
    // Each record is checked at its own position. A result stored with a neighbour would show up
    // at the edges of the gaps, where a missing file stands next to one of 3 bytes.
    for (size_t i = 0; i < list.GetCount(); ++i) {
        EXPECT_EQ(list[i]->Missing, gone.count(i) ? 1 : 0) << i;
        EXPECT_EQ(list[i]->Size, gone.count(i) ? 0u : 3u) << i;
    }

    CStepBuilder cancelled(&Doc());
    // The cancel is noticed after record 1024 has been reported and before 2500, so the last two
    // missing files are never mentioned.
    cancelled.m_cancelAfterPolls = 1500;
    // The result is 2051 and not the 1000 that a cancelled OrderFileList returns, because missing
    // files had already been reported when the cancel came. The cancel is still counted as an
    // error of its own.
    EXPECT_EQ(cancelled.ValidateFiles(&list, 1), 2051);
    EXPECT_EQ(cancelled.GetErrorCount(), 3 + 1); // gone 0, 1023 and 1024, then the cancel
}

TEST_F(ValidateTest, ExternalFileCRCs) {
    const std::string data = "external file contents";
    auto* readable = File(m_t.Write("ext.dat", data));
    auto* skipped = File(m_t / "not-read.dat");
    // The file behind this record does not exist, so any attempt to read it would make the step
    // fail. The 0 returned below shows that NoCRC keeps it from being opened, and the value set
    // beforehand shows that its CRC is left alone.
    skipped->NoCRC = 1;
    skipped->CRC = 0x12345678;
    m_builder->m_ExternalFiles.AddTail(readable);
    m_builder->m_ExternalFiles.AddTail(skipped);
    EXPECT_EQ(m_builder->CalculateExternalFileCRCs(), 0);
    // The expected value is worked out with zlib's crc32 over the same bytes, starting from 0, so
    // the stored CRC must be the plain one over the whole file.
    EXPECT_EQ(readable->CRC, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()))));
    EXPECT_EQ(skipped->CRC, 0x12345678u);
    // Each file that is read is logged by its path after the heading; the skipped one does not
    // appear.
    EXPECT_EQ(m_builder->m_lines, (std::vector<std::string>{"Calculating CRC values for external files...",
                                                            readable->FullName}));

    // A file that cannot be read is an error with its reason, never a CRC of 0.
    auto* unreadable = File(m_t / "vanished.dat");
    // A value that no step would leave by chance: finding 77 again after the failure shows that
    // the record was not overwritten.
    unreadable->CRC = 77;
    m_builder->m_ExternalFiles.AddTail(unreadable);
    EXPECT_EQ(m_builder->CalculateExternalFileCRCs(), 2052);
    EXPECT_EQ(unreadable->CRC, 77u);
    EXPECT_EQ(m_builder->m_lines.back(), "Error 2052: Could not read file to calculate its CRC: " +
                                             unreadable->FullName + " (No such file or directory)");
}

// SetUp names the configuration "Release". The first module belongs to "Debug" only, so its text,
// which is no Lua, must not be compiled; it stands first in the list, so a check of it would be
// the error reported. The module marked "All" counts for "Release" too.
TEST_F(ValidateTest, DependencyScriptsAreCheckedOnlyInTheirConfiguration) {
    auto* other = new CSetupDependency;
    other->Name = "Debug tools";
    other->BuildConfigs = {"Debug"};
    other->DetectScript = "this is not lua";
    auto* module = new CSetupDependency;
    module->Name = "Runtime";
    module->BuildConfigs = {"All"};
    module->DetectScript = "return true";
    module->InstallScript = "local x =\r\nend";
    m_builder->m_ProjectData.DependencyModules.AddTail(other);
    m_builder->m_ProjectData.DependencyModules.AddTail(module);
    EXPECT_EQ(m_builder->ValidateProject(), 3100);
    EXPECT_EQ(m_builder->GetErrorCount(), 1);
    EXPECT_EQ(m_builder->m_lines.back(),
              "Error 3100: Script Error: [Location = \"Dependency: Runtime\", Event \"Installation Script\", "
              "Line=2] Error Detail: [unexpected symbol near 'end'] in [end]");
}

} // namespace
