/*
 * Runs the build-time expansion of folder references over small file lists and a real temporary
 * folder, then checks the entries left in the list, their order and the lines logged. Each test
 * fills a list with references and plain entries, hands it to the expander through the fixture,
 * and reads the same list back, since expansion changes it in place. One step builder serves a
 * whole test, so warnings and log lines add up over several expansions. The later tests cover
 * entries that are skipped, fonts, libraries to register, and a cancel halfway.
 */
#include "builder/FolderReferenceExpander.h"
#include "builder/tests/StepBuilder.h"
#include "common/tests/PEFixtures.h"
#include "model/document/tests/DocumentFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

class FolderReferenceTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The folder a reference points at: three files on top, one in a subfolder.
        m_source = m_t.MakeFolder("src");
        // The content of each file is its own relative path, so sizes are known beforehand:
        // "sub/d.txt" has 9 bytes, the Size a later test expects.
        for (const char* name : {"a.txt", "b.md", "c.bin", "sub/d.txt"})
            m_t.Write(std::string("src/") + name, name);
        m_builder = std::make_unique<CStepBuilder>(&Doc());
    }

    // Builds a reference to the source folder that by default takes the files matching any of the
    // masks, which '|' separates, and goes into subfolders. Destination, order, configurations and
    // notes get distinct values so that a new entry shows whether they were carried over. Tests
    // that need another folder change Source alone: the walk must follow Source, not FullName.
    CSetupFileData* Reference(const std::string& masks, uint8_t matchMode = 0, uint8_t recurse = 1) {
        auto* ref = CSetupFileData::NewFolderReference();
        ref->Source = m_source;
        ref->FullName = m_source;
        ref->FileName = masks;
        ref->MatchMode = matchMode;
        ref->Recurse = recurse;
        ref->Dest = "%AppFolder%\\Docs";
        ref->RTSource = "%SourceDrive%";
        ref->InstallOrder = 7;
        ref->BuildConfigs = {"Release"};
        ref->Notes = "from the reference";
        return ref;
    }

    static CSetupFileData* Plain(const std::string& fullName) {
        auto* file = new CSetupFileData;
        file->FullName = fullName;
        file->FileName = std::filesystem::path(fullName).filename().string();
        return file;
    }

    // Shortens paths below the source folder to the part after it and its slash, so
    // <source>/sub/d.txt reads "sub/d.txt". Paths elsewhere stay whole, which lets one comparison
    // show both kinds in list order.
    std::vector<std::string> Names(const CObjectList<CSetupFileData>& list) const {
        std::vector<std::string> names;
        for (const auto& entry : list) {
            std::string name = entry->FullName;
            if (name.compare(0, m_source.size(), m_source) == 0)
                name = name.substr(m_source.size() + 1);
            names.push_back(name);
        }
        return names;
    }

    // Makes a new expander for every call, so two expansions in a test share only the step builder
    // and whatever list is passed again.
    int Expand(CObjectList<CSetupFileData>& list) { return CBuildTimeFolderRefExpander().Expand(&list, m_builder.get()); }

    std::string m_source;
    std::unique_ptr<CStepBuilder> m_builder;
};

TEST_F(FolderReferenceTest, ReferenceMidListExpandsInPlaceInWalkOrder) {
    CObjectList<CSetupFileData> list;
    list.AddTail(Plain("/elsewhere/first.exe"));
    list.AddTail(Reference("*.txt|*.md"));
    list.AddTail(Plain("/elsewhere/last.exe"));
    EXPECT_EQ(Expand(list), 0);
    // Subfolders come before the folder's own files; a file two masks match is taken once.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"/elsewhere/first.exe", "sub/d.txt", "a.txt", "b.md",
                                                     "/elsewhere/last.exe"}));
    EXPECT_TRUE(m_builder->HasLine("> Expanding folder reference: " + m_source + "/*.txt|*.md"));
    EXPECT_TRUE(m_builder->HasLine(">> File added: " + m_source + "/sub/d.txt"));
    EXPECT_EQ(m_builder->GetWarningCount(), 0);
}

TEST_F(FolderReferenceTest, MatchModeAndRecursionChooseTheFiles) {
    struct Case {
        const char* masks;
        uint8_t matchMode;
        uint8_t recurse;
        std::vector<std::string> names;
    };
    // Mode 1 turns the masks round: a file is taken when none of them matches, so "*.txt|*.md"
    // leaves c.bin alone. "*.BIN" in that mode drops c.bin, which shows that masks ignore letter
    // case. With recursion off, sub/d.txt is missing even where its name matches.
    const Case cases[] = {
        {"*.txt|*.md", 1, 1, {"c.bin"}},
        {"*.BIN", 1, 1, {"sub/d.txt", "a.txt", "b.md"}},
        {"*.txt", 0, 0, {"a.txt"}},
        {"*.*", 0, 0, {"a.txt", "b.md", "c.bin"}},
    };
    for (const Case& c : cases) {
        CObjectList<CSetupFileData> list;
        list.AddTail(Reference(c.masks, c.matchMode, c.recurse));
        EXPECT_EQ(Expand(list), 0) << c.masks;
        EXPECT_EQ(Names(list), c.names) << c.masks << " mode " << int(c.matchMode);
    }
}

TEST_F(FolderReferenceTest, NewEntriesTakeTheReferenceSettingsAndKeepSubfolders) {
    CObjectList<CSetupFileData> list;
    list.AddTail(Reference("*.txt"));
    EXPECT_EQ(Expand(list), 0);
    ASSERT_EQ(list.GetCount(), 2u);
    // The first entry is the one from the subfolder, because subfolders are walked before the
    // folder's own files.
    const CSetupFileData& inSub = *list[0];
    EXPECT_EQ(inSub.FldRef, 0);
    EXPECT_EQ(inSub.FileName, "d.txt");
    EXPECT_EQ(inSub.Source, m_source + "/sub/");
    EXPECT_EQ(inSub.Ext, "txt");
    // The subfolder is added to both the destination and the run-time source with a backslash, as
    // Windows paths, while Source above keeps the host's slash. The entry from the top folder,
    // checked last, gets no suffix.
    EXPECT_EQ(inSub.Dest, "%AppFolder%\\Docs\\sub");
    EXPECT_EQ(inSub.RTSource, "%SourceDrive%\\sub");
    EXPECT_EQ(inSub.InstallOrder, 7);
    EXPECT_EQ(inSub.BuildConfigs, std::vector<std::string>{"Release"});
    EXPECT_EQ(inSub.Notes, "from the reference");
    EXPECT_EQ(inSub.Size, 9u);
    EXPECT_NE(inSub.TmModify, 0u);
    EXPECT_EQ(list[1]->Dest, "%AppFolder%\\Docs");
}

TEST_F(FolderReferenceTest, FileAlreadyListedIsSkippedWithAWarning) {
    CObjectList<CSetupFileData> list;
    // The same file in other letter case, and a second reference over the same folder.
    list.AddTail(Plain(m_source + "/A.TXT"));
    list.AddTail(Reference("*.txt", 0, 0));
    list.AddTail(Reference("a.*", 0, 0));
    EXPECT_EQ(Expand(list), 0);
    // The plain entry stays with its own spelling. Both references find a.txt, and each is refused
    // because the comparison with listed paths ignores letter case.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A.TXT"}));
    EXPECT_EQ(m_builder->GetWarningCount(), 2);
    EXPECT_EQ(m_builder->CountLinesStarting("Warning 7500: File Skipped - Folder reference source file already "
                                            "exists in file list: \"" + m_source + "/a.txt\""),
              2u);

    CObjectList<CSetupFileData> twice;
    twice.AddTail(Reference("*.md", 0, 0));
    twice.AddTail(Reference("*.md|*.txt", 0, 0));
    EXPECT_EQ(Expand(twice), 0);
    // The second reference matches b.md again and warns, yet still adds a.txt: a duplicate skips
    // one file, not the rest of the reference. The count below is 3 because the two warnings of
    // the first list are still in the builder.
    EXPECT_EQ(Names(twice), (std::vector<std::string>{"b.md", "a.txt"}));
    EXPECT_EQ(m_builder->GetWarningCount(), 3);
}

TEST_F(FolderReferenceTest, WhatIsNoRegularFileIsSkippedWithAWarning) {
    const std::string fifo = m_source + "/sub/pipe.txt";
    // The name matches the mask, so only the kind of file can keep the pipe out. The link below
    // matches too, but its target does not exist.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string dangling = m_source + "/gone.txt";
    ASSERT_EQ(symlink((m_source + "/nowhere").c_str(), dangling.c_str()), 0);
    CObjectList<CSetupFileData> list;
    list.AddTail(Reference("*.txt"));
    EXPECT_EQ(Expand(list), 0);
    // Sorted because this test is about which files remain, not their order.
    std::vector<std::string> names = Names(list);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "sub/d.txt"}));
    for (const std::string& skipped : {fifo, dangling})
        EXPECT_TRUE(m_builder->HasLine("Warning 7501: File Skipped - Folder reference source is not a regular file: \"" +
                                       skipped + "\""))
            << skipped;
    EXPECT_EQ(m_builder->GetWarningCount(), 2);
}

TEST_F(FolderReferenceTest, FontsGetTheirFaceNamesAndTheFontsFolder) {
    const std::string fonts = m_t.MakeFolder("fonts");
    // The host must have these two fonts installed; copy_file throws if one is missing.
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSerif.ttf"})
        std::filesystem::copy_file(dejavu + name, fonts + "/" + name);
    m_t.Write("fonts/Broken.ttf", "not a font");
    CObjectList<CSetupFileData> list;
    auto* ref = Reference("*.ttf");
    ref->Source = fonts;
    ref->RegTTF = 1;
    list.AddTail(ref);
    EXPECT_EQ(Expand(list), 0);
    ASSERT_EQ(list.GetCount(), 3u);
    // Broken.ttf was written last and still comes first, so the entries follow the names. No face
    // name can be read from it, so its registration flag is cleared and it keeps the reference's
    // destination instead of going to the fonts folder.
    EXPECT_EQ(list[0]->FileName, "Broken.ttf");
    EXPECT_EQ(list[0]->RegTTF, 0);
    EXPECT_EQ(list[0]->Dest, "%AppFolder%\\Docs");
    EXPECT_EQ(list[1]->TTFName, "DejaVu Sans (TrueType)");
    EXPECT_EQ(list[1]->RegTTF, 1);
    EXPECT_EQ(list[1]->Dest, "%FontsFolder%");
    EXPECT_EQ(list[2]->TTFName, "DejaVu Serif (TrueType)");
}

TEST_F(FolderReferenceTest, RegistrationFlagsFollowTheFiles) {
    const PEFixtures& pe = PEFixtures::Shared("i686");
    ASSERT_TRUE(pe.error.empty()) << pe.error;
    const std::string folder = m_t.MakeFolder("libs");
    for (const char* name : {"liba.dll", "libc.dll"})
        std::filesystem::copy_file(pe.Path(name), folder + "/" + name);
    m_t.Write("libs/text.ocx", "not a library");
    m_t.Write("libs/types.tlb", "type library");
    m_t.Write("libs/notes.txt", "notes");
    CObjectList<CSetupFileData> list;
    auto* ref = Reference("*.*");
    ref->Source = folder;
    ref->RegOCX = 1;
    ref->RegTLB = 1;
    list.AddTail(ref);
    EXPECT_EQ(Expand(list), 0);
    // Each pair is the library flag, then the type library flag. text.ocx has a fitting extension
    // but no library inside and gets neither; types.tlb holds plain text and is still flagged, so
    // its content is not checked.
    std::map<std::string, std::pair<int, int>> flags;
    for (const auto& entry : list)
        flags[entry->FileName] = {entry->RegOCX, entry->RegTLB};
    // Only a library that exports DllRegisterServer registers itself; nothing is loaded.
    EXPECT_EQ(flags, (std::map<std::string, std::pair<int, int>>{{"liba.dll", {1, 0}},
                                                                  {"libc.dll", {0, 0}},
                                                                  {"notes.txt", {0, 0}},
                                                                  {"text.ocx", {0, 0}},
                                                                  {"types.tlb", {0, 1}}}));
}

TEST_F(FolderReferenceTest, MissingFolderRemovesTheReferenceAndCancelStopsAtOnce) {
    CObjectList<CSetupFileData> list;
    auto* ref = Reference("*.*");
    ref->Source = m_t / "no-such-folder";
    list.AddTail(ref);
    list.AddTail(Plain("/x/kept.exe"));
    // A missing folder is no failure of the expansion: the result is 0, the reference goes and its
    // neighbour stays.
    EXPECT_EQ(Expand(list), 0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"/x/kept.exe"}));

    CObjectList<CSetupFileData> cancelled;
    cancelled.AddTail(Reference("*.txt|*.md"));
    cancelled.AddTail(Reference("*.bin"));
    m_builder->m_cancelAfterPolls = 1;
    // The cancelled reference is itself gone from the list, with d.txt in its place, while the one
    // after it is still a reference.
    EXPECT_EQ(Expand(cancelled), 1000);
    EXPECT_EQ(m_builder->CountLinesStarting("Error 1000: "), 1u);
    // The first file was added before the cancel; the second reference was never reached.
    ASSERT_EQ(cancelled.GetCount(), 2u);
    EXPECT_EQ(cancelled[0]->FileName, "d.txt");
    EXPECT_EQ(cancelled[1]->FldRef, 1);

    EXPECT_EQ(CBuildTimeFolderRefExpander().Expand(nullptr, m_builder.get()), 1010);
}

} // namespace
