// A saved project is a file that other XML tools read whole; where a text holds a control
// character XML has no form for, the save says which field of which record.
#include "DocumentFixture.h"

#include "model/SetupFileData.h"

#include <pugixml.hpp>

#include <string>

namespace {

// Both tests write this fixture text to a file, open it, save it under another name and judge the
// result by the saved file and the messages shown, so a save that merely returns true is not
// enough.
std::string Fixture() { return ReadFileText(std::string(VRK_TEST_DATA_DIR) + "/full-project.vrk"); }

} // namespace

TEST_F(DocumentTest, AProjectWithoutControlCharactersSavesAsAFileAConformingParserReadsWhole) {
    ASSERT_TRUE(Doc().OnOpenDocument(m_t.Write("open.vrk", Fixture())));
    const std::string path = m_t / "saved.vrk";
    ASSERT_TRUE(Doc().DoSave(path));
    pugi::xml_document parsed;
    // parse_declaration keeps the XML declaration as a node; document_element() still returns the
    // root element.
    const pugi::xml_parse_result result = parsed.load_file(path.c_str(), pugi::parse_default | pugi::parse_declaration);
    EXPECT_TRUE(result) << result.description() << " at byte " << result.offset;
    EXPECT_EQ(std::string(parsed.document_element().name()), "DocumentData");
    EXPECT_EQ(parsed.document_element().child("ArchiveFiles").select_nodes("FileData").size(),
              Doc().m_ArchiveFiles.GetCount());
    // DoSave also returns true when it reports problem texts, so only the captions show that none
    // were found.
    for (const auto& message : m_prompt.Messages())
        EXPECT_NE(message.caption, "Project Saved With Problems") << message.text;
}

TEST_F(DocumentTest, ControlCharactersInTextsAreSavedAsBeforeAndNamedByFieldAndRecord) {
    ASSERT_TRUE(Doc().OnOpenDocument(m_t.Write("open.vrk", Fixture())));
    ASSERT_GE(Doc().m_ArchiveFiles.GetCount(), 2u);
    Doc().m_ArchiveFiles[1]->Desc = "bell\x07 and \x01";
    // Tab, CR and LF are the control characters XML 1.0 allows, so Dest must not appear in the
    // message.
    Doc().m_ArchiveFiles[1]->Dest = "tab\tand line\r\nare fine";
    const std::string path = m_t / "saved.vrk";
    ASSERT_TRUE(Doc().DoSave(path));
    // Records are counted from 1 here: index 1 is "FileData 2".
    EXPECT_TRUE(SawMessage("The project was saved, but these texts hold control characters that other XML tools "
                           "cannot read (this program reads them back):\r\nArchiveFiles/FileData 2/Desc",
                           "Project Saved With Problems"));
    EXPECT_NE(ReadFileText(path).find("<Desc>bell\x07 and \x01</Desc>"), std::string::npos) << "saved as before";
    // Reopening makes the next check read Desc from the file, not the value assigned above.
    ASSERT_TRUE(Doc().OnOpenDocument(path));
    EXPECT_EQ(Doc().m_ArchiveFiles[1]->Desc, "bell\x07 and \x01");
}
