/*
 * Runs the preparation steps of a build one at a time and checks their return codes, the lines
 * they log and the lists they leave behind. The PrepareTest fixture supplies the open document
 * with its configurations, a temporary folder (m_t) and the run settings (m_run). A CStepBuilder
 * is then given a configuration, filled by hand or from a saved copy of the document, and asked to
 * run single steps. A result of 0 means the step went through, 1000 a cancel, and 1026 or 1027 a
 * constants file that is missing or unreadable. The last test chains the steps, since later ones
 * need paths whose constants are already expanded.
 */
#include "builder/config/BuildConfig.h"
#include "builder/tests/StepBuilder.h"
#include "common/QNEvent.h"
#include "model/document/tests/DocumentFixture.h"
#include "testsupport/Utf16Text.h"

#include <sys/stat.h>

namespace {

// Shared ground of the tests: a configuration is added to the document, the builder is made for
// it, and files are put into lists by hand. Tests that loop over cases make a local builder
// instead of using m_builder, because their configuration dies at the end of each pass.
class PrepareTest : public DocumentTest {
protected:
    // The reference points into the document's manager and must stay good when more configurations
    // are added, as several tests hold it across a second AddConfig.
    CBuildConfig& AddConfig(const std::string& name) { return *Doc().m_BuildConfigMgr.AddBuildConfig(name); }

    // The builder works on the caller's configuration itself, not on a copy: the constant steps
    // write into it, and the tests read the results back there. The configuration therefore has to
    // stay alive while the steps run.
    CStepBuilder& Builder(CBuildConfig* config) {
        // Replacing the member destroys the builder of an earlier call, so a reference from that
        // call must not be used any more.
        m_builder = std::make_unique<CStepBuilder>(&Doc());
        m_builder->UseConfiguration(config);
        return *m_builder;
    }

    // An entry with no configurations belongs to none of them and is dropped by the exclusion
    // step; "All" keeps it in every build. For "/src" and "app.exe" the Source is "/src/" and the
    // FullName "/src/app.exe". The callers pass the raw pointer on to a list's AddTail, and
    // nothing here deletes it.
    static CSetupFileData* File(const std::string& folder, const std::string& name,
                                std::vector<std::string> configs) {
        auto* file = new CSetupFileData;
        file->Source = folder + "/";
        file->FileName = name;
        file->FullName = folder + "/" + name;
        file->BuildConfigs = std::move(configs);
        return file;
    }

    // Project data starts with its default events; a test's own event comes last.
    static CQNEvent* LastEvent(const CStepBuilder& builder) {
        // Needs at least one event in the list, as count minus one is no valid index when it is
        // empty.
        return builder.m_ProjectData.Events[builder.m_ProjectData.Events.GetCount() - 1];
    }

    // Keeps the builder alive for the whole test, since Builder() hands out just a reference.
    std::unique_ptr<CStepBuilder> m_builder;
};

TEST_F(PrepareTest, ConstantsFileChangesOnlyConstantsTheConfigurationDefines) {
    CBuildConfig& config = AddConfig("Release");
    config.Vars.AddTail(new CBCVar("#VERSION#", "1.0"));
    config.Vars.AddTail(new CBCVar("#CERTPW#", "old"));
    // The signing password refers to #CERTPW#, and that is the one constant whose value the log
    // shows as ****. The other two, which this field does not mention, are logged in full.
    config.CodeSigning.CodeSignCertificatePasswordSHA256 = "env:#CERTPW#";
    const std::string path =
        m_t.Write("build.ini", "[Constants]\r\n#VERSION#=2.5\r\n#UNKNOWN#=x\r\n#CERTPW#=hunter2\r\n");
    m_run.unattendedBuild = true;
    m_run.constantsFile = path;

    CStepBuilder& builder = Builder(&config);
    EXPECT_EQ(builder.ReadUnattendedConstants(), 0);
    // #UNKNOWN# gets a "Constant set" line like the rest although the configuration has no such
    // constant, so this log line is no proof that a value was stored.
    EXPECT_EQ(builder.m_lines, (std::vector<std::string>{"Reading in unattended build constants file...",
                                                         "> Constant set: #VERSION# = 2.5",
                                                         "> Constant set: #UNKNOWN# = x",
                                                         "> Constant set: #CERTPW# = ****"}));
    // The file names three constants, but the count stays at the two defined above: values are
    // replaced in place and no new constant is added.
    ASSERT_EQ(config.Vars.GetCount(), 2u);
    EXPECT_EQ(config.FindConstant("#VERSION#")->Value, "2.5");
    // The secret reaches the configuration, only the log hides it.
    EXPECT_EQ(config.FindConstant("#CERTPW#")->Value, "hunter2");
    EXPECT_EQ(config.FindConstant("#UNKNOWN#"), nullptr);
}

// Four ways to end up with no constant changed; just the missing file is an error. A file without
// entries in its section logs a notice, while a run without a file or not marked unattended logs
// nothing at all.
TEST_F(PrepareTest, ConstantsFileEdgeCases) {
    struct Case {
        const char* why;
        bool unattended;
        const char* file;     // contents; null: the file is not written
        const char* given;    // the path the run was given, relative; empty: none
        int result;
        std::vector<std::string> lines;
    };
    // Where a file is written it holds #VERSION#=9, so a step that read the wrong section, or read
    // the file in an attended build, would show up as a value other than 1.0.
    const Case cases[] = {
        {"empty section sets nothing, and says so", true, "[Constants]\r\n[Other]\r\n#VERSION#=9\r\n", "c.ini", 0,
         {"Reading in unattended build constants file...",
          "> The file sets no constants: it has no entries in section \"Constants\""}},
        {"missing file", true, nullptr, "missing.ini", 1026,
         {"Reading in unattended build constants file...", "Error 1026: Could not find unattended build "
                                                            "constants file: "}},
        {"no constants file given", true, nullptr, "", 0, {}},
        {"not an unattended build", false, "[Constants]\r\n#VERSION#=9\r\n", "c.ini", 0, {}},
    };
    for (const Case& c : cases) {
        CBuildConfig config;
        config.Vars.AddTail(new CBCVar("#VERSION#", "1.0"));
        // The case without a file needs a truly empty string, so nothing may be joined to the
        // temporary folder for it.
        std::string path = *c.given ? m_t / c.given : std::string();
        if (c.file)
            m_t.Write(c.given, c.file);
        m_run.unattendedBuild = c.unattended;
        m_run.constantsFile = path;
        // Declared after the configuration, so it is destroyed first and does not outlive the
        // object it points to.
        CStepBuilder builder(&Doc());
        builder.UseConfiguration(&config);
        EXPECT_EQ(builder.ReadUnattendedConstants(), c.result) << c.why;
        std::vector<std::string> expected = c.lines;
        // The full path is known only at run time, so it is appended to the error text here. This
        // relies on a failing case listing at least one line.
        if (c.result)
            expected.back() += path;
        EXPECT_EQ(builder.m_lines, expected) << c.why;
        EXPECT_EQ(config.FindConstant("#VERSION#")->Value, "1.0") << c.why;
    }
}

// UTF-16 with its byte-order mark (either byte order), and lines ending with CR LF, LF or a lone
// CR, all set the same constant; what cannot be read is refused with its reason.
TEST_F(PrepareTest, ConstantsFileInEveryTextFormSetsItsConstants) {
    // Opening a FIFO for reading normally blocks until some process opens it for writing. Nobody
    // does so here, so a step that simply opened the path would hang the test instead of failing
    // it.
    const std::string fifo = m_t / "pipe.ini";
    // Stops at once if the pipe cannot be made, since a path that does not exist would be reported
    // as a missing file instead.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* why;
        std::string contents; // empty: the path is the FIFO
        int result;
        std::string lastLine; // after the path for an error
    };
    const std::string text = "[Constants]\r\n#VERSION#=2.5\r\n";
    // Offset 50 in the U+4E2D case: the text before it has 24 characters, 11 for the section line,
    // 2 for CR LF, 9 for the name, 1 for the equals sign and 1 for \xFF. At two bytes each that is
    // 48, plus 2 for the byte-order mark. The bytes 2D 4E are appended by hand in little-endian
    // order, after a \xFF that 8-bit text can still hold. The cut case adds a single byte, which
    // leaves half a UTF-16 unit at the end.
    const Case cases[] = {
        {"8-bit, CR LF", text, 0, "> Constant set: #VERSION# = 2.5"},
        {"LF only", "[Constants]\n#VERSION#=2.5\n", 0, "> Constant set: #VERSION# = 2.5"},
        {"CR only", "[Constants]\r#VERSION#=2.5\r", 0, "> Constant set: #VERSION# = 2.5"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + text, 0, "> Constant set: #VERSION# = 2.5"},
        {"UTF-16LE with its mark", Utf16WithMark(text, true), 0, "> Constant set: #VERSION# = 2.5"},
        {"UTF-16BE with its mark", Utf16WithMark(text, false), 0, "> Constant set: #VERSION# = 2.5"},
        {"UTF-16 CR only", Utf16WithMark("[Constants]\r#VERSION#=2.5", true), 0, "> Constant set: #VERSION# = 2.5"},
        {"UTF-16 with a character 8-bit text cannot hold", Utf16WithMark("[Constants]\r\n#VERSION#=\xFF", true) + "\x2D\x4E",
         1027, " (UTF-16 text holds character U+4E2D at byte offset 50, which 8-bit text cannot hold)"},
        {"UTF-16 cut in the middle of a character", Utf16WithMark(text, true) + "x", 1027,
         " (UTF-16 text ends in the middle of a character)"},
        {"a named pipe, refused without waiting for a writer", "", 1027, " (Not a regular file (a FIFO))"},
    };
    // Numbers the files, so each written case gets its own, c1.ini to c9.ini, and none reads what
    // an earlier one left. The FIFO case does not advance it.
    int n = 0;
    for (const Case& c : cases) {
        CBuildConfig config;
        config.Vars.AddTail(new CBCVar("#VERSION#", "1.0"));
        const std::string path = c.contents.empty() ? fifo : m_t.Write("c" + std::to_string(++n) + ".ini", c.contents);
        m_run.unattendedBuild = true;
        m_run.constantsFile = path;
        CStepBuilder builder(&Doc());
        builder.UseConfiguration(&config);
        EXPECT_EQ(builder.ReadUnattendedConstants(), c.result) << c.why;
        // Ends the test here if nothing was logged, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(builder.m_lines.empty()) << c.why;
        EXPECT_EQ(builder.m_lines.back(),
                  c.result ? "Error 1027: Could not read build constants file: " + path + c.lastLine : c.lastLine)
            << c.why;
        // A refused file changes nothing, even when its [Constants] header and the start of the
        // #VERSION# line were readable: the old 1.0 stays.
        EXPECT_EQ(config.FindConstant("#VERSION#")->Value, c.result ? "1.0" : "2.5") << c.why;
    }
}

// A value is set as the file has it, but the log shows its control characters escaped: an
// escape sequence or a bell in a constants file never acts on the terminal of the build.
TEST_F(PrepareTest, ConstantsLogShowsControlCharactersEscaped) {
    CBuildConfig& config = AddConfig("Release");
    config.Vars.AddTail(new CBCVar("#TITLE#", "x"));
    m_run.unattendedBuild = true;
    // A hex escape in C++ takes in as many hex digits as follow. \x07 ends here because T is not
    // one; a title starting with A to F or a digit would become part of the escape. The second
    // entry puts an escape character into the name, which has to be escaped in the log as well.
    m_run.constantsFile = m_t.Write("c.ini", "[Constants]\r\n#TITLE#=\x1B[2J\x07Title\x7F\r\n#K\x1B#=v\r\n");
    CStepBuilder& builder = Builder(&config);
    EXPECT_EQ(builder.ReadUnattendedConstants(), 0);
    EXPECT_EQ(builder.m_lines, (std::vector<std::string>{"Reading in unattended build constants file...",
                                                         "> Constant set: #TITLE# = \\x1B[2J\\x07Title\\x7F",
                                                         "> Constant set: #K\\x1B# = v"}));
    // Compares the raw bytes: the escaping is done for the log line and must not reach the stored
    // value.
    EXPECT_EQ(config.FindConstant("#TITLE#")->Value, "\x1B[2J\x07Title\x7F");
}

TEST_F(PrepareTest, PlatformLineFollowsTheConfiguration) {
    // 0 and 1 each have their own line; 2 stands for a value the step has no line for, and it must
    // then log none and still return 0.
    const std::pair<int, const char*> cases[] = {
        {0, "> Target platform: 32-bit (x86)"}, {1, "> Target platform: 64-bit (x64)"}, {2, nullptr}};
    for (const auto& [platform, line] : cases) {
        CBuildConfig config;
        config.Name = "Release";
        config.Platform = platform;
        CStepBuilder builder(&Doc());
        builder.UseConfiguration(&config);
        EXPECT_EQ(builder.LocateBuildConfiguration(), 0);
        // The next checks index into the log, so a shorter one must stop the test.
        ASSERT_GE(builder.m_lines.size(), 2u);
        EXPECT_EQ(builder.m_lines[1], "> Using build configuration: Release");
        EXPECT_EQ(builder.CountLinesStarting("> Target platform: "), line ? 1u : 0u) << platform;
        if (line) {
            EXPECT_EQ(builder.m_lines[2], line);
        }
    }
    // No UseConfiguration call: a build without a configuration is still accepted with 0, but it
    // says so and names no platform.
    CStepBuilder none(&Doc());
    EXPECT_EQ(none.LocateBuildConfiguration(), 0);
    EXPECT_TRUE(none.HasLine("> Build configuration not specified"));
    EXPECT_EQ(none.CountLinesStarting("> Target platform: "), 0u);
}

// Puts a constant into one field of each kind of list the step walks, so a list left out of the
// expansion shows up as its own failed check.
TEST_F(PrepareTest, ConstantsAreExpandedInTheConfigurationAndTheBuildCopy) {
    CBuildConfig& config = AddConfig("Release");
    config.Vars.AddTail(new CBCVar("#OUT#", "/srv/out"));
    config.Vars.AddTail(new CBCVar("#NAME#", "tool"));
    config.OutputFolder = "#OUT#/setups";
    config.Filename = "#NAME#_setup.exe";
    // Mixes a constant of the configuration with #CURRENTYEAR#, which is not among its Vars and
    // has to come from the builder.
    config.ResourceProductName = "#NAME# for #CURRENTYEAR#";
    CStepBuilder& builder = Builder(&config);
    // Constants stand in both the folder and the name, so FullName needs two replacements:
    // "#OUT#/src/#NAME#.exe" becomes "/srv/out/src/tool.exe".
    builder.m_ArchiveFiles.AddTail(File("#OUT#/src", "#NAME#.exe", {"All"}));
    builder.m_ProjectData.Events.AddTail(new CQNEvent("On Startup", "x = \"#NAME#\"", ""));
    builder.m_SessionVarMgr.SetVariable("%ProductName%", "#NAME# Suite", 10);
    auto* include = new CGlobalIncludeLuaFile;
    include->Filename = "#OUT#/inc.lua";
    builder.m_GlobalIncludes.GetFiles().AddTail(include);
    auto* package = new CVRKPackage;
    package->m_strID = "#NAME#-core";
    builder.m_Packages.AddTail(package);
    auto* language = new CVRKLanguageMap;
    language->m_strMsgFile = "#OUT#/English.xml";
    builder.m_Languages.AddTail(language);

    EXPECT_EQ(builder.LocateBuildConfiguration(), 0);
    // The configuration object itself now holds the expanded text; the "#OUT#/setups" it was given
    // is gone.
    EXPECT_EQ(config.OutputFolder, "/srv/out/setups");
    EXPECT_EQ(config.Filename, "tool_setup.exe");
    // A find result of 0 means the text starts with this prefix. The last two digits of the year
    // are left open, so the check holds through 2099.
    EXPECT_EQ(config.ResourceProductName.find("tool for 20"), 0u);
    EXPECT_EQ(builder.m_ArchiveFiles[0]->FullName, "/srv/out/src/tool.exe");
    EXPECT_EQ(LastEvent(builder)->m_strScript, "x = \"tool\"");
    EXPECT_EQ(builder.m_SessionVarMgr.GetVariableValue("%ProductName%"), "tool Suite");
    EXPECT_EQ(builder.m_GlobalIncludes.GetFiles()[0]->Filename, "/srv/out/inc.lua");
    EXPECT_EQ(builder.m_Packages[0]->m_strID, "tool-core");
    EXPECT_EQ(builder.m_Languages[0]->m_strMsgFile, "/srv/out/English.xml");
    EXPECT_EQ(builder.m_ConstantTable.GetVariableValue("#NAME#"), "tool");
    // #DATE# was not defined above, so the table holds built-in constants next to those of the
    // configuration. Its value changes from day to day, hence the check for non-empty.
    EXPECT_FALSE(builder.m_ConstantTable.GetVariableValue("#DATE#").empty());
}

TEST_F(PrepareTest, CancelDuringTheFilesLeavesLaterListsAndStillExpandsTheRest) {
    CBuildConfig& config = AddConfig("Release");
    config.Vars.AddTail(new CBCVar("#NAME#", "tool"));
    CStepBuilder& builder = Builder(&config);
    for (int i = 0; i < 3; ++i)
        builder.m_ArchiveFiles.AddTail(File("/src", "#NAME#" + std::to_string(i), {"All"}));
    builder.m_ProjectData.Events.AddTail(new CQNEvent("On Startup", "#NAME#", ""));
    auto* package = new CVRKPackage;
    package->m_strID = "#NAME#";
    builder.m_Packages.AddTail(package);
    builder.m_UninstallData.CPDesc = "#NAME# uninstaller";
    builder.m_SessionVarMgr.SetVariable("%ProductName%", "#NAME#", 10);
    // Lets two files through before the cancel is seen: the entries at index 0 and 1 are expanded,
    // and the one at index 2 keeps its "#NAME#2".
    builder.m_cancelAfterPolls = 2;

    EXPECT_EQ(builder.LocateBuildConfiguration(), 1000);
    EXPECT_EQ(builder.m_ArchiveFiles[1]->FileName, "tool1");
    EXPECT_EQ(builder.m_ArchiveFiles[2]->FileName, "#NAME#2");
    // The event script and the package are still untouched after the cancel, while the uninstaller
    // text and the session variable are expanded all the same. A cancelled build copy is therefore
    // half expanded.
    EXPECT_EQ(LastEvent(builder)->m_strScript, "#NAME#");
    EXPECT_EQ(builder.m_Packages[0]->m_strID, "#NAME#");
    EXPECT_EQ(builder.m_UninstallData.CPDesc, "tool uninstaller");
    EXPECT_EQ(builder.m_SessionVarMgr.GetVariableValue("%ProductName%"), "tool");
    // Once by the expansion, once more by the poll that follows it.
    EXPECT_EQ(builder.CountLinesStarting("Error 1000: Build cancelled by user"), 2u);
    // One cancel counts as two errors, so the error count says nothing about how many things went
    // wrong.
    EXPECT_EQ(builder.GetErrorCount(), 2);
}

TEST_F(PrepareTest, ItemsOutsideTheConfigurationAreExcluded) {
    AddConfig("Debug");
    CBuildConfig& release = AddConfig("Release");
    CStepBuilder& builder = Builder(&release);
    // The four archive entries cover the rule: another configuration's name and an empty list are
    // excluded, while "All" and the current name are kept.
    builder.m_ArchiveFiles.AddTail(File("/src", "debug.pdb", {"Debug"}));
    builder.m_ArchiveFiles.AddTail(File("/src", "app.exe", {"All"}));
    builder.m_ArchiveFiles.AddTail(File("/src", "none.txt", {}));
    builder.m_ArchiveFiles.AddTail(File("/src", "release.txt", {"Release"}));
    builder.m_ExternalFiles.AddTail(File("/ext", "tools.zip", {"Debug"}));
    EXPECT_EQ(builder.ExcludeFilesNotInConfiguration(), 0);
    // The total covers both lists, two archive files and one external file. Excluded files are
    // logged in list order, the archive list first.
    EXPECT_EQ(builder.m_lines,
              (std::vector<std::string>{"Excluding files not in the current build configuration...",
                                        "> Archive File Excluded: /src/debug.pdb",
                                        "> Archive File Excluded: /src/none.txt",
                                        "> External File Excluded: /ext/tools.zip", "> 3 files excluded from the build"}));
    ASSERT_EQ(builder.m_ArchiveFiles.GetCount(), 2u);
    EXPECT_EQ(builder.m_ArchiveFiles[0]->FileName, "app.exe");
    EXPECT_EQ(builder.m_ArchiveFiles[1]->FileName, "release.txt");
    EXPECT_TRUE(builder.m_ExternalFiles.IsEmpty());

    auto* module = new CSetupDependency;
    module->Name = "Old runtime";
    module->BuildConfigs = {"Debug"};
    builder.m_ProjectData.DependencyModules.AddTail(module);
    auto* kept = new CSetupDependency;
    kept->BuildConfigs = {"All"};
    builder.m_ProjectData.DependencyModules.AddTail(kept);
    auto* include = new CGlobalIncludeLuaFile;
    include->Filename = "debug.lua";
    include->BuildConfigs = {"Debug"};
    builder.m_GlobalIncludes.GetFiles().AddTail(include);
    EXPECT_EQ(builder.ExcludeDependencyModules(), 0);
    EXPECT_EQ(builder.ExcludeGlobalScriptFiles(), 0);
    EXPECT_TRUE(builder.HasLine("> Dependency Module Excluded: Old runtime"));
    EXPECT_TRUE(builder.HasLine("> Script File Excluded: debug.lua"));
    ASSERT_EQ(builder.m_ProjectData.DependencyModules.GetCount(), 1u);
    // Compares the pointer, so the surviving module has to be the same object and not a copy of
    // it.
    EXPECT_EQ(builder.m_ProjectData.DependencyModules[0], kept);
    EXPECT_TRUE(builder.m_GlobalIncludes.GetFiles().IsEmpty());
}

TEST_F(PrepareTest, ConfigurationTakingNoFileEmptiesBothLists) {
    CBuildConfig& config = AddConfig("Empty");
    AddConfig("Full");
    CStepBuilder& builder = Builder(&config);
    // The excluded files stand next to each other on purpose useful to the check: a walk that
    // stepped past the entry following each removal would drop f0 and f2 but leave f1 and f3.
    for (int i = 0; i < 4; ++i)
        builder.m_ArchiveFiles.AddTail(File("/a", "f" + std::to_string(i), {"Full"}));
    builder.m_ExternalFiles.AddTail(File("/b", "x", {"Full"}));
    EXPECT_EQ(builder.ExcludeFilesNotInConfiguration(), 0);
    EXPECT_EQ(builder.CountLinesStarting("> Archive File Excluded: "), 4u);
    EXPECT_EQ(builder.CountLinesStarting("> External File Excluded: "), 1u);
    // Four archive files and one external file, counted together.
    EXPECT_EQ(builder.m_lines.back(), "> 5 files excluded from the build");
    EXPECT_TRUE(builder.m_ArchiveFiles.IsEmpty());
    EXPECT_TRUE(builder.m_ExternalFiles.IsEmpty());
}

TEST_F(PrepareTest, CancelWhileExcludingKeepsTheFilesNotReached) {
    CBuildConfig& config = AddConfig("Release");
    CStepBuilder& builder = Builder(&config);
    // Gives f0 and f2 to "Other" and f1 and f3 to "All", so excluded and kept files alternate.
    for (int i = 0; i < 4; ++i)
        builder.m_ArchiveFiles.AddTail(File("/a", "f" + std::to_string(i), {i % 2 ? "All" : "Other"}));
    builder.m_ExternalFiles.AddTail(File("/b", "x", {"Other"}));
    // Two files are handled before the cancel: f0 is removed and f1 is kept. f2 would be excluded
    // as well but is not reached, so it stays in the list.
    builder.m_cancelAfterPolls = 2;
    EXPECT_EQ(builder.ExcludeFilesNotInConfiguration(), 1000);
    ASSERT_EQ(builder.m_ArchiveFiles.GetCount(), 3u);
    EXPECT_EQ(builder.m_ArchiveFiles[0]->FileName, "f1");
    EXPECT_EQ(builder.m_ArchiveFiles[1]->FileName, "f2");
    EXPECT_EQ(builder.m_ArchiveFiles[2]->FileName, "f3");
    // The external list comes after the archive list and is not touched once the build is
    // cancelled.
    EXPECT_EQ(builder.m_ExternalFiles.GetCount(), 1u);
    // The total is logged after a cancel too, and counts just what was removed up to then.
    EXPECT_EQ(builder.m_lines.back(), "> 1 files excluded from the build");
}

} // namespace

namespace {

// The preparation steps in the driver's order over a real build copy of a document.
TEST_F(PrepareTest, PreparedBuildCopyOfAProject) {
    const std::string source = m_t.MakeFolder("src");
    m_t.Write("src/readme.txt", "read me");
    m_t.Write("src/docs/guide.md", "guide");
    m_t.Write("src/debug.pdb", "symbols");
    CDesignDoc& doc = Doc();
    CBuildConfig& config = AddConfig("Release");
    AddConfig("Debug");
    // The paths below hold #SRC# and lead to real files only once LocateBuildConfiguration has put
    // the temporary folder in its place.
    config.Vars.AddTail(new CBCVar("#SRC#", source));
    config.OutputFolder = m_t / "out";
    auto* debug = File("#SRC#", "debug.pdb", {"Debug"});
    // The lowest order of the three, so the file would come first in the result if it were not
    // excluded.
    debug->InstallOrder = 1;
    doc.m_ArchiveFiles.AddTail(debug);
    auto* ref = CSetupFileData::NewFolderReference();
    ref->Source = "#SRC#";
    ref->FullName = "#SRC#";
    // Two patterns separated by a bar. Under src they match readme.txt and, in the subfolder,
    // docs/guide.md, but not debug.pdb.
    ref->FileName = "*.txt|*.md";
    ref->Dest = "%AppFolder%";
    ref->InstallOrder = 5;
    ref->BuildConfigs = {"All"};
    doc.m_ArchiveFiles.AddTail(ref);
    auto* first = File("#SRC#", "readme.txt", {"Release"});
    first->InstallOrder = 2;
    doc.m_ArchiveFiles.AddTail(first);
    auto* english = new CVRKLanguageMap;
    english->m_strName = "English";
    doc.m_Languages.AddTail(english);
    COSConditionManager::SetAllOS(doc.m_ProjectData.Requirements.OSCond);

    std::vector<uint8_t> copy;
    // Has to come after the last change to the document: the builder loads these bytes, and an
    // entry added later would not be in them.
    CSetupBuilderBase::SaveDocumentCopy(copy, doc);
    CStepBuilder& builder = Builder(&config);
    builder.LoadDocumentCopy(copy);
    // The elements of a braced list are evaluated from left to right, which fixes the order of the
    // steps. They have all run before the first result is checked, so a failing step does not stop
    // those after it.
    for (int rc : {builder.ReadUnattendedConstants(), builder.LocateBuildConfiguration(),
                   builder.ExcludeFilesNotInConfiguration(), builder.ExcludeDependencyModules(),
                   builder.ValidateProject(), builder.ValidateFiles(&builder.m_ArchiveFiles, 1),
                   builder.ValidateFiles(&builder.m_ExternalFiles, 0), builder.OrderFileList(&builder.m_ArchiveFiles),
                   builder.OrderFileList(&builder.m_ExternalFiles), builder.ExpandFolderReferences(),
                   builder.CalculateExternalFileCRCs(), builder.ExcludeGlobalScriptFiles()})
        EXPECT_EQ(rc, 0);

    std::vector<std::string> files;
    // Cuts the source folder and its slash off each path, leaving a text such as "docs/guide.md 5"
    // that does not depend on where the temporary folder lies.
    for (const auto& entry : builder.m_ArchiveFiles)
        files.push_back(entry->FullName.substr(source.size() + 1) + " " + std::to_string(entry->InstallOrder));
    // The listed readme comes first by its order; the reference's copy of it is skipped.
    EXPECT_EQ(files, (std::vector<std::string>{"readme.txt 2", "docs/guide.md 5"}));
    EXPECT_EQ(builder.GetWarningCount(), 1);
    EXPECT_TRUE(builder.HasLine("> Archive File Excluded: " + source + "/debug.pdb"));
    // The subfolder in which the reference found the file is added to its destination, with a
    // backslash as on the target system.
    EXPECT_EQ(builder.m_ArchiveFiles[1]->Dest, "%AppFolder%\\docs");
    // The open project is never changed by the build.
    EXPECT_EQ(doc.m_ArchiveFiles.GetCount(), 3u);
    // Entry 1 is the folder reference. Its constant is still unexpanded here, although the build
    // copy has had it replaced and the reference turned into files.
    EXPECT_EQ(doc.m_ArchiveFiles[1]->Source, "#SRC#");
}

} // namespace
