// Files whose names hold characters beyond ASCII, added through Project > Add Files as a user
// adds them in the window the program sets up. On disk every name is UTF-8. A name the
// project's text holds is added, saved, read back and built; one it cannot hold is refused with
// its name, whether its folder is added or the file itself is picked.
#include "designer/tests/DesignProgramFixture.h"

#include "common/ui/HistoryEdit.h"
#include "platform/HostText.h"

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Refused {
    std::string name;      // on disk
    std::string inMessage; // as the refusal spells it
};

const std::vector<std::string> kHeld = {"caf\xC3\xA9.txt", "M\xC3\xBCller.txt", "Stra\xC3\x9F" "e.txt",
                                        "Preis \xE2\x82\xAC.txt", "A & B.txt"};
const std::vector<Refused> kRefused = {{"\xD0\x96\xD1\x83\xD0\xBA.txt", "<U+0416><U+0443><U+043A>.txt"},
                                       {"\xE6\x96\x87\xE4\xBB\xB6.txt", "<U+6587><U+4EF6>.txt"},
                                       {"smile \xF0\x9F\x98\x80.txt", "smile <U+01F600>.txt"}};

class FileNamesJourney : public DesignProgramFixture {
public:
    // The archive list's names, in list order.
    std::vector<std::string> ListedNames() {
        std::vector<std::string> names;
        for (const auto& entry : Doc().m_ArchiveFiles)
            names.push_back(entry->FullName);
        return names;
    }
    // The texts of the messages shown under CAPTION.
    std::vector<std::string> MessagesUnder(const std::string& caption) {
        std::vector<std::string> texts;
        for (const auto& message : m_prompt->Messages())
            if (message.caption == caption)
                texts.push_back(message.text);
        return texts;
    }
};

} // namespace

TEST_F(FileNamesJourney, NamesTheProjectHoldsAreAddedSavedReopenedAndBuiltOthersAreRefusedByName) {
    StartProgram();
    const std::string source = m_t.MakeFolder("source");
    for (const std::string& name : kHeld)
        m_t.Write("source/" + name, "contents of " + name);
    for (const Refused& refused : kRefused)
        m_t.Write("source/" + refused.name, "contents of " + refused.name);

    AddFolderFiles(source);
    std::vector<std::string> expected;
    for (const std::string& name : kHeld) {
        std::string text;
        ASSERT_TRUE(Utf8ToText(name, text));
        expected.push_back(source + "/" + text);
    }
    std::vector<std::string> listed = ListedNames();
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    std::vector<std::string> said = MessagesUnder("Files not added");
    ASSERT_EQ(said.size(), 1u) << "one message for the folder";
    for (const Refused& refused : kRefused)
        EXPECT_NE(said[0].find(source + "/" + refused.inMessage), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("holds U+0416, which the project's text cannot hold"), std::string::npos) << said[0];

    // Picked in the dialog itself, a name the text cannot hold is refused the same way.
    View(0).m_runAddFilesDialog = [&](CAddTreeFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(source));
        dialog.ModeButton(CAddTreeFileDialog::onlySelectedFiles)->click();
        dialog.selectFile("\"" + QString::fromStdString(kRefused[0].name) + "\"");
        return true;
    };
    View(0).OnProjectAddFiles();
    said = MessagesUnder("Files not added");
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[1].find(kRefused[0].inMessage), std::string::npos) << said[1];
    EXPECT_EQ(Doc().m_ArchiveFiles.GetCount(), kHeld.size());

    // Saved, read back and built, in a plain folder and in one whose name holds accents.
    for (const std::string folder : {"work", "Projets \xE9t\xE9"}) {
        SCOPED_TRACE(folder);
        fs::create_directories(m_t / TextToUtf8(folder));
        const std::string project = m_t / (folder + "/P.vrk");
        Save(project);
        ASSERT_TRUE(m_program->App().OpenDocumentFile(project));
        listed = ListedNames();
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, expected) << "the names read back as they were saved";

        Doc().m_Preferences.BuildWithWizard = 0;
        Doc().m_Preferences.BuildConfirm = 0;
        Doc().m_Preferences.OpenFolderAfterBuild = 0;
        Frame().Command(CMainFrame::ID_PUBLISH_BUILD)->trigger();
        const std::string output = Frame().OutputEdit()->GetText();
        EXPECT_NE(output.find("Build completed successfully"), std::string::npos) << output;
        EXPECT_EQ(output.find("File missing"), std::string::npos) << output;
    }
}
