/*
 * Tests two steps of a setup build: ProcessLanguages, which turns the project's language list into
 * message tables in m_SetupLanguages, and CollectFonts, which gathers the fonts to embed in
 * m_FontManager. The language tests write small message files and add entries through AddLanguage
 * before running the step. The font tests set window texts and screen styles directly. Return
 * codes, log lines and the resulting lists are compared.
 */
#include "builder/tests/ContentsFixture.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// The messages go in as raw markup without escaping, so a caller passes complete elements or an
// empty string. The secondary ID is fixed at 1.
std::string MessageFile(const std::string& name, int primary, const std::string& messages) {
    return "<VRK70Messages><Language><Name>" + name + "</Name><Primary>" + std::to_string(primary) +
           "</Primary><Secondary><ID>1</ID></Secondary></Language><Messages>" + messages +
           "</Messages></VRK70Messages>";
}

class ProcessLanguages : public ::testing::Test {
protected:
    // Fills the fixture's own builder; the static form below serves tests that make a new builder
    // for each row.
    CVRKLanguageMap* AddLanguage(const std::string& name, int primary, const std::string& file, int isDefault) {
        return AddLanguage(m_builder, name, primary, file, isDefault);
    }
    static CVRKLanguageMap* AddLanguage(CContentsBuilder& builder, const std::string& name, int primary,
                                        const std::string& file, int isDefault) {
        auto* language = new CVRKLanguageMap;
        language->m_strName = name;
        language->m_nPrimary = primary;
        language->m_strMsgFile = file;
        language->m_nDefault = isDefault;
        return builder.m_Languages.AddTail(language);
    }
    CTempFolder m_temp;
    CContentsBuilder m_builder;
};

// French stands before English in the project, but the default moves to the front and the others
// keep their order. German names a missing file and Dutch names none; both take the English texts,
// and neither makes the step fail.
TEST_F(ProcessLanguages, TheDefaultComesFirstAndALanguageWithoutItsFileTakesTheDefaultTexts) {
    const std::string french = m_temp.Write("french.xml", MessageFile("French", 12, "<IDS_NEXT>Suivant</IDS_NEXT>"));
    const std::string english = m_temp.Write("english.xml", MessageFile("English", 9, "<IDS_NEXT>Next</IDS_NEXT>"));
    AddLanguage("French", 12, french, 0);
    AddLanguage("English", 9, english, 1);
    AddLanguage("German", 7, m_temp / "missing.xml", 0);
    AddLanguage("Dutch", 19, "", 0);

    ASSERT_EQ(m_builder.CSetupBuilderBase::ProcessLanguages(m_temp.Path()), 0) << m_builder.LastLine();
    const auto& tables = m_builder.m_SetupLanguages;
    ASSERT_EQ(tables.GetCount(), 4u);
    const char* names[] = {"English", "French", "German", "Dutch"};
    const char* texts[] = {"Next", "Suivant", "Next", "Next"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tables[i]->m_language.m_strName, names[i]);
        // Only the first table may be marked as default. A plain copy of the English table would
        // bring its name, its mark and its number 9 along, so a borrowed table needs its own
        // language data put back.
        EXPECT_EQ(tables[i]->m_language.m_nDefault, i == 0 ? 1 : 0) << names[i];
        ASSERT_NE(tables[i]->FindMessage("IDS_NEXT"), nullptr) << names[i];
        EXPECT_EQ(tables[i]->FindMessage("IDS_NEXT")->m_strText, texts[i]) << names[i];
    }
    EXPECT_EQ(tables[2]->m_language.m_nPrimary, 7) << "the copy describes its own language";
    EXPECT_EQ(tables[2]->m_language.m_strMsgFile, m_temp / "missing.xml");
    EXPECT_TRUE(m_builder.HasLine("> Language added: French (" + french + ")"));
    EXPECT_TRUE(m_builder.HasLine("> Language added: German (Using default language strings)"));
    EXPECT_TRUE(m_builder.HasLine("> Language added: Dutch (Using default language strings)"));
}

TEST_F(ProcessLanguages, TheDefaultLanguageMustBeThereWithItsFile) {
    struct Row {
        const char* file;  // of the default language; null: no default language at all
        int result;
        std::string error;
    } rows[] = {
        {nullptr, 2080, "Error 2080: There is no default language specified for the project."},
        {"", 2081, "Error 2081: Default language \"English\" does not have a messages file specified."},
        {"no-such-file.xml", 2082,
         "Error 2082: Failed to read default messages file: no-such-file.xml (No such file or directory)."},
    };
    // The French entry has a valid file and comes first in the list, so a failure can only be due
    // to the default language.
    for (const Row& row : rows) {
        CContentsBuilder builder;
        AddLanguage(builder, "French", 12, m_temp.Write("french.xml", MessageFile("French", 12, "")), 0);
        // The null check must come before the call, because a std::string cannot be made from a
        // null pointer.
        if (row.file)
            AddLanguage(builder, "English", 9, row.file, 1);
        EXPECT_EQ(builder.CSetupBuilderBase::ProcessLanguages(""), row.result);
        EXPECT_EQ(builder.LastLine(), row.error);
        EXPECT_EQ(builder.m_SetupLanguages.GetCount(), 0u) << "no other language is read first";
    }
}

TEST_F(ProcessLanguages, AMessagesFileNamedTheWindowsWayIsFound) {
    m_temp.Write("Languages/English.xml", MessageFile("English", 9, "<IDS_NEXT>Next</IDS_NEXT>"));
    // As "#VRKDIR#\Languages\English.xml" reads once the program folder is put in.
    const std::string named = m_temp.Path() + "\\LANGUAGES\\english.xml";
    // Differs from the file on disk in its separators and its letter case. The log line below
    // repeats this spelling, not the name found on disk.
    AddLanguage("English", 9, named, 1);
    ASSERT_EQ(m_builder.CSetupBuilderBase::ProcessLanguages(""), 0) << m_builder.LastLine();
    ASSERT_EQ(m_builder.m_SetupLanguages.GetCount(), 1u);
    EXPECT_TRUE(m_builder.HasLine("> Default language added: English (" + named + ")"));
}

TEST_F(ProcessLanguages, AnUnreadableDefaultMessagesFileSaysWhy) {
    // Both paths exist: one is well-formed XML with another root element, the other is a folder.
    // The reason in parentheses is what tells them apart from a missing file.
    struct Row {
        std::string file;
        std::string reason;
    } rows[] = {
        {m_temp.Write("plain.xml", "<Other/>"), "no VRK70Messages element"},
        {m_temp.MakeFolder("folder.xml"), "Is a directory"},
    };
    for (const Row& row : rows) {
        CContentsBuilder builder;
        AddLanguage(builder, "English", 9, row.file, 1);
        EXPECT_EQ(builder.CSetupBuilderBase::ProcessLanguages(""), 2082);
        EXPECT_EQ(builder.LastLine(),
                  "Error 2082: Failed to read default messages file: " + row.file + " (" + row.reason + ").");
    }
}

CQNFont Font(const std::string& face, int weight = 400) {
    CQNFont font;
    font.FontName = face;
    font.Weight = weight;
    return font;
}

TEST(CollectFonts, BackgroundTextsAndCustomScreenFontsAreCarriedOnce) {
    CTestRoots roots;
    CContentsBuilder builder;
    // Headline and footer share a face but differ in weight, 400 and 700, and so count as two
    // fonts. The sub-heading's font must be left out because its text is empty.
    CMainWindowSettings& window = builder.m_ProjectData.MainWindow;
    window.ShowBackGroundWindow = 1;
    window.Headline = "Welcome";
    window.HeadlineFont = Font("DejaVu Sans");
    window.SubHeading = "";
    window.SubHeadingFont = Font("DejaVu Serif");  // no text, no font
    window.Footer = "(c)";
    window.FooterFont = Font("DejaVu Sans", 700);

    // m_nCustomFonts is not set here, so the font in the style must not count. It is DejaVu Serif,
    // like that of the empty sub-heading, so its absence from the result covers both rules.
    auto* themed = new CTypedTestScreen(SCREEN_TYPE_STATICTEXT, "Themed");
    themed->GetStyle().m_fonts[STYLE_FONT_BODY] = Font("DejaVu Serif");
    builder.m_BeforeInstallingScreens.AddTail(themed);
    auto* custom = new CTypedTestScreen(SCREEN_TYPE_STATICTEXT, "Custom");
    custom->GetStyle().m_nCustomFonts = 1;
    // The slots first get the headline's font, which is carried already, so this screen adds just
    // one new font, the heading's.
    for (CQNFont& font : custom->GetStyle().m_fonts)
        font = Font("DejaVu Sans");
    custom->GetStyle().m_fonts[STYLE_FONT_HEADING] = Font("DejaVu Sans Mono");
    // Uninstall screens give their fonts whether or not an uninstaller is made.
    builder.m_UninstallData.CreateUninstall = 0;
    builder.m_UninstallData.AfterScreens.AddTail(custom);

    ASSERT_EQ(builder.CSetupBuilderBase::CollectFonts(), 0);
    std::vector<std::string> faces;
    for (const auto& font : builder.m_FontManager.m_fonts)
        faces.push_back(font->m_faceName + "/" + std::to_string(font->m_weight));
    EXPECT_EQ(faces, (std::vector<std::string>{"DejaVu Sans/400", "DejaVu Sans/700", "DejaVu Sans Mono/400"}))
        << "the heading's font comes first of a screen's";
    EXPECT_EQ(builder.CountLinesStarting("> Font added: "), 3);
    EXPECT_FALSE(builder.m_FontManager.m_fonts[0]->m_fontData.empty());
}

class CollectFontsOfAProject : public BuilderTest {};

TEST_F(CollectFontsOfAProject, AnExcludedFaceIsNeverEmbeddedWhateverItsCase) {
    // Names are separated by commas and compared without regard to surrounding spaces or letter
    // case, so the second one matches DejaVu Sans.
    Doc().m_Preferences.ExcludeFonts = "Tahoma, dejavu SANS ";
    CContentsBuilder builder(&Doc());
    builder.m_ProjectData.MainWindow.ShowBackGroundWindow = 1;
    builder.m_ProjectData.MainWindow.Headline = "Welcome";
    builder.m_ProjectData.MainWindow.HeadlineFont = Font("DejaVu Sans");
    // With the other two texts empty, the headline's font is the only candidate. Excluding it
    // leaves the list empty, and the step still succeeds.
    builder.m_ProjectData.MainWindow.SubHeading = "";
    builder.m_ProjectData.MainWindow.Footer = "";
    ASSERT_EQ(builder.CSetupBuilderBase::CollectFonts(), 0);
    EXPECT_EQ(builder.m_FontManager.m_fonts.GetCount(), 0u);
    EXPECT_FALSE(builder.HasLineStarting("> Font added"));
}

} // namespace
