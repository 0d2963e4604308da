/*
 * Tests the life of a project document: saving and opening its XML file, the binary archive form,
 * undo and redo, Save As, autosave and the state other modules read from it. FillProject puts
 * content in the sections, Store turns the document into bytes and LoadInto reads such bytes back,
 * so two states can be compared as byte vectors. File tests work in the fixture's folder m_t, and
 * questions or errors are read back from m_prompt. Failing saves are checked for the old file's
 * bytes and mode, the message and the modified flag.
 */
#include "DocumentFixture.h"

#include "common/DirectoryManager.h"
#include "common/QNEvent.h"
#include "model/document/VRKDocSerializeData.h"
#include "model/document/VRKXMLDocumentSerializer.h"
#include "platform/Archive.h"
#include "testsupport/FileFault.h"
#include "testsupport/FileSizeLimit.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <ctime>
#include <vector>

// Gives the fixture's screen class its runtime class record, with schema 1 marked as versionable.
// The archive stores screens under this class name, which
// ArchiveFormStoresLoadsAndStoresTheSameBytes counts in the bytes.
VRK_IMPLEMENT_SERIAL(CDocTestScreen, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

// Fills every section the document holds with a little of everything.
void FillProject(CDesignDoc& doc) {
    // Starting from empty lets a test call this again in a loop and still get the same counts,
    // such as two archive files and one external file.
    doc.DeleteContents();
    // The first pair spells out its type and the braces after it take that type. The order matters
    // to callers: readme.txt gets index 0 in the archive list and app.exe index 1.
    for (auto [list, name] : {std::pair{&doc.m_ArchiveFiles, "readme.txt"}, {&doc.m_ArchiveFiles, "app.exe"},
                              {&doc.m_ExternalFiles, "data.bin"}}) {
        auto* file = new CSetupFileData;
        file->FileName = name;
        file->FullName = std::string("C:\\Source\\") + name;
        file->Dest = "%AppFolder%";
        list->AddTail(file);
    }
    // Welcome gets index 0 and License index 1 of the screens before installing; tests pick them
    // by these positions. Each screen gets one event, so event lists are stored as well.
    for (auto [list, name] : {std::pair{&doc.m_BeforeInstallingScreens, "Welcome"},
                              {&doc.m_BeforeInstallingScreens, "License"},
                              {&doc.m_AfterInstallingScreens, "Finished"}}) {
        auto* screen = new CDocTestScreen;
        screen->SetName(name);
        screen->GetEvents().AddTail(new CQNEvent("On Next", "Screen.Next();", ""));
        list->AddTail(screen);
    }
    auto* progress = new CDocTestScreen;
    progress->SetName("Copying");
    doc.m_DuringInstallingScreens.GetScreens().AddTail(progress);
    for (const char* id : {"Core", "Extras"}) {
        auto* package = new CVRKPackage;
        package->m_strID = id;
        doc.m_Packages.AddTail(package);
    }
    auto* goodbye = new CDocTestScreen;
    goodbye->SetName("Goodbye");
    doc.m_UninstallData.AfterScreens.AddTail(goodbye);
    doc.m_UninstallData.EnsureDefaultEvents();
    doc.m_ProjectData.ProjFileDesc = "Every section";
    doc.m_ProjectData.ActionDetailLevel = 2;
    doc.m_ProjectData.ProjFileCreatedVer = "9.0.0.0";
    doc.m_ProjectData.ProjFileSavedVer = "9.0.0.0";
    doc.m_SessionVarMgr.LoadDefaults();
    // \xE9 is one byte, the letter é in ISO-8859-1, the encoding named at the head of the saved
    // XML. The ampersand in the company name has to be escaped there.
    doc.m_SessionVarMgr.SetVariable("%ProductName%", "Caf\xE9 Tools", 10);
    doc.m_SessionVarMgr.SetVariable("%CompanyName%", "Example & Sons", 10);
    doc.m_BuildConfigMgr.AddBuildConfig("Default");
    doc.m_BuildConfigMgr.AddBuildConfig("Release");
    auto* english = new CVRKLanguageMap;
    english->m_strName = "English";
    english->m_nPrimary = 9;
    english->m_nDefault = 1;
    doc.m_Languages.AddTail(english);
    auto* include = new CGlobalIncludeLuaFile;
    include->Filename = "%ScriptFolder%\\common.lua";
    doc.m_GlobalIncludes.GetFiles().AddTail(include);
}

// Returns the archive form of the whole document. Equal bytes mean that everything the archive
// holds is equal, order included, so tests use the result as a snapshot.
std::vector<uint8_t> Store(CDesignDoc& doc) {
    std::vector<uint8_t> bytes;
    CArchive ar(bytes, CArchive::store);
    doc.Serialize(ar);
    return bytes;
}

// The bytes come by value, so the archive works on a copy and the caller's vector stays good for a
// later comparison. The document is emptied first so that old items cannot make up the expected
// counts.
void LoadInto(CDesignDoc& doc, std::vector<uint8_t> bytes) {
    doc.DeleteContents();
    CArchive ar(bytes, CArchive::load);
    doc.Serialize(ar);
}

// After a hit the search goes on one byte further, not after the whole match, so overlapping
// matches count too: "aa" is found twice in "aaa".
size_t CountOccurrences(const std::vector<uint8_t>& bytes, const std::string& text) {
    size_t count = 0;
    for (auto it = bytes.begin(); (it = std::search(it, bytes.end(), text.begin(), text.end())) != bytes.end(); ++it)
        ++count;
    return count;
}

} // namespace

TEST_F(DocumentTest, FullProjectFileLoadsAndSavesBackByteIdentical) {
    const std::string fixture = std::string(VRK_TEST_DATA_DIR) + "/full-project.vrk";
    // On failure the first message of the prompt is printed as the reason; the list may be empty,
    // hence the test before the index.
    ASSERT_TRUE(Doc().OnOpenDocument(fixture)) << (m_prompt.Messages().empty() ? "" : m_prompt.Messages()[0].text);
    EXPECT_EQ(Doc().m_ArchiveFiles.GetCount(), 2u);
    EXPECT_EQ(Doc().m_ExternalFiles.GetCount(), 1u);
    EXPECT_EQ(Doc().m_BeforeInstallingScreens.GetCount(), 2u);
    EXPECT_EQ(Doc().m_AfterInstallingScreens.GetCount(), 1u);
    EXPECT_EQ(Doc().m_DuringInstallingScreens.GetScreens().GetCount(), 1u);
    EXPECT_EQ(Doc().m_Packages.GetCount(), 2u);
    EXPECT_EQ(Doc().m_ProjectData.ProjFileDesc, "Every section");
    EXPECT_EQ(Doc().m_UninstallData.AfterScreens.GetCount(), 1u);
    EXPECT_EQ(Doc().m_BuildConfigMgr.GetConfigs().GetCount(), 2u);
    EXPECT_EQ(Doc().m_Languages.GetCount(), 1u);
    EXPECT_EQ(Doc().m_GlobalIncludes.GetFiles().GetCount(), 1u);
    EXPECT_EQ(Doc().m_SessionVarMgr.GetVariableValue("%ProductName%"), "Caf\xE9 Tools");

    // Saving goes to a copy, so the shared fixture file stays unchanged and can serve as the
    // expected bytes.
    const std::string copy = m_t / "copy.vrk";
    ASSERT_TRUE(Doc().OnSaveDocument(copy));
    EXPECT_EQ(ReadFileText(copy), ReadFileText(fixture));
}

TEST_F(DocumentTest, SavedProjectOpensIntoAFreshDocumentWithTheSameContent) {
    FillProject(Doc());
    const std::string path = m_t / "projects/first.vrk";
    m_t.MakeFolder("projects");
    ASSERT_TRUE(Doc().DoSave(path));
    EXPECT_EQ(Doc().GetPathName(), path);
    // An open gives the built-in variables their design-time values, which the archive holds,
    // and every screen and package a message table per project language.
    Doc().m_SessionVarMgr.SetDesignTimeValues();
    Doc().ValidateLanguages();
    Doc().SyncLanguages();
    // Taken after DoSave, because a save writes the program version into ProjFileSavedVer; an
    // earlier snapshot could differ from the opened project in that field.
    const std::vector<uint8_t> before = Store(Doc());

    ASSERT_TRUE(Doc().OnOpenDocument(path));
    EXPECT_EQ(Store(Doc()), before);
    EXPECT_EQ(Doc().m_BeforeInstallingScreens[1]->GetName(), "License");
    const std::string text = ReadFileText(path);
    // rfind with position 0 looks at the start of the text alone, so this is a prefix test.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<DocumentData>", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("<ProductID>{AFB904C4-C255-4540-B97E-A75A34F1FFB0}</ProductID>"), std::string::npos);
    // An empty field is still written, as a self-closing tag.
    EXPECT_NE(text.find("<ProductType/>"), std::string::npos);
}

TEST_F(DocumentTest, ArchiveFormStoresLoadsAndStoresTheSameBytes) {
    FillProject(Doc());
    const std::vector<uint8_t> first = Store(Doc());
    // The header is 16 bytes: major version 9 and minor version 0 as four-byte little-endian
    // numbers, then the length 7 and the seven letters of the product name.
    const std::vector<uint8_t> header = {9, 0, 0, 0, 0, 0, 0, 0, 7, 'V', 'a', 'r', 'k', 'o', 'n', 'a'};
    ASSERT_GE(first.size(), header.size());
    EXPECT_TRUE(std::equal(header.begin(), header.end(), first.begin()));

    LoadInto(Doc(), first);
    EXPECT_EQ(Doc().m_ArchiveFiles.GetCount(), 2u);
    EXPECT_EQ(Doc().m_ArchiveFiles[1]->FileName, "app.exe");
    // Storing the loaded document again shows that nothing was lost or reordered on the way, which
    // the counts alone would not.
    EXPECT_EQ(Store(Doc()), first);
    // Two screens of one class in one list: the class record appears once, the second
    // screen refers to it.
    EXPECT_EQ(CountOccurrences(first, "CDocTestScreen"), 1u);
    // Three file entries stand in two lists, yet there is one class record: the lists are written
    // through the same archive, which remembers the class across them.
    EXPECT_EQ(CountOccurrences(first, "CSetupFileData"), 1u);
}

TEST_F(DocumentTest, EmptyProjectArchiveHoldsZeroCountsAndLoadsBackEmpty) {
    Doc().DeleteContents();
    const std::vector<uint8_t> bytes = Store(Doc());
    // After the header, the first three lists are empty counts.
    const std::vector<uint8_t> counts = {0, 0, 0, 0, 0, 0};
    ASSERT_GE(bytes.size(), 16u + counts.size());
    EXPECT_TRUE(std::equal(counts.begin(), counts.end(), bytes.begin() + 16));
    LoadInto(Doc(), bytes);
    EXPECT_TRUE(Doc().m_ArchiveFiles.IsEmpty());
    EXPECT_TRUE(Doc().m_BeforeInstallingScreens.IsEmpty());
    EXPECT_TRUE(Doc().m_Packages.IsEmpty());
    EXPECT_EQ(Store(Doc()), bytes);
}

TEST_F(DocumentTest, ArchiveOfAnotherVersionIsRefusedWithItsMessage) {
    struct Case {
        uint32_t major, minor;
        const char* text;
    };
    for (const Case& c : {Case{8, 0, "This is not a valid Varkona 9 project file.\nUse the Project Converter to update "
                                     "your project."},
                          Case{9, 1, "Unrecognized project file version."}}) {
        FillProject(Doc());
        std::vector<uint8_t> bytes = Store(Doc());
        // The version numbers are little-endian and below 256, so changing the lowest byte of
        // each, at offsets 0 and 4, is enough.
        bytes[0] = uint8_t(c.major);
        bytes[4] = uint8_t(c.minor);
        LoadInto(Doc(), bytes);
        EXPECT_TRUE(SawMessage(c.text, "Error")) << c.major << "." << c.minor;
        // LoadInto emptied the document beforehand, so these lists stay empty only if the refused
        // load stops before reading any items.
        EXPECT_TRUE(Doc().m_ArchiveFiles.IsEmpty());
        EXPECT_TRUE(Doc().m_Languages.IsEmpty());
    }
}

TEST_F(DocumentTest, BrokenArchiveRaisesTheArchiveException) {
    FillProject(Doc());
    std::vector<uint8_t> bytes = Store(Doc());
    // Half the bytes still include the whole header, so the version check passes and the data runs
    // out later, among the items.
    bytes.resize(bytes.size() / 2);
    EXPECT_THROW(LoadInto(Doc(), bytes), CArchiveException);
}

TEST_F(DocumentTest, BuildCopyKeepsTheProjectAsItWasAtTheHandOff) {
    FillProject(Doc());
    // The stream is taken before the two changes below. The copy must therefore still show one
    // language and two configurations, whatever the open document holds by then.
    std::vector<uint8_t> stream = Store(Doc());
    Doc().m_Languages.RemoveAll();
    Doc().m_BuildConfigMgr.AddBuildConfig("Later");

    // The build's copy reads items after the header into lists of its own.
    CArchive ar(stream, CArchive::load);
    // The header has to be read off first, with the types it was stored with; otherwise the first
    // list would start reading in the middle of it.
    uint32_t major, minor;
    std::string product;
    ar >> major >> minor >> product;
    CObjectList<CSetupFileData> archiveFiles, externalFiles;
    CObjectList<CVRKScreenBase> before, after;
    CDuringInstallingScreenData during;
    CObjectList<CVRKPackage> packages;
    CSessionVariableManager vars;
    CBuildConfigManager configs;
    CUninstallData uninstall;
    CProjectData projectData;
    CGlobalIncludeLuaFileManager includes;
    CObjectList<CVRKLanguageMap> languages;
    // The archive has no section marks to search for, so the items must be read in exactly the
    // order the document stores them, with the during screens between before and after. One call
    // swapped or left out would make the next read the wrong bytes. A section added to the
    // document's Serialize needs its counterpart here.
    archiveFiles.Serialize(ar);
    externalFiles.Serialize(ar);
    before.Serialize(ar);
    during.Serialize(ar);
    after.Serialize(ar);
    packages.Serialize(ar);
    vars.Serialize(ar);
    configs.Serialize(ar);
    uninstall.Serialize(ar);
    projectData.Serialize(ar);
    includes.Serialize(ar);
    languages.Serialize(ar);
    // Nothing left over shows that this list of sections is complete and that each one consumed
    // just its own bytes.
    EXPECT_EQ(ar.Remaining(), 0u);
    EXPECT_EQ(configs.GetConfigs().GetCount(), 2u);
    ASSERT_EQ(packages.GetCount(), 2u);
    EXPECT_EQ(packages[1]->m_strID, "Extras");
    EXPECT_EQ(during.GetScreens().GetCount(), 1u);
    EXPECT_EQ(projectData.ProjFileDesc, "Every section");
    ASSERT_EQ(uninstall.AfterScreens.GetCount(), 1u);
    EXPECT_EQ(uninstall.AfterScreens[0]->GetName(), "Goodbye");
    ASSERT_EQ(languages.GetCount(), 1u);
    EXPECT_EQ(languages[0]->m_strName, "English");
}

TEST_F(DocumentTest, UndoWalksBackExactlyTheConfiguredLevelsAndRedoWalksForward) {
    ASSERT_TRUE(Doc().OnNewDocument());
    EXPECT_FALSE(Doc().CanUndo());
    const size_t baseline = Doc().m_ArchiveFiles.GetCount();
    // The undo state is saved after each edit, not before it. The state of the new document is the
    // one under the first edit, so there are thirty steps to go back, more than are kept.
    for (int i = 0; i < 30; ++i) {
        auto* file = new CSetupFileData;
        file->FileName = "file" + std::to_string(i);
        Doc().m_ArchiveFiles.AddTail(file);
        Doc().SaveUndoState();
    }
    int undone = 0;
    while (Doc().CanUndo()) {
        Doc().Undo();
        ++undone;
    }
    EXPECT_EQ(undone, CDesignDoc::kUndoLevels);
    EXPECT_EQ(Doc().m_ArchiveFiles.GetCount(), baseline + 30 - CDesignDoc::kUndoLevels);
    // Nothing is left to undo, so this call must change nothing. From the two counts, 30 edits
    // less the kept levels leave 5.
    Doc().Undo();
    EXPECT_EQ(Doc().m_ArchiveFiles.GetCount(), baseline + 5);

    Doc().Redo();
    Doc().Redo();
    EXPECT_EQ(Doc().m_ArchiveFiles.GetCount(), baseline + 7);
    // Two redos bring back file5 and file6. With file0 at index baseline, file6 is at baseline +
    // 6, the last of baseline + 7 entries.
    EXPECT_EQ(Doc().m_ArchiveFiles.GetAt(baseline + 6)->FileName, "file6");

    // A new edit after an undo drops what could have been redone.
    Doc().m_ArchiveFiles.RemoveAt(0);
    Doc().SaveUndoState();
    EXPECT_FALSE(Doc().CanRedo());
    Doc().Redo();
    EXPECT_EQ(Doc().m_ArchiveFiles.GetCount(), baseline + 6);
}

TEST_F(DocumentTest, UndoRestoresTheFileListsInTheirOrder) {
    ASSERT_TRUE(Doc().OnNewDocument());
    FillProject(Doc());
    // Records the filled project as a state of its own; without it the Undo below would go back to
    // the new document instead.
    Doc().SaveUndoState();
    const std::vector<uint8_t> filled = Store(Doc());
    auto* extra = new CSetupFileData;
    extra->FileName = "extra.dll";
    // Inserted at the front, so the entries behind it move. Comparing the stored bytes after Undo
    // checks their order, not just how many there are.
    Doc().m_ArchiveFiles.InsertAt(0, extra);
    Doc().SaveUndoState();
    Doc().Undo();
    EXPECT_EQ(Store(Doc()), filled);
    Doc().Redo();
    EXPECT_EQ(Doc().m_ArchiveFiles[0]->FileName, "extra.dll");
}

TEST_F(DocumentTest, OpenAfterLoadOffersNoUndo) {
    FillProject(Doc());
    const std::string path = m_t / "p.vrk";
    ASSERT_TRUE(Doc().WriteProjectFileCopy(path));
    ASSERT_TRUE(Doc().OnOpenDocument(path));
    // The open starts a new history, so Undo cannot lead back to the project that was open before.
    // What the open itself fills in, such as message tables, does not count as a change by the
    // user.
    EXPECT_FALSE(Doc().CanUndo());
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(DocumentTest, UnreadableProjectLeavesNothingToSaveOverIt) {
    struct Case {
        const char* why;
        std::string contents;
        std::string message;
    };
    // The third row holds the id a save writes, but in lower case, which shows that the comparison
    // is case-sensitive.
    const std::vector<Case> cases = {
        {"not XML", "<DocumentData><ProductID>", "Invalid XML file.\r\n" + (m_t / "bad.vrk") + ": "},
        {"no ProductID", "<?xml version=\"1.0\"?>\r\n<DocumentData>\r\n</DocumentData>", "Failed to find ProductID tag."},
        {"id in lower case",
         "<DocumentData><ProductID>{afb904c4-c255-4540-b97e-a75a34f1ffb0}</ProductID></DocumentData>",
         "Not a Varkona 9 project file."},
        {"other root", "<Project><ProductID>x</ProductID></Project>", "Failed to find main document element."},
    };
    // This save gives the document a name and content, so the first failed open has something to
    // clear. The later cases start from the document that failure left behind.
    FillProject(Doc());
    const std::string good = m_t / "good.vrk";
    ASSERT_TRUE(Doc().DoSave(good));
    for (const Case& c : cases) {
        const std::string path = m_t.Write("bad.vrk", c.contents);
        EXPECT_FALSE(Doc().OnOpenDocument(path)) << c.why;
        ASSERT_FALSE(m_prompt.Messages().empty()) << c.why;
        EXPECT_EQ(m_prompt.Messages().back().caption, "Error Loading Document") << c.why;
        // A text ending in ": " goes on with the cause.
        const std::string& shown = m_prompt.Messages().back().text;
        if (c.message.back() == ' ')
            EXPECT_TRUE(shown.rfind(c.message, 0) == 0 && shown.size() > c.message.size()) << c.why << ": " << shown;
        else
            EXPECT_EQ(shown, c.message) << c.why;
        EXPECT_TRUE(Doc().GetPathName().empty()) << c.why;
        EXPECT_TRUE(Doc().m_ArchiveFiles.IsEmpty()) << c.why;
        // Save has no name to go to: it would ask, and without an answer nothing is written.
        EXPECT_FALSE(Doc().DoSave(Doc().GetPathName())) << c.why;
        // The unreadable file still has its own text, so the user can repair it by hand.
        EXPECT_EQ(ReadFileText(path), c.contents) << c.why;
    }
}

TEST_F(DocumentTest, UnattendedBuildOfAnUnreadableProjectSetsExitCodeWithoutAsking) {
    // With this flag set nobody is there to answer a message, so the failure has to show in the
    // exit code, and the error box the attended case shows must not appear.
    m_run.unattendedBuild = true;
    const std::string path = m_t.Write("bad.vrk", "garbage");
    EXPECT_FALSE(Doc().OnOpenDocument(path));
    EXPECT_EQ(m_run.exitCode, -4);
    for (const auto& message : m_prompt.Messages())
        EXPECT_NE(message.caption, "Error Loading Document");
}

TEST_F(DocumentTest, EmptyAndMissingProjectFilesOpenAsNewProjects) {
    // An empty file counts as a new project that already has a name: the open succeeds and the
    // path is kept. A missing file also leaves a usable new project with its Default
    // configuration, but the open returns false and the name stays empty.
    const std::string empty = m_t.Write("empty.vrk", "");
    EXPECT_TRUE(Doc().OnOpenDocument(empty));
    EXPECT_EQ(Doc().GetPathName(), empty);
    EXPECT_NE(Doc().m_BuildConfigMgr.FindBuildConfig("Default"), nullptr);

    const std::string missing = m_t / "missing.vrk";
    EXPECT_FALSE(Doc().OnOpenDocument(missing));
    EXPECT_TRUE(SawMessage("Failed to find project file: " + missing, "Notice"));
    EXPECT_TRUE(Doc().GetPathName().empty());
    EXPECT_NE(Doc().m_BuildConfigMgr.FindBuildConfig("Default"), nullptr);
}

TEST_F(DocumentTest, ReadOnlyProjectAsksBeforeOpeningAndNoKeepsTheOpenProject) {
    FillProject(Doc());
    const std::string path = m_t / "ro.vrk";
    ASSERT_TRUE(Doc().DoSave(path));
    chmod(path.c_str(), 0444);
    // Makes memory differ from disk, one archive file against two, so the count tells which
    // project is open: 1 after the answer No, 2 after Yes.
    Doc().m_ArchiveFiles.RemoveAt(0);
    // The answer must be queued before the call that asks for it.
    m_prompt.QueueAnswer(IDNO);
    EXPECT_FALSE(Doc().OnOpenDocument(path));
    EXPECT_EQ(Doc().m_ArchiveFiles.GetCount(), 1u);
    ASSERT_FALSE(m_prompt.Messages().empty());
    EXPECT_EQ(m_prompt.Messages().back().caption, "File is Read-Only");

    m_prompt.QueueAnswer(IDYES);
    EXPECT_TRUE(Doc().OnOpenDocument(path));
    EXPECT_EQ(Doc().m_ArchiveFiles.GetCount(), 2u);
    // Saving over the read-only file replaces it and leaves it writable.
    Doc().m_ArchiveFiles.RemoveAt(0);
    ASSERT_TRUE(Doc().DoSave(path));
    // The owner's write bit is checked on disk, and the open after it shows that the new content,
    // with one file, really arrived there.
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    ASSERT_TRUE(Doc().OnOpenDocument(path));
    EXPECT_EQ(Doc().m_ArchiveFiles.GetCount(), 1u);
}

TEST_F(DocumentTest, FailedSaveLeavesTheOldFileAndItsModeIntactAndReportsWhy) {
    FillProject(Doc());
    const std::string path = m_t / "project.vrk";
    ASSERT_TRUE(Doc().DoSave(path));
    // Read before the mode is changed and the list grows, as the reference for what the failed
    // save must leave behind.
    const std::string old = ReadFileText(path);
    chmod(path.c_str(), 0444);
    // Two hundred more entries make the new text far longer than the old size plus 100 bytes, so
    // the write is certain to hit the limit below.
    for (int i = 0; i < 200; ++i) {
        auto* file = new CSetupFileData;
        file->FileName = "bulk" + std::to_string(i) + ".dat";
        Doc().m_ArchiveFiles.AddTail(file);
    }
    Doc().SetModifiedFlag(true);

    // A disk that fills up part-way: the file size limit stops the write of the new text.
    bool saved_ok = false;
    {
        // The limit lasts until the end of this block. The result is carried out of it so that the
        // checks run without the limit.
        const FileSizeLimit limit(old.size() + 100);
        saved_ok = Doc().DoSave(path);
    }

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(ReadFileText(path), old);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permission bits for the comparison.
    EXPECT_EQ(st.st_mode & 07777, 0444u) << "a failed save leaves the old mode";
    EXPECT_TRUE(SawMessage("XML save to file failed.\r\n" + path + ": File too large", "Error Saving Document"));
    EXPECT_TRUE(Doc().IsModified());
    // A leftover temporary file would carry the project's name followed by a dot and more; the
    // project file itself ends at "vrk" and does not match.
    for (const auto& entry : std::filesystem::directory_iterator(m_t.Path()))
        EXPECT_EQ(entry.path().filename().string().find("project.vrk."), std::string::npos) << entry.path();
}

// Whichever step of a save fails (creating the new file in a read-only folder, writing it on a
// full disk, flushing it, putting it in place), the old project keeps its bytes and its mode, no
// temporary file is left and the message names the cause. A folder that refuses the new file or
// the replacement (read-only, or sticky with the file of another owner) is named as the cause:
// the file's own permissions, which the user would look at first, are not.
TEST_F(DocumentTest, ASaveFailingAtAnyStepLeavesTheOldFileIntact) {
    const std::string refused =
        ": the folder " + m_t.Path() + " refuses the replacement of the file (";
    // Each row makes one step fail with one errno. EACCES on creating the file and EPERM or EACCES
    // on the rename expect the text that blames the folder; the others expect the plain system
    // text for the error.
    const struct {
        vrk::EFileStep step;
        int err;
        std::string cause;
    } cases[] = {
        {vrk::EFileStep::Open, EACCES, refused + "Permission denied)"},
        {vrk::EFileStep::Write, ENOSPC, ": No space left on device"},
        {vrk::EFileStep::Fsync, EIO, ": Input/output error"},
        {vrk::EFileStep::Rename, EXDEV, ": Invalid cross-device link"},
        {vrk::EFileStep::Rename, EPERM, refused + "Operation not permitted)"},
        {vrk::EFileStep::Rename, EACCES, refused + "Permission denied)"},
    };
    FillProject(Doc());
    const std::string path = m_t / "project.vrk";
    ASSERT_TRUE(Doc().DoSave(path));
    const std::string old = ReadFileText(path);
    chmod(path.c_str(), 0640);
    // The project now differs from the saved one, so a save that replaced the file in spite of the
    // error would show in the comparison of bytes.
    Doc().m_ArchiveFiles.RemoveAll();
    for (const auto& c : cases) {
        Doc().SetModifiedFlag(true);
        {
            // The fault acts until the closing brace, so the reads and stat calls of the checks
            // after it meet the normal file system.
            const ScopedFileFault fault(c.step, path, c.err);
            EXPECT_FALSE(Doc().DoSave(path)) << c.cause;
        }
        EXPECT_EQ(ReadFileText(path), old) << c.cause;
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u) << c.cause;
        EXPECT_TRUE(
            SawMessage("XML save to file failed.\r\n" + path + c.cause, "Error Saving Document"))
            << c.cause;
        EXPECT_TRUE(Doc().IsModified()) << c.cause;
        for (const auto& entry : std::filesystem::directory_iterator(m_t.Path()))
            EXPECT_EQ(entry.path().filename().string().find("project.vrk."), std::string::npos) << entry.path();
    }
}

// Save As onto a name where another user planted a link, in a folder both may write, that leads
// to a private project of the user's elsewhere: the save is refused, naming the link and its
// owner; both files are kept and the project stays modified under its own name. Root's save of
// another user's project leaves it that user's, who can still write it.
TEST_F(DocumentTest, SaveAsOntoAnotherUsersLinkIsRefusedAndRootsSaveKeepsTheOwner) {
    if (geteuid() != 0)
        GTEST_SKIP() << "making a link and a file of another user takes the superuser";
    namespace fs = std::filesystem;
    FillProject(Doc());
    const std::string mine = m_t.MakeFolder("private") + "/mine.vrk";
    ASSERT_TRUE(Doc().DoSave(mine));
    const std::string old = ReadFileText(mine);
    const std::string planted = m_t.MakeFolder("shared") + "/planted.vrk";
    fs::create_symlink(mine, planted);
    // lchown changes the owner of the link itself; chown would follow it and give away the private
    // project.
    ASSERT_EQ(lchown(planted.c_str(), 65534, 65534), 0);

    // The project must differ from what is on disk, so that a save through the link would show in
    // mine.vrk and the later permitted save can be told from no save at all.
    Doc().m_ProjectData.ProjFileDesc = "Changed";
    Doc().SetModifiedFlag(true);
    // An empty path makes DoSave ask the chooser, which answers with the planted link.
    Doc().SetSaveAsChooser([&](const std::string&, bool) { return planted; });
    EXPECT_FALSE(Doc().DoSave(""));
    EXPECT_TRUE(SawMessage(
        "XML save to file failed.\r\n" + planted +
            " is a symbolic link of another user, nobody (uid 65534): a save follows only a "
            "link of its own user or of root. Nothing was saved; the link and the file it "
            "leads to are kept.",
        "Error Saving Document"));
    EXPECT_EQ(ReadFileText(mine), old);
    EXPECT_EQ(fs::read_symlink(planted).string(), mine);
    EXPECT_TRUE(Doc().IsModified());
    // The refused target is not taken over as the project's name, so the next plain save goes to
    // the old place.
    EXPECT_EQ(Doc().GetPathName(), mine);

    // From here the project file belongs to the other user while the process is still root. A save
    // that puts a new file in place would leave it root's own, so owner, group and mode have to be
    // carried over.
    ASSERT_EQ(chown(mine.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(mine.c_str(), 0644), 0);
    ASSERT_TRUE(Doc().DoSave(mine));
    EXPECT_NE(ReadFileText(mine), old);
    struct stat st {};
    ASSERT_EQ(stat(mine.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(DocumentTest, SaveAsProposesUntitledInTheLastFolderOrTheProjectsFolder) {
    FillProject(Doc());
    Doc().SetPathName(m_t / "named.vrk");
    std::string proposed;
    // An empty answer from the chooser means the user cancelled, so DoSave returns false. The
    // lambda records the proposed path for the check.
    Doc().SetSaveAsChooser([&](const std::string& p, bool) {
        proposed = p;
        return std::string();
    });
    Doc().m_Preferences.ProjectsFolder = m_t / "Projects";
    EXPECT_FALSE(Doc().DoSave(""));
    // The proposal is Untitled.vrk even though the document is already called named.vrk.
    EXPECT_EQ(proposed, m_t / "Projects/Untitled.vrk");

    const std::string chosen = m_t.MakeFolder("elsewhere") + "/mine.vrk";
    Doc().SetSaveAsChooser([&](const std::string& p, bool) {
        proposed = p;
        return chosen;
    });
    EXPECT_TRUE(Doc().DoSave(""));
    EXPECT_EQ(Doc().GetPathName(), chosen);
    EXPECT_TRUE(Doc().DoSave("", true));
    // The folder of the last chosen name now takes precedence over the ProjectsFolder preference,
    // which is still set.
    EXPECT_EQ(proposed, m_t / "elsewhere/Untitled.vrk");
}

TEST_F(DocumentTest, AutoSaveNamesCopiesByTimeAndPurgesTheOldest) {
    FillProject(Doc());
    EXPECT_FALSE(Doc().AutoSave());  // never saved: nowhere to put a copy
    EXPECT_FALSE(std::filesystem::exists(m_t / "Autosave"));

    const std::string path = m_t / "work/project.vrk";
    m_t.MakeFolder("work");
    ASSERT_TRUE(Doc().DoSave(path));
    // Five older copies and one file with another kind of name, which the clean-up must neither
    // count nor delete.
    for (const char* old : {"autosave_2026-01-01_10-00-00.vrk", "autosave_2026-01-02_10-00-00.vrk",
                            "autosave_2026-01-03_10-00-00.vrk", "autosave_2026-01-04_10-00-00.vrk",
                            "autosave_2026-01-05_10-00-00.vrk", "other.vrk"})
        m_t.Write(std::string("work/Autosave/") + old, "old");
    // The level includes the copy about to be written: five old ones and the new one make six, so
    // the three oldest go and January 4 and 5 stay.
    Doc().m_Preferences.AutoSavePurgeLevel = 3;
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0, so month 11 is December. The value -1 for
    // tm_isdst lets mktime work out daylight saving time, and the name shows local time: 21-05-09.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 13;
    when.tm_hour = 21;
    when.tm_min = 5;
    when.tm_sec = 9;
    when.tm_isdst = -1;
    const std::time_t fixed = std::mktime(&when);
    // A fixed clock makes the name of the copy predictable.
    Doc().SetClock([fixed] { return fixed; });
    Doc().SetModifiedFlag(true);
    ASSERT_TRUE(Doc().AutoSave());
    // An autosave writes a copy and not the project file, so the project must still count as
    // unsaved.
    EXPECT_TRUE(Doc().IsModified());

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_t / "work/Autosave"))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no particular order, so they are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"autosave_2026-01-04_10-00-00.vrk", "autosave_2026-01-05_10-00-00.vrk",
                                               "autosave_2026-12-13_21-05-09.vrk", "other.vrk"}));
    EXPECT_EQ(ReadFileText(m_t / "work/Autosave/autosave_2026-12-13_21-05-09.vrk"), ReadFileText(path));
}

TEST_F(DocumentTest, AutoSavePurgeLevelBelowOneKeepsOnlyTheNewCopy) {
    const std::string path = m_t / "project.vrk";
    ASSERT_TRUE(Doc().DoSave(path));
    m_t.Write("Autosave/autosave_2026-01-01_10-00-00.vrk", "old");
    // Taken literally, level 0 would leave no room even for the copy just written; the new copy
    // must survive and the old one must go.
    Doc().m_Preferences.AutoSavePurgeLevel = 0;
    ASSERT_TRUE(Doc().AutoSave());
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_t / "Autosave")) {
        EXPECT_NE(entry.path().filename().string(), "autosave_2026-01-01_10-00-00.vrk");
        ++count;
    }
    EXPECT_EQ(count, 1u);
}

// The old copies the clean-up removes may be read-only, and one may be a link someone planted in
// the Autosave folder, leading to a private file of the user's: the copies go, the link goes
// itself, and the file it leads to keeps its bytes and its mode.
TEST_F(DocumentTest, AutoSaveCleanUpRemovesALinkAtAnOldNameAndLeavesWhatItLeadsTo) {
    const std::string path = m_t / "project.vrk";
    ASSERT_TRUE(Doc().DoSave(path));
    const std::string secret = m_t.Write("private/letter.txt", "keep me");
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    const std::string readOnly = m_t.Write("Autosave/autosave_2026-01-01_10-00-00.vrk", "old");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    const std::string link = m_t / "Autosave/autosave_2026-01-02_10-00-00.vrk";
    std::filesystem::create_symlink(secret, link);
    // The new copy takes the single place, so both old names, the read-only copy and the link, are
    // due for removal.
    Doc().m_Preferences.AutoSavePurgeLevel = 1;
    ASSERT_TRUE(Doc().AutoSave());

    // symlink_status looks at the name itself. Plain exists would follow a link and report false
    // for one left behind whose target had been deleted.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(readOnly))) << "a read-only copy goes too";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link))) << "the link itself is removed";
    struct stat st {};
    ASSERT_EQ(stat(secret.c_str(), &st), 0) << "the file it led to stays";
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadFileText(secret), "keep me");
}

TEST_F(DocumentTest, DocumentIsTheCurrentOneAndLoadsTheShippedManagers) {
    CDesignDoc& doc = Doc();
    EXPECT_EQ(CDesignDoc::GetCurrent(), &doc);
    EXPECT_EQ(doc.m_Fonts.GetFileNamePattern(), "setup%d.ttf");
    EXPECT_EQ(doc.m_Fonts.GetCount(), 0u);
    // The shipped default filters are loaded and copied to the user's filters file.
    EXPECT_FALSE(doc.m_Filters.GetFilters().IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(GetProgramFile(7)));
    EXPECT_FALSE(doc.m_ActionTemplates.GetTemplates().empty());
    // The screens reach the open project through the document.
    doc.m_SessionVarMgr.SetVariable("%ProductName%", "Sample", 10);
    EXPECT_EQ(ExpandProjectVariables("Welcome to %ProductName%"), "Welcome to Sample");
    // The answer is the reverse of the UserProfile setting: 1 gives 0, and 0 gives 1.
    doc.m_ProjectData.UserProfile = 1;
    EXPECT_EQ(IsPerUserShortcutProject(), 0);
    doc.m_ProjectData.UserProfile = 0;
    EXPECT_EQ(IsPerUserShortcutProject(), 1);
    // Destroying the document must clear both global pointers, or screens would reach a deleted
    // object. The reference doc is not valid from here on.
    m_doc.reset();
    EXPECT_EQ(CDesignDoc::GetCurrent(), nullptr);
    EXPECT_EQ(CScreenProject::Current(), nullptr);
}

TEST_F(DocumentTest, AStartWithTheShippedDataShowsNoMessage) {
    CDesignDoc& doc = Doc();
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(m_prompt.Messages().empty()) << m_prompt.Messages().front().text;
    EXPECT_FALSE(doc.m_HelpTopics.GetTopics().empty());
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(m_prompt.Messages().empty());
}

TEST_F(DocumentTest, PreferencesReachTheRecordsThatAskForThem) {
    // The write options belong to the class and not to the document, so they outlive it. They are
    // reset here and again at the end, so that settings do not pass from one test to another.
    CSetupFileData::ResetXMLWriteOptions();
    CDesignDoc& doc = Doc();
    doc.m_Preferences.SaveFileTimeStatInfo = 1;
    doc.m_Preferences.SaveFileVersionInfo = 1;
    doc.m_Preferences.OutputFolder = m_t.MakeFolder("Builds");
    // After this call a CBuildConfig made without any reference to the document starts with the
    // preferred output folder, and file entries write their size, time and version fields.
    doc.InstallPreferenceSources();

    CBuildConfig config;
    EXPECT_EQ(config.OutputFolder, m_t / "Builds");

    doc.DeleteContents();
    auto* file = new CSetupFileData;
    file->FileName = "app.exe";
    file->Size = 4096;
    file->TmModify = 1700000000;
    // Written in decimal below: 2 * 65536 + 3 = 131075.
    file->FileVerMS = 0x00020003;
    doc.m_ArchiveFiles.AddTail(file);
    const std::string path = m_t / "p.vrk";
    ASSERT_TRUE(doc.WriteProjectFileCopy(path));
    const std::string text = ReadFileText(path);
    for (const char* field : {"<Size>4096</Size>", "<TmModify>", "<FileVerMS>131075</FileVerMS>"})
        EXPECT_NE(text.find(field), std::string::npos) << field;

    // Setting the name is enough for the folder lookup: GetProgramFolder(15) follows the path of
    // the open project and ends in a separator.
    doc.SetPathName(m_t / "Projects/p.vrk");
    EXPECT_EQ(GetProgramFolder(15), m_t / "Projects/");
    m_doc.reset();
    CSetupFileData::ResetXMLWriteOptions();
    // With the document gone, a new configuration must fall back to the built-in folder and not
    // ask a deleted object.
    EXPECT_EQ(CBuildConfig().OutputFolder, CBuildConfig::FALLBACK_OUTPUT_FOLDER) << "the document is gone";
    EXPECT_EQ(GetProgramFolder(15), "");
}

TEST_F(DocumentTest, BrokenUserFiltersFallBackToTheDefaultsAndStayForTheUserToMend) {
    const std::string user = GetProgramFile(7);
    // Write takes a path relative to the test folder, so the root and the separator after it are
    // cut off. The file must be there before the first Doc() call of the test, as the message is
    // expected right after it.
    m_t.Write(user.substr(m_t.Path().size() + 1), "<not a filters file");
    CDesignDoc& doc = Doc();
    EXPECT_TRUE(SawMessage("Failed to initialize user filters: " + user, ""));
    EXPECT_FALSE(doc.m_Filters.GetFilters().IsEmpty());
    // The defaults are used in memory but not copied over the broken file, unlike the start where
    // the user has no filters file yet.
    EXPECT_EQ(ReadFileText(user), "<not a filters file");
}

TEST_F(DocumentTest, OlderProjectsGetTheirVersionFixUps) {
    struct Case {
        const char* productVersion;
        const char* savedVersion;
        int detailLevel;
        const char* script;
    };
    // The first row gets both fix-ups: detail level 1 and an exit reason in the script. The
    // second, one step newer in both versions, gets neither. The third has a current product
    // version but no saving version and gets the script fix-up alone, so that one depends on the
    // saving version, and a missing version counts as old.
    const Case cases[] = {
        {"7.0.0.0", "7.0.2.0", 1, "Application.Exit(EXIT_REASON_USER_ABORTED);"},
        {"7.0.0.1", "7.0.2.1", 0, "Application.Exit();"},
        {"9.0.0.0", "", 0, "Application.Exit(EXIT_REASON_USER_ABORTED);"},
    };
    for (const Case& c : cases) {
        FillProject(Doc());
        // Set to 0 because FillProject leaves 2; the raised value 1 in the first row can then come
        // only from the open.
        Doc().m_ProjectData.ActionDetailLevel = 0;
        Doc().m_ProjectData.ProjFileSavedVer = c.savedVersion;
        Doc().m_DuringInstallingScreens.GetScreens()[0]->GetEvents().AddTail(new CQNEvent("On Cancel", "Application.Exit();", ""));
        std::string text;
        const std::string path = m_t / "old.vrk";
        // DoSave would put the program version into ProjFileSavedVer and wipe out the value of the
        // row.
        ASSERT_TRUE(Doc().WriteProjectFileCopy(path));
        text = ReadFileText(path);
        text.replace(text.find("<ProductVersion>9.0.0.0"), 23, std::string("<ProductVersion>") + c.productVersion);
        // A file of an old version may have no saving version at all.
        if (std::string(c.savedVersion).empty()) {
            const size_t at = text.find("<ProjFileSavedVer>");
            text.erase(at, text.find("</ProjFileSavedVer>", at) + 19 - at);
        }
        m_t.Write("old.vrk", text);
        ASSERT_TRUE(Doc().OnOpenDocument(path)) << c.productVersion;
        EXPECT_EQ(Doc().m_ProjectData.ActionDetailLevel, c.detailLevel) << c.productVersion;
        EXPECT_EQ(Doc().m_DuringInstallingScreens.GetScreens()[0]->FindEvent("On Cancel")->m_strScript, c.script)
            << c.savedVersion;
    }
}

TEST_F(DocumentTest, SaveRecordsTheProgramVersionAsTheSavingVersion) {
    FillProject(Doc());
    // An old value, so the check below can pass only if the save itself replaced it, in memory as
    // well as in the file.
    Doc().m_ProjectData.ProjFileSavedVer = "7.0.0.0";
    ASSERT_TRUE(Doc().DoSave(m_t / "p.vrk"));
    EXPECT_EQ(Doc().m_ProjectData.ProjFileSavedVer, Doc().m_strProgramVersion);
}

TEST_F(DocumentTest, OpenGivesTheProjectThemeToEveryScreenThatFollowsIt) {
    FillProject(Doc());
    const CVRKThemeData* slate = Doc().m_Themes.FindTheme("Slate");
    ASSERT_NE(slate, nullptr);
    Doc().m_ProjectData.ProjectTheme = "Slate";
    // Set before the save, since the choice has to travel through the file: after the open, the
    // screen at index 1 must keep its own colors.
    Doc().m_BeforeInstallingScreens[1]->SetOverrideProjTheme(1);
    const std::string path = m_t / "themed.vrk";
    ASSERT_TRUE(Doc().DoSave(path));
    ASSERT_TRUE(Doc().OnOpenDocument(path));
    // Looked up again because the pointer from before the open is not relied on to outlive it.
    slate = Doc().m_Themes.FindTheme("Slate");
    // Copies the color array into a vector, because comparing the arrays themselves would compare
    // addresses and not colors.
    auto colors = [](const CVRKScreenBase* screen) {
        return std::vector<COLORREF>(std::begin(screen->GetStyle().m_colors), std::end(screen->GetStyle().m_colors));
    };
    const std::vector<COLORREF> themed(std::begin(slate->m_style.m_colors), std::end(slate->m_style.m_colors));
    EXPECT_EQ(colors(Doc().m_BeforeInstallingScreens[0]), themed);
    // The theme must reach the uninstall screens too, not just those shown while installing.
    EXPECT_EQ(colors(Doc().m_UninstallData.AfterScreens[0]), themed);
    EXPECT_NE(colors(Doc().m_BeforeInstallingScreens[1]), themed);
}
