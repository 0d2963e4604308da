#include "DocumentFixture.h"

#include "model/document/VRKDocSerializeData.h"
#include "model/document/VRKXMLDocumentSerializer.h"
#include "platform/FileFaults.h"

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

namespace {

std::string Fixture() { return ReadFileText(std::string(VRK_TEST_DATA_DIR) + "/full-project.vrk"); }

// The outer markup of one section of the fixture, with its line end.
std::string Section(const std::string& text, const std::string& name) {
    const size_t start = text.find("<" + name + ">");
    const std::string end = "</" + name + ">\r\n";
    const size_t stop = text.find(end, start);
    return text.substr(start, stop + end.size() - start);
}

} // namespace

class ProjectFileTest : public DocumentTest {
protected:
    // Reads project text through the serializer into the document.
    bool Read(const std::string& text, std::string* error = nullptr) {
        CDesignDoc& doc = Doc();
        doc.DeleteContents();
        const std::string path = m_t.Write("in.vrk", text);
        const bool ok = doc.LoadProjectFile(path);
        if (error && !m_prompt.Messages().empty())
            *error = m_prompt.Messages().back().text;
        return ok;
    }
    std::string Write() {
        const std::string path = m_t / "out.vrk";
        EXPECT_TRUE(Doc().WriteProjectFileCopy(path));
        return ReadFileText(path);
    }
};

TEST_F(ProjectFileTest, SectionsInAnotherOrderReadTheSame) {
    const std::string text = Fixture();
    std::string shuffled = text;
    // Move the includes and the languages to the front of the root.
    for (const char* name : {"LangSettings", "GlobalScriptIncludes", "AfterInstallingScreens"}) {
        const std::string section = Section(shuffled, name);
        shuffled.erase(shuffled.find(section), section.size());
        const size_t head = shuffled.find("<ProductID>");
        shuffled.insert(head, section);
    }
    ASSERT_NE(shuffled, text);
    ASSERT_TRUE(Read(shuffled));
    EXPECT_EQ(Write(), text);
}

TEST_F(ProjectFileTest, MissingListSectionsLeaveTheirListsEmpty) {
    std::string text = Fixture();
    for (const char* name : {"ArchiveFiles", "BeforeInstallingScreens", "LangSettings", "GlobalScriptIncludes"})
        text.erase(text.find(Section(text, name)), Section(text, name).size());
    Doc().m_ArchiveFiles.AddTail(new CSetupFileData);
    ASSERT_TRUE(Read(text));
    EXPECT_TRUE(Doc().m_ArchiveFiles.IsEmpty());
    EXPECT_TRUE(Doc().m_BeforeInstallingScreens.IsEmpty());
    EXPECT_TRUE(Doc().m_Languages.IsEmpty());
    EXPECT_TRUE(Doc().m_GlobalIncludes.GetFiles().IsEmpty());
    EXPECT_EQ(Doc().m_ExternalFiles.GetCount(), 1u);
    // An empty list still writes its wrapper.
    EXPECT_NE(Write().find("<ArchiveFiles/>"), std::string::npos);
}

// Without a declaration a file is UTF-8, as XML has it, where its bytes are UTF-8; any other is
// the program's own text, whose bytes are taken unchanged.
TEST_F(ProjectFileTest, FileWithoutDeclarationIsUtf8WhereItsBytesAreElseTheProgramsOwn) {
    std::string text = Fixture();
    text.erase(0, text.find("<DocumentData>"));
    ASSERT_TRUE(Read(text));
    EXPECT_EQ(Doc().m_SessionVarMgr.GetVariableValue("%ProductName%"), "Caf\xE9 Tools");
    // "\xC3\xA9" is "\xE9" in UTF-8.
    const size_t at = text.find("Caf\xE9");
    text.replace(at, 4, "Caf\xC3\xA9");
    ASSERT_TRUE(Read(text));
    EXPECT_EQ(Doc().m_SessionVarMgr.GetVariableValue("%ProductName%"), "Caf\xE9 Tools");
}

TEST_F(ProjectFileTest, ScreenTypesNoProgramKnowsAreSkippedButKnownUnavailableOnesRefused) {
    // A screen type that this program has, taken away for the test's length.
    struct Unmade {
        ScreenCreator builtIn = FindScreenCreator(105);
        Unmade() { RegisterScreenType(105, nullptr); }
        ~Unmade() { RegisterScreenType(105, builtIn); }
    } unmade;
    const std::string text = Fixture();
    const size_t first = text.find("<Type>100</Type>");
    std::string skipped = text;
    skipped.replace(first, 16, "<Type>101</Type>");
    ASSERT_TRUE(Read(skipped));
    EXPECT_EQ(Doc().m_BeforeInstallingScreens.GetCount(), 1u);
    EXPECT_EQ(Doc().m_BeforeInstallingScreens[0]->GetName(), "License");
    EXPECT_EQ(Doc().m_AfterInstallingScreens.GetCount(), 1u);

    // 105 is a screen type, but no screen class of this program is registered for it: dropping it
    // would lose the screen at the next save.
    std::string unavailable = text;
    unavailable.replace(first, 16, "<Type>105</Type>");
    std::string error;
    EXPECT_FALSE(Read(unavailable, &error));
    EXPECT_EQ(error, "Screen type 105 is not available, so the screen list cannot be read.");
}

TEST_F(ProjectFileTest, LoadFailuresGiveTheirTexts) {
    struct Case {
        const char* why;
        std::string path;
        std::string text;
    };
    const std::string fixture = Fixture();
    std::string noRoot = fixture;
    noRoot = std::regex_replace(noRoot, std::regex("DocumentData"), "Other");
    const std::vector<Case> cases = {
        {"empty path", "", "Filename cannot be empty."},
        {"no such file", m_t / "nothing.vrk", "File not found."},
        {"not XML", m_t.Write("a.vrk", "<DocumentData>"), "Invalid XML file.\r\n" + (m_t / "a.vrk") + ": "},
        {"no root", m_t.Write("b.vrk", noRoot), "Failed to find main document element."},
        {"old product id kept", m_t.Write("c.vrk", std::regex_replace(fixture, std::regex("\\{AFB904C4[^<]*"),
                                                                     "{70A2EE35-89A0-4c85-931E-9B04B00EB038}")),
         ""},
        {"product id case differs", m_t.Write("d.vrk", std::regex_replace(fixture, std::regex("\\{AFB904C4[^<]*"),
                                                                          "{70A2EE35-89A0-4C85-931E-9B04B00EB038}")),
         "Not a Varkona 9 project file."},
    };
    for (const Case& c : cases) {
        CVRKDocSerializeData data = Doc().GetSerializeData();
        CVRKXMLDocumentSerializer serializer;
        serializer.AttachData(&data);
        EXPECT_EQ(serializer.LoadFromFile(c.path), c.text.empty()) << c.why;
        // A text ending in ": " is followed by the cause.
        if (c.text.size() > 2 && c.text.compare(c.text.size() - 2, 2, ": ") == 0) {
            EXPECT_EQ(serializer.GetErrorText().rfind(c.text, 0), 0u) << c.why << ": " << serializer.GetErrorText();
            EXPECT_GT(serializer.GetErrorText().size(), c.text.size()) << c.why;
        } else {
            EXPECT_EQ(serializer.GetErrorText(), c.text) << c.why;
        }
    }
}

TEST_F(ProjectFileTest, ARequiredSectionThatIsMissingIsNamedInTheError) {
    for (const char* name : {"VRK7SessionVars", "BuildConfigurations"}) {
        std::string text = Fixture();
        const std::string section = Section(text, name);
        text.erase(text.find(section), section.size());
        std::string error;
        EXPECT_FALSE(Read(text, &error)) << name;
        EXPECT_EQ(error, std::string("The project file has no ") + name + " section.");
    }
}

TEST_F(ProjectFileTest, OlderCodeSigningFormsOfTheProjectRaiseTheirNotices) {
    std::string text = Fixture();
    text.insert(text.find("<Name>Default</Name>"),
                "<CodeSigningTool>1</CodeSigningTool>\r\n<CodeSignSetups>1</CodeSignSetups>\r\n");
    Doc();
    ASSERT_TRUE(Doc().OnOpenDocument(m_t.Write("old.vrk", text)));
    EXPECT_TRUE(SawMessage("Code signing with SignCode.exe is no longer supported in Varkona.\r\n\r\nPlease "
                           "review and update your code signing build and preference settings.",
                           "SignCode.exe No Longer Supported"));
    EXPECT_TRUE(Doc().IsModified()) << "the converted settings are saved with the project";
}

TEST_F(ProjectFileTest, SerializerWithoutDataRefusesToWork) {
    CVRKXMLDocumentSerializer serializer;
    CFontManager notData;
    serializer.AttachData(&notData);
    EXPECT_FALSE(serializer.SaveToFile(m_t / "x.vrk"));
    EXPECT_EQ(serializer.GetErrorText(), "Class has not been initialized");
    EXPECT_FALSE(std::filesystem::exists(m_t / "x.vrk"));
    CVRKDocSerializeData partial;
    serializer.AttachData(&partial);
    EXPECT_FALSE(serializer.SaveToFile(m_t / "x.vrk"));
    EXPECT_EQ(serializer.GetErrorText(), "Invalid pointer to file data.");
}

TEST_F(ProjectFileTest, ProductVersionOfTheFileIsKeptAndAnAbsentOneIsNoError) {
    ASSERT_TRUE(Read(Fixture()));
    EXPECT_EQ(Doc().GetLoadedProductVersion(), "9.0.0.0");
    std::string text = Fixture();
    text.erase(text.find("<ProductVersion>"), std::string("<ProductVersion>9.0.0.0</ProductVersion>\r\n").size());
    ASSERT_TRUE(Read(text));
    EXPECT_EQ(Doc().GetLoadedProductVersion(), "");
}

// What a killed save left beside the project (its temporary file, of this user, mode 0600, not
// locked) goes when the project is opened again; a file of another name stays.
TEST_F(ProjectFileTest, OpeningTheProjectRemovesWhatAKilledSaveLeftBesideIt) {
    const std::string path = m_t.Write("in.vrk", Fixture());
    const std::string left =
        m_t.Write("in.vrk.saving-k1LL3d", "<?xml version=\"1.0\"?>\r\n<DocumentData>\r\n<Proj");
    const std::string other = m_t.Write("in.vrk.backup", "kept");
    for (const std::string& file : {left, other})
        ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    ASSERT_TRUE(Doc().LoadProjectFile(path));
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(other));
}

// Another program saves a second version of the project (another product name, no archive files)
// while the first is read, between any two of the reader's reads: by renaming its file over the
// project, or by writing the project's file in place. The load gives the first version whole, or
// the second whole, or refuses by name; never the one's settings with the other's files.
TEST_F(ProjectFileTest, AProjectSavedOverWhileItIsReadIsOneVersionOrRefused) {
    const std::string first = Fixture();
    std::string second = first;
    const std::string files = Section(second, "ArchiveFiles");
    second.replace(second.find(files), files.size(), "<ArchiveFiles/>\r\n");
    for (size_t at; (at = second.find("Caf\xE9 Tools")) != std::string::npos;)
        second.replace(at, 10, "Other Tools");
    const std::string path = m_t / "in.vrk";
    ASSERT_TRUE(Read(first));
    const size_t firstFiles = Doc().m_ArchiveFiles.GetCount();
    ASSERT_GT(firstFiles, 0u);
    auto versionRead = [&] {
        const std::string name = Doc().m_SessionVarMgr.GetVariableValue("%ProductName%");
        const size_t count = Doc().m_ArchiveFiles.GetCount();
        if (name == "Caf\xE9 Tools" && count == firstFiles)
            return std::string("first");
        if (name == "Other Tools" && count == 0)
            return std::string("second");
        return "a mix: " + name + " with " + std::to_string(count) + " archive files";
    };

    // How many reads a load of the project makes.
    std::atomic<int> reads = 0;
    vrk::SetFileReadHook([&](const std::string& read) { reads += read == path; });
    ASSERT_TRUE(Read(first));
    vrk::SetFileReadHook({});
    ASSERT_EQ(versionRead(), "first");
    ASSERT_GE(reads, 3) << "the project is read in several parts";

    const struct {
        const char* how;
        std::function<void()> save;
        const char* expected; // the version read, or "refused"
    } savers[] = {
        {"a new file renamed over it",
         [&] {
             std::ofstream(path + ".other", std::ios::binary) << second;
             std::filesystem::rename(path + ".other", path);
         },
         "first"},
        {"its file written in place", [&] { std::ofstream(path, std::ios::binary | std::ios::trunc) << second; },
         "refused"},
    };
    for (const auto& saver : savers)
        for (int before = 1; before <= reads.load(); ++before) {
            SCOPED_TRACE(std::string(saver.how) + ", before read " + std::to_string(before));
            std::atomic<int> seen = 0;
            vrk::SetFileReadHook([&](const std::string& read) {
                if (read == path && ++seen == before)
                    saver.save();
            });
            std::string error;
            const bool loaded = Read(first, &error);
            vrk::SetFileReadHook({});
            if (std::string(saver.expected) == "refused") {
                EXPECT_FALSE(loaded);
                EXPECT_EQ(error, path + " changed while it was read: another program wrote to it meanwhile, so what "
                                        "was read is no one version of it, and none of it is kept. Open it again once "
                                        "that program is done.");
            } else {
                ASSERT_TRUE(loaded) << error;
                EXPECT_EQ(versionRead(), saver.expected);
            }
        }
    ASSERT_TRUE(Read(second));
    EXPECT_EQ(versionRead(), "second") << "the second version reads whole on its own";
}
