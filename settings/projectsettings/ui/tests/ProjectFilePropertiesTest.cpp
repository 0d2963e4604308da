/*
 * Checks the project file properties sheet at two levels: the fill function writes the facts of
 * the document and its file into two page objects without showing a window, and the whole sheet is
 * driven as a modal dialog through a scripted button press. The fixture seeds versions and an
 * author in the document and clears its modified flag. OK is then expected to store the texts in
 * the document and the profile, while Cancel must leave the document as seeded.
 */
#include "model/document/tests/DocumentFixture.h"
#include "platform/AppProfile.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtText.h"
#include "settings/projectsettings/ui/ProjFilePropsPages.h"
#include "settings/projectsettings/ui/ProjectFileProperties.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <fstream>

VRK_IMPLEMENT_SERIAL(CDocTestScreen, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

class ProjectFileProperties : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        Doc().m_ProjectData.ProjFileCreatedVer = "9.0.1.0";
        Doc().m_ProjectData.ProjFileSavedVer = "9.0.2.0";
        Doc().m_ProjectData.ProjFileAuthor = "Ann";
        // Cleared last, so that a modified document at the end of a test can only come from the
        // sheet.
        Doc().SetModifiedFlag(false);
    }
    // Shows the sheet, lets ACT change its pages, then presses BUTTON.
    int Show(int button, std::function<void(CPropertySheet&)> act = {}) {
        // The hook must be in place before the sheet opens, because the call below returns only
        // after a button has closed it.
        WhenModalShown([button, act](QWidget* w) {
            auto* sheet = static_cast<CPropertySheet*>(w);
            if (act)
                act(*sheet);
            sheet->PressButton(button);
        });
        return ShowProjectFileProperties(Doc());
    }
};

TEST_F(ProjectFileProperties, AnUnsavedProjectShowsUnsavedDocumentAndItsVersions) {
    CProjFilePropsGeneral general;
    CProjFilePropsStats stats;
    FillProjectFileProperties(Doc(), general, stats);
    for (const std::string* text : {&general.m_strFileName, &stats.m_strSize, &stats.m_strCreated,
                                    &stats.m_strModified, &stats.m_strAccessed})
        EXPECT_EQ(*text, "Unsaved Document");
    EXPECT_EQ(stats.m_strCreatedVersion, "9.0.1.0");
    EXPECT_EQ(stats.m_strSavedVersion, "9.0.2.0");
    EXPECT_EQ(general.m_strAuthor, "Ann");
}

TEST_F(ProjectFileProperties, AFileShowsItsFactsAndAVanishedOneShowsUnknown) {
    const std::string path = m_t / "p.vrk";
    // The unnamed stream closes at the end of this statement, so the five characters are on disk
    // before the size is read as "5".
    std::ofstream(path) << "12345";
    Doc().SetPathName(path);
    CProjFilePropsGeneral general;
    CProjFilePropsStats stats;
    FillProjectFileProperties(Doc(), general, stats);
    EXPECT_EQ(general.m_strFileName, path);
    EXPECT_EQ(stats.m_strSize, "5");
    // "Monday, December 14, 2026 - 06:20:00"
    EXPECT_NE(stats.m_strModified.find(", "), std::string::npos);
    EXPECT_NE(stats.m_strModified.find(" - "), std::string::npos);
    EXPECT_NE(stats.m_strCreated, "Unknown");

    std::filesystem::remove(path);
    // The document still holds the path and the pages still hold the earlier facts, so this also
    // shows that a second fill overwrites them: the size falls back to "0", the times to
    // "Unknown".
    FillProjectFileProperties(Doc(), general, stats);
    EXPECT_EQ(stats.m_strSize, "0");
    for (const std::string* text : {&stats.m_strCreated, &stats.m_strModified, &stats.m_strAccessed})
        EXPECT_EQ(*text, "Unknown");
}

TEST_F(ProjectFileProperties, OKStoresTheTextsRemembersTheAuthorAndAlwaysMarksTheProjectModified) {
    const size_t undoStates = Doc().GetUndoCount();
    // No text is edited here, yet OK still marks the document and adds one undo state.
    EXPECT_EQ(Show(IDOK), IDOK);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Doc().GetUndoCount(), undoStates + 1);
    EXPECT_EQ(GetProfileString("Preferences", "LastAuthor"), "Ann");

    EXPECT_EQ(Show(IDOK,
                   [](CPropertySheet& sheet) {
                       auto* general = static_cast<CProjFilePropsGeneral*>(sheet.GetPage(0));
                       EXPECT_TRUE(general->FileNameEdit()->isReadOnly());
                       general->AuthorEdit()->setText("Bea");
                       general->CommentsEdit()->setPlainText("two\nlines");
                   }),
              IDOK);
    EXPECT_EQ(Doc().m_ProjectData.ProjFileAuthor, "Bea");
    EXPECT_EQ(Doc().m_ProjectData.ProjFileNotes, "two\nlines");
    EXPECT_EQ(GetProfileString("Preferences", "LastAuthor"), "Bea");
    // The default "absent" tells a key stored as empty text from one that was never written.
    for (const char* key : {"LastCompany", "LastURL", "LastEmail"})
        EXPECT_EQ(GetProfileString("Preferences", key, "absent"), "") << key;
}

TEST_F(ProjectFileProperties, CancelStoresNothing) {
    EXPECT_EQ(Show(IDCANCEL,
                   [](CPropertySheet& sheet) {
                       static_cast<CProjFilePropsGeneral*>(sheet.GetPage(0))->AuthorEdit()->setText("Bea");
                   }),
              IDCANCEL);
    EXPECT_EQ(Doc().m_ProjectData.ProjFileAuthor, "Ann");
    EXPECT_FALSE(Doc().IsModified());
}

} // namespace
