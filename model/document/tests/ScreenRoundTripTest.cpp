// Screens a user has, opened and saved again through the project file (as the designer and the
// unattended build open it), keep every byte: the screens of the sample project.
#include "model/document/tests/DocumentFixture.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class ScreenRoundTripTest : public DocumentTest {
protected:
    // The real Static Text screen in place of the fixture's stand-in: the sample is mostly
    // made of it.
    void SetUp() override {
        DocumentTest::SetUp();
        RegisterScreenType(SCREEN_TYPE_STATICTEXT, m_builtInScreen);
    }

    bool Open(const fs::path& path) {
        Doc().DeleteContents();
        return Doc().LoadProjectFile(path.string());
    }
    std::string Save(const fs::path& path) {
        EXPECT_TRUE(Doc().WriteProjectFileCopy(path.string()));
        return ReadFileText(path.string());
    }
};

// Files kept with LF line ends; the program ends each element's line with CR LF.
std::string WithoutCr(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// Where two texts first differ, for a failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return "they differ from byte " + std::to_string(at) + ": \"" + a.substr(at, 60) + "\" against \"" +
           b.substr(at, 60) + "\"";
}

} // namespace

// The sample is shipped as the program saves it: opened as the designer opens a project (its
// packages given a message table for every project language) and saved under another name, it
// keeps every byte.
TEST_F(ScreenRoundTripTest, TheSampleProjectOpensAndSavesToTheSameBytes) {
    fs::copy(fs::path(VRK_SOURCE_DIR) / "samples", m_t / "project", fs::copy_options::recursive);
    ASSERT_TRUE(Doc().OnOpenDocument(m_t / "project/sample.vrk"));
    ASSERT_TRUE(Doc().DoSave(m_t / "project/saved.vrk"));
    const std::string saved = ReadFileText(m_t / "project/saved.vrk"),
                      shipped = ReadFileText(m_t / "project/sample.vrk");
    EXPECT_TRUE(saved == shipped) << FirstDifference(saved, shipped);
}

// Every screen of the gallery, added to a project that was never saved: written, opened and
// written again, the file keeps every byte (its scripts included).
TEST_F(ScreenRoundTripTest, EveryGalleryScreenOpensAndSavesToTheSameBytes) {
    CDesignDoc& doc = Doc();
    ASSERT_TRUE(doc.OnNewDocument());
    size_t added = 0;
    for (const fs::directory_entry& folder : fs::directory_iterator(m_t / "bin/Screens")) {
        if (!folder.is_directory())
            continue;
        const std::string name = folder.path().filename().string();
        const std::string data = (folder.path() / (name + ".dat")).string();
        if (!doc.LoadScreenDataFile(&doc.m_BeforeInstallingScreens, data, false)) {
            ASSERT_TRUE(doc.LoadScreenDataFile(&doc.m_DuringInstallingScreens.GetScreens(), data, true)) << name;
        }
        ++added;
    }
    ASSERT_GE(added, 16u);
    const std::string saved = Save(m_t / "gallery.vrk");
    ASSERT_TRUE(Open(m_t / "gallery.vrk"));
    EXPECT_EQ(Save(m_t / "again.vrk"), saved);
}

// Every project kept in the source tree (the sample, test fixtures, fuzzing seeds) that opens
// whole saves to the bytes it was read from: its text is kept as its 8-bit bytes, never decoded
// and encoded again. Files kept with LF line ends are compared without the program's CR; a seed
// that opens with records left out (and says so) is not expected to keep them.
TEST_F(ScreenRoundTripTest, EveryProjectInTheTreeThatOpensSavesToTheSameBytes) {
    std::vector<fs::path> projects;
    for (auto it = fs::recursive_directory_iterator(VRK_SOURCE_DIR); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.rfind("out", 0) == 0 || name.front() == '.'))
            it.disable_recursion_pending();
        else if (it->is_regular_file() && it->path().extension() == ".vrk")
            projects.push_back(it->path());
    }
    ASSERT_GE(projects.size(), 2u) << "the sample and the full fixture at least";
    int opened = 0;
    for (const fs::path& project : projects) {
        SCOPED_TRACE(project.string());
        // A project names its files relative to its own folder: each is opened where it lies.
        if (!Open(project)) {
            EXPECT_NE(project.string().find("/fuzz/seeds/"), std::string::npos) << "only broken seeds fail";
            continue;
        }
        if (!Doc().GetLoadProblems().empty()) {
            EXPECT_NE(project.string().find("/fuzz/seeds/"), std::string::npos) << "only broken seeds lose records";
            continue;
        }
        ++opened;
        const std::string original = ReadFileText(project.string());
        const std::string saved = Save(m_t / ("saved" + std::to_string(opened) + ".vrk"));
        EXPECT_EQ(original.find('\r') == std::string::npos ? WithoutCr(saved) : saved, original);
    }
    EXPECT_GE(opened, 2);
}
