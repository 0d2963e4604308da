/*
 * These tests export the texts of one language of a screen to an XML file and import them again.
 * The fixture works on the document's first screen and sets or reads its texts through the
 * selected language. Import matches the file to the project by language and to the screen by type,
 * and only the second mismatch can be overruled by the user. Outcomes are checked through the
 * return value, the texts and the messages collected by the prompt.
 */
#include "screenedit/ScreenStrings.h"
#include "screenedit/tests/GalleryFixture.h"

#include "common/QNXMLDocument.h"
#include "platform/AppProfile.h"
#include "testsupport/FileSizeLimit.h"

namespace {

class ScreenStringsTest : public GalleryTest {
protected:
    CVRKScreenBase& Screen() { return *m_doc->m_BeforeInstallingScreens[0]; }
    // Selects the language before reading and leaves it selected, as SetText does. Code that uses
    // the selected language afterwards therefore sees the one from the last of these calls.
    std::string Text(int primary, const std::string& id) {
        Screen().GetLanguageManager().SelectLanguage(primary, {1});
        return Screen().GetLanguageManager().GetMessage(id);
    }
    void SetText(int primary, const std::string& id, const std::string& text) {
        Screen().GetLanguageManager().SelectLanguage(primary, {1});
        Screen().GetLanguageManager().SetMessage(id, text);
    }
};

TEST_F(ScreenStringsTest, ExportThenImportCarriesOneLanguage) {
    Screen().SetName("Welcome");
    // The number is a zero-based index into the screen's languages, so 1 is German here. Index 2
    // is past the end and gives an empty name.
    EXPECT_EQ(GetExportFileName(Screen(), 1), "Welcome_German.xml");
    EXPECT_EQ(GetExportFileName(Screen(), 2), "");
    // Until something has been exported, the folder is a sibling of the program folder: its last
    // path part is replaced. After an export the folder of that file is offered instead, as
    // checked further down.
    EXPECT_EQ(GetExportFolder(), GetProgramFolder(11).substr(0, GetProgramFolder(11).rfind('/')) +
                                     "/Exported Screen Strings");

    SetText(7, "IDS_HEADER_TEXT", "Kopf");
    const std::string path = m_t / "out/Welcome_German.xml";
    std::filesystem::create_directories(m_t / "out");
    ASSERT_TRUE(ExportScreenLanguage(Screen(), 1, path, true));
    EXPECT_TRUE(SawMessage("Messages exported successfully.", "Status"));
    EXPECT_EQ(GetExportFolder(), m_t / "out");

    CQNXMLDocument doc;
    ASSERT_TRUE(doc.LoadFile(path));
    ASSERT_TRUE(doc.FindElement("ExportedScreenData") && doc.FindChildElement("ScreenType"));
    EXPECT_EQ(doc.GetChildElementText(), "100");

    // Both languages are changed after the export. German must return to the exported text, and
    // English must keep its new one because the file carries only German.
    SetText(7, "IDS_HEADER_TEXT", "changed");
    SetText(9, "IDS_HEADER_TEXT", "English header");
    ASSERT_TRUE(ImportScreenLanguage(Screen(), path, true));
    EXPECT_EQ(Text(7, "IDS_HEADER_TEXT"), "Kopf");
    EXPECT_EQ(Text(9, "IDS_HEADER_TEXT"), "English header");
    EXPECT_TRUE(SawMessage("Messages imported successfully.", "Status"));
}

TEST_F(ScreenStringsTest, ImportAsksAboutAnotherTypeAndRefusesWhatItCannotUse) {
    const auto strings = [&](const std::string& head, const std::string& language, int primary) {
        return m_t.Write("in.xml", "<ExportedScreenData>" + head + "<VRK70Messages><Language><Name>" + language +
                                       "</Name><Primary>" + std::to_string(primary) +
                                       "</Primary><Secondary><ID>1</ID></Secondary></Language><Messages>"
                                       "<IDS_HEADER_TEXT>Imported</IDS_HEADER_TEXT><IDS_UNKNOWN>x</IDS_UNKNOWN>"
                                       "</Messages></VRK70Messages></ExportedScreenData>");
    };
    const char* question = "The strings that you are importing were originally exported from a different screen "
                           "type.  Are you sure that you want to import these strings?";
    struct Case {
        std::string head;
        int answer;  // queued answer, 0 for none
        bool asked;
        bool imported;
    };
    // The screen is of type 100, so only 130 leads to the question. A type of 0 or none at all
    // counts as unknown and is imported without asking.
    const Case cases[] = {
        {"<ScreenType>130</ScreenType>", IDNO, true, false},
        {"<ScreenType>130</ScreenType>", IDYES, true, true},
        {"<ScreenType>0</ScreenType>", 0, false, true},
        {"", 0, false, true},
        {"<ScreenType>100</ScreenType>", 0, false, true},
    };
    for (const Case& c : cases) {
        // Resets the text, since an earlier case may already have imported its own.
        SetText(9, "IDS_HEADER_TEXT", "Before");
        const std::string path = strings(c.head, "English", 9);
        if (c.answer)
            m_prompt.QueueAnswer(c.answer);
        // Counting the messages first lets the check look at the first new one. A successful
        // import also adds a message, so a higher count alone would not prove that the question
        // was asked.
        const size_t before = m_prompt.Messages().size();
        EXPECT_EQ(ImportScreenLanguage(Screen(), path, true), c.imported) << c.head;
        const bool asked = m_prompt.Messages().size() > before && m_prompt.Messages()[before].text == question;
        EXPECT_EQ(asked, c.asked) << c.head;
        EXPECT_EQ(Text(9, "IDS_HEADER_TEXT"), c.imported ? "Imported" : "Before") << c.head;
        // An ID the screen does not have is dropped, not added. This looks at English, which the
        // Text call above has just selected.
        EXPECT_EQ(Screen().GetLanguageManager().GetSelectedLanguage()->FindMessage("IDS_UNKNOWN"), nullptr);
    }

    const std::string spanish = strings("", "Spanish", 10);
    EXPECT_FALSE(ImportScreenLanguage(Screen(), spanish, true));
    EXPECT_TRUE(SawMessage("Cannot import messages. Your project does not include support for: Spanish", "Error"));
    const std::string other = m_t.Write("other.xml", "<Other/>");
    EXPECT_FALSE(ImportScreenLanguage(Screen(), other, true));
    EXPECT_TRUE(SawMessage("Failed to load language file: " + other, "Error"));
    // The root element is right but there are no messages, which gives a different error from the
    // file with a foreign root.
    const std::string empty = m_t.Write("empty.xml", "<ExportedScreenData><ScreenType>100</ScreenType></ExportedScreenData>");
    EXPECT_FALSE(ImportScreenLanguage(Screen(), empty, true));
    EXPECT_TRUE(SawMessage("Invalid language file: " + empty, "Error"));
}

TEST_F(ScreenStringsTest, AFailedExportLeavesTheOldFile) {
    const std::string path = m_t.Write("kept.xml", "old contents");
    // 200 texts of 100 characters make at least 20000 bytes, far beyond the 4096 allowed, so the
    // write has to fail part of the way.
    for (int i = 0; i < 200; ++i)
        Screen().AddMessageToAllLanguages("IDS_LONG_" + std::to_string(i), std::string(100, 'x'));
    bool exported = true;
    {
        // The limit object lives only for the export; the result is kept outside the block so that
        // the checks run after it is gone.
        const FileSizeLimit limit(4096);
        exported = ExportScreenLanguage(Screen(), 0, path, true);
    }
    EXPECT_FALSE(exported);
    EXPECT_EQ(ReadFileText(path), "old contents");
    EXPECT_TRUE(SawMessage("Failed to save file: " + path, "Error"));
}

} // namespace
