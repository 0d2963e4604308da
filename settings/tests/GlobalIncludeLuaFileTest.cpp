/*
 * Pins down what an entry for a globally included Lua script holds when new, how it is stored as
 * archive bytes and as XML, and how its path is resolved. The manager tests build a list from the
 * default entry and added ones, pass it through an archive and ask where an include is read from.
 * Store serves as the common yardstick: entries count as equal when their archive bytes match.
 */
#include "settings/GlobalIncludeLuaFile.h"

#include "common/DirectoryManager.h"
#include "common/QNXMLDocument.h"
#include "model/base/SessionVariableManager.h"
#include "testsupport/RecordDocument.h"
#include "testsupport/TestRoots.h"
#include "testsupport/WorkingFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Turns an entry into its archive bytes, so one comparison covers all the archived fields. The
// parameter is not const because Serialize also loads, depending on the archive's direction.
std::vector<uint8_t> Store(CGlobalIncludeLuaFile& file) {
    std::vector<uint8_t> buffer;
    CArchive ar(buffer, CArchive::store);
    file.Serialize(ar);
    return buffer;
}

} // namespace

TEST(GlobalIncludeLuaFile, NewEntryBelongsToEveryConfiguration) {
    const CGlobalIncludeLuaFile file;
    EXPECT_EQ(file.Required, 0);
    EXPECT_EQ(file.Filename, "");
    EXPECT_EQ(file.Script, "");
    EXPECT_EQ(file.BuildConfigs, CBuildConfigNameList{"All"});
}

TEST(GlobalIncludeLuaFile, DefaultIncludeIsTheProgramsGlobalFunctionsScriptWhateverTheWorkingFolderHolds) {
    CTempFolder temp;
    WorkingFolder cwd(temp.Path());
    CGlobalIncludeLuaFileManager manager;
    manager.AddDefaultIncludes();
    ASSERT_EQ(manager.GetFiles().GetCount(), 1u);
    const CGlobalIncludeLuaFile* entry = manager.GetFiles()[0];
    EXPECT_EQ(entry->Filename, "#VRKDIR#\\Includes\\Scripts\\_VRK70_Global_Functions.lua");
    EXPECT_EQ(entry->Required, 1);
    EXPECT_EQ(entry->BuildConfigs, CBuildConfigNameList{"All"});

    // A file of that name in the folder the program was started from never stands in for it.
    std::ofstream(temp / "_VRK70_Global_Functions.lua") << "-- local copy\n";
    // The unnamed stream above closes at the end of its statement, so the file is on disk by now.
    // Emptying the list first means that the count of 1 below comes from the second
    // AddDefaultIncludes alone.
    manager.DeleteAll();
    manager.AddDefaultIncludes();
    ASSERT_EQ(manager.GetFiles().GetCount(), 1u);
    EXPECT_EQ(manager.GetFiles()[0]->Filename, "#VRKDIR#\\Includes\\Scripts\\_VRK70_Global_Functions.lua");
}

TEST(GlobalIncludeLuaFile, ArchiveFormOfOneRecord) {
    CGlobalIncludeLuaFile file;
    file.Required = 1;
    file.Filename = "a.lua";
    file.BuildConfigs = {"Debug", "Release"};
    // Numbers go low byte first and a text is one length byte followed by its characters, so
    // "a.lua" takes 6 bytes and the empty Script a single 0. The record is 31 bytes long: 4 + 4 +
    // 6 + 1 + 2 + 6 + 8.
    const std::vector<uint8_t> expected = {
        1, 0, 0, 0,                                 // version
        1, 0, 0, 0,                                 // required
        5, 'a', '.', 'l', 'u', 'a',                 // path
        0,                                          // script text
        2, 0,                                       // configuration count
        5, 'D', 'e', 'b', 'u', 'g', 7, 'R', 'e', 'l', 'e', 'a', 's', 'e'};
    EXPECT_EQ(Store(file), expected);

    std::vector<uint8_t> otherVersion = expected;
    // Changes the version from 1 to 7 and nothing else. The same fields must still load, so the
    // version number does not stop the reading.
    otherVersion[0] = 7;
    CArchive in(otherVersion, CArchive::load);
    CGlobalIncludeLuaFile back;
    back.Serialize(in);
    EXPECT_EQ(back.Required, 1);
    EXPECT_EQ(back.Filename, "a.lua");
    EXPECT_EQ(back.BuildConfigs, file.BuildConfigs) << "the stored list replaces \"All\"";
}

TEST(GlobalIncludeLuaFile, ListArchiveReplacesTheEntries) {
    CGlobalIncludeLuaFileManager source;
    source.AddDefaultIncludes();
    auto* second = source.GetFiles().AddTail(new CGlobalIncludeLuaFile);
    second->Filename = "%Scripts%\\extra.lua";
    second->Script = "x = 1";
    // An empty list differs from the "All" of a new entry, so the loader has to drop that default
    // when it reads a count of 0.
    second->BuildConfigs.clear();
    std::vector<uint8_t> buffer;
    CArchive out(buffer, CArchive::store);
    source.Serialize(out);

    CGlobalIncludeLuaFileManager target;
    // This entry must be gone after loading: a loader that appended would give 3 entries where 2
    // are expected.
    target.GetFiles().AddTail(new CGlobalIncludeLuaFile)->Filename = "old.lua";
    CArchive in(buffer, CArchive::load);
    target.Serialize(in);
    EXPECT_EQ(in.Remaining(), 0u);
    ASSERT_EQ(target.GetFiles().GetCount(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(Store(*target.GetFiles()[i]), Store(*source.GetFiles()[i])) << i;
}

TEST(GlobalIncludeLuaFile, ScriptsFolderHasNoFinalSeparator) {
    CTestRoots roots;
    std::string program = GetProgramFolder(0);
    ASSERT_EQ(program.back(), '/') << "the program folder is kept with a final separator";
    // The ASSERT above has to come first, otherwise a real character of the folder name could be
    // cut off.
    program.pop_back();

    CGlobalIncludeLuaFileManager manager;
    EXPECT_EQ(manager.GetScriptsFolder(), program + "/Includes/Scripts");
    // A repeated call must give the same text, and so must the one after the folder is created:
    // its existence plays no part.
    EXPECT_EQ(manager.GetScriptsFolder(), program + "/Includes/Scripts");
    std::filesystem::create_directories(program + "/Includes/Scripts");
    EXPECT_EQ(manager.GetScriptsFolder(), program + "/Includes/Scripts");
}

TEST(GlobalIncludeLuaFile, IncludesAreReadFromTheirFullPathOrTheScriptsFolderNeverTheWorkingFolder) {
    CTestRoots roots;
    CTempFolder temp;
    WorkingFolder cwd(temp.Path());
    CGlobalIncludeLuaFileManager manager;
    const std::string scripts = manager.GetScriptsFolder();
    // Expected paths use forward slashes throughout. A name that starts with either separator is
    // kept as a full path, while sub\shared.lua becomes the scripts folder plus /sub/shared.lua.
    const struct {
        std::string name, path, why;
    } cases[] = {
        {"/home/u/own.lua", "/home/u/own.lua", "a full path stands as it is"},
        {"\\home\\u\\own.lua", "/home/u/own.lua", "with either separator"},
        {"shared.lua", scripts + "/shared.lua", "a bare name is the program's"},
        {"sub\\shared.lua", scripts + "/sub/shared.lua", "and so is a relative path"},
        {scripts + "\\x.lua", scripts + "/x.lua", "the program folder expanded before a \\ part"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager.GetIncludePath(c.name), c.path) << c.why;
}

TEST(GlobalIncludeLuaFileXML, DefaultEntryIsWrittenInItsOrderAndReadBack) {
    CTempFolder temp;
    WorkingFolder cwd(temp.Path());
    CGlobalIncludeLuaFileManager manager;
    manager.AddDefaultIncludes();
    CQNXMLDocument doc = RecordDoc();
    EXPECT_EQ(manager.GetFiles()[0]->WriteXML(doc), 1);
    EXPECT_EQ(doc.GetDoc(), "<Rec>\r\n<GlobalIncludeScriptFile>\r\n"
                            "<Filename>#VRKDIR#\\Includes\\Scripts\\_VRK70_Global_Functions.lua</Filename>\r\n"
                            "<QNReq>1</QNReq>\r\n<BuildConfigs>\r\n<Cfg>All</Cfg>\r\n</BuildConfigs>\r\n"
                            "</GlobalIncludeScriptFile>\r\n</Rec>");
    CQNXMLDocument back(doc.GetDoc());
    back.FindElement("Rec");
    CGlobalIncludeLuaFile read;
    // Without this the default "All" would let the test pass even if no Cfg element were read.
    read.BuildConfigs.clear();
    ASSERT_EQ(read.ReadXML(back), 1);
    EXPECT_EQ(Store(read), Store(*manager.GetFiles()[0]));
}

TEST(GlobalIncludeLuaFileXML, ReadingRecords) {
    struct Row {
        const char* why;
        std::string inner;
        int result;
        std::string filename;
        int32_t required;
        CBuildConfigNameList configs;
    };
    // Filename and Required start as "kept" and 7, so a missing element can be told from one that
    // was read. A record without BuildConfigs empties the list, whereas a missing record leaves
    // "All" in place. The flag text yes reads as 0, and the order of Cfg elements is kept, B
    // before A.
    const Row rows[] = {
        {"no record", "<Other/>", 0, "kept", 7, {"All"}},
        {"no configurations: in none", "<GlobalIncludeScriptFile><Filename>a.lua</Filename>"
         "</GlobalIncludeScriptFile>", 1, "a.lua", 7, {}},
        {"flag that is no number", "<GlobalIncludeScriptFile><QNReq>yes</QNReq>"
         "<BuildConfigs><Cfg>B</Cfg><Cfg>A</Cfg></BuildConfigs></GlobalIncludeScriptFile>",
         1, "kept", 0, {"B", "A"}},
        {"children in any order", "<GlobalIncludeScriptFile><BuildConfigs><Cfg>All</Cfg>"
         "</BuildConfigs><QNReq>1</QNReq><Filename>%Src%\\b.lua</Filename></GlobalIncludeScriptFile>",
         1, "%Src%\\b.lua", 1, {"All"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CQNXMLDocument doc = RecordDoc(row.inner);
        CGlobalIncludeLuaFile file;
        file.Filename = "kept";
        file.Required = 7;
        EXPECT_EQ(file.ReadXML(doc), row.result);
        EXPECT_EQ(file.Filename, row.filename);
        EXPECT_EQ(file.Required, row.required);
        EXPECT_EQ(file.BuildConfigs, row.configs);
    }

    // A clipboard text whose root is the record itself.
    CQNXMLDocument clip("<GlobalIncludeScriptFile><Filename>c.lua</Filename>"
                        "<BuildConfigs><Cfg>Debug</Cfg></BuildConfigs></GlobalIncludeScriptFile>");
    // Without a name, FindElement goes to the root, so the cursor is on the record itself and not
    // on its parent. ReadXML must accept both positions.
    clip.FindElement();
    CGlobalIncludeLuaFile pasted;
    EXPECT_EQ(pasted.ReadXML(clip), 1);
    EXPECT_EQ(pasted.Filename, "c.lua");
    EXPECT_EQ(pasted.BuildConfigs, CBuildConfigNameList{"Debug"});
}

TEST(GlobalIncludeLuaFile, PathIsExpandedThroughTheSessionVariables) {
    CSessionVariableManager variables;
    // %Scripts% refers to %Base%, which is set one line later, so the inner name cannot be
    // resolved before that: %Scripts%/a.lua becomes %Base%/lua/a.lua and then /src/lua/a.lua.
    variables.SetVariable("%Scripts%", "%Base%/lua", 0);
    variables.SetVariable("%Base%", "/src", 0);
    CGlobalIncludeLuaFile file;
    file.Filename = "%Scripts%/a.lua";
    file.Script = "kept";
    file.ExpandSessionVariables(variables);
    EXPECT_EQ(file.Filename, "/src/lua/a.lua");
    EXPECT_EQ(file.Script, "kept");
}
