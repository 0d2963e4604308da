// The new-project wizard's pages, driven offscreen with seeded answers.
#include "cmake/TestPaths.h"
#include "common/ui/QNColorPicker.h"
#include "model/base/VRKLanguageMap.h"
#include "model/document/DesignDoc.h"
#include "platform/qt/QtText.h"
#include "settings/projectsettings/ui/NewProjectWizardFlow.h"
#include "common/ui/OSCheckTreeCtrl.h"
#include "settings/projectsettings/ui/ProjectWizardFirstPages.h"
#include "settings/projectsettings/ui/ProjectWizardLastPages.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// The order must match the wizard's page ids, since GoTo and the tests compare these values with
// currentId: general is 0 and options is 7.
enum Page { general, platform, sourceDir, windowStyle, theme, languages, runtimes, options };

// Gives each test a new document and a seeded wizard over a private copy of the data folder. Tests
// set a page's fields before GoTo shows that page, then work its controls, and read the fields
// again once the page has been left.
class ProjectWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A copy, so that a test can delete a data file without touching the source tree.
        fs::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"), fs::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>();
        m_doc->OnNewDocument();
        m_wizard = std::make_unique<CProjectWizard>(*m_doc);
        SeedProjectWizard(*m_wizard, *m_doc);
        // A source folder that exists, so that Next passes that page without a question.
        m_wizard->SourceDir().m_strSourceDir = m_t.MakeFolder("files");
    }
    // The wizard holds a reference to the document, so it goes first, while the document, the
    // prompt and the folders still exist.
    void TearDown() override { m_wizard.reset(); }

    // Shows the wizard and goes Next up to PAGE.
    void GoTo(int page) {
        // QWizard starts on its first page only when none is current yet, so a later GoTo in the
        // same test carries on from the page it is on. The loop only moves forward; for a page
        // already passed it does nothing.
        m_wizard->show();
        while (m_wizard->currentId() < page) {
            const int before = m_wizard->currentId();
            m_wizard->next();
            // Without this check a page that refuses Next would keep the loop running for ever.
            ASSERT_NE(m_wizard->currentId(), before) << "Next refused on page " << before;
        }
    }
    QListWidgetItem* Item(QListWidget* list, const char* text) {
        // MatchFixedString compares the whole text without regard to case, so "Spanish" does not
        // find an item that reads "Spanish *". The marker is part of what is being tested.
        const auto found = list->findItems(QString::fromLatin1(text), Qt::MatchFixedString);
        return found.isEmpty() ? nullptr : found.first();
    }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    std::unique_ptr<CDesignDoc> m_doc;
    std::unique_ptr<CProjectWizard> m_wizard;
};

TEST_F(ProjectWizardTest, PagesComeInOrderWithTheirHelpTopicsAndSidePicture) {
    const char* const topics[] = {"PROJ_WIZ_GENERAL_INFORMATION", "PROJ_WIZ_PLATFORM", "PROJ_WIZ_SOURCE_FOLDER",
                                  "PROJ_WIZ_WINDOW_SETTINGS",     "PROJ_WIZ_THEME",    "PROJ_WIZ_MULTILINGUAL",
                                  "PROJ_WIZ_DEPENDENCIES",        "PROJ_WIZ_OPTIONAL_FEATURES"};
    // Every page has been entered by the time the loop below looks at it, and no prompt may have
    // appeared on the way, as the last check confirms.
    GoTo(options);
    for (int id = 0; id < 8; ++id) {
        auto* page = dynamic_cast<CProjectWizardPage*>(m_wizard->page(id));
        ASSERT_NE(page, nullptr);
        EXPECT_STREQ(page->HelpTopic(), topics[id]);
        EXPECT_TRUE(page->Picture()->Image().IsLoaded()) << "the JPEG side picture, found by its content";
    }
    EXPECT_TRUE(m_wizard->button(QWizard::FinishButton)->isVisible());
    EXPECT_EQ(m_prompt.Messages().size(), 0u);
}

TEST_F(ProjectWizardTest, WindowSettingsEnableOnlyTheChosenStylesControls) {
    // A value of -1 means no choice. The background group follows the window style alone, while
    // the controls of one background need both: {1, 2} enables only the image controls, and {1,
    // -1} enables the radios but none of the controls under them.
    const struct {
        int window, background;
        bool group, solid, gradient, image;
    } cases[] = {
        {0, 0, false, false, false, false}, {1, 0, true, true, false, false},  {1, 1, true, false, true, false},
        {1, 2, true, false, false, true},   {-1, -1, false, false, false, false}, {1, -1, true, false, false, false},
    };
    for (const auto& c : cases) {
        // A new wizard for each row, because the fields are set before the page is first shown.
        // The source folder must be set again too, or Next would stop there with a question.
        m_wizard = std::make_unique<CProjectWizard>(*m_doc);
        SeedProjectWizard(*m_wizard, *m_doc);
        m_wizard->SourceDir().m_strSourceDir = m_t.Path();
        CProjectWizardWindowStyle& page = m_wizard->WindowStyle();
        page.m_nWindowStyle = c.window;
        page.m_nBackgroundStyle = c.background;
        GoTo(windowStyle);
        const std::string at = std::to_string(c.window) + "," + std::to_string(c.background);
        // For -1 no index is equal, so this also proves that no radio is checked.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(page.WindowStyleRadio(i)->isChecked(), i == c.window) << at;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(page.BackgroundRadio(i)->isChecked(), i == c.background) << at;
        EXPECT_EQ(page.BackgroundRadio(0)->isEnabled(), c.group) << at;
        EXPECT_EQ(page.SolidPicker()->isEnabled(), c.solid) << at;
        EXPECT_EQ(page.GradientTopPicker()->isEnabled(), c.gradient) << at;
        EXPECT_EQ(page.GradientBottomPicker()->isEnabled(), c.gradient) << at;
        EXPECT_EQ(page.ImageEdit()->isEnabled(), c.image) << at;
        EXPECT_EQ(page.BrowseButton()->isEnabled(), c.image) << at;
    }
    // A seeded gradient under the plain wizard: the click on the background style enables the
    // background radios and the gradient pickers only.
    m_wizard = std::make_unique<CProjectWizard>(*m_doc);
    // SeedProjectWizard is not called for this wizard, so the folder is given by hand to get past
    // the source page.
    m_wizard->SourceDir().m_strSourceDir = m_t.Path();
    CProjectWizardWindowStyle& page = m_wizard->WindowStyle();
    page.m_nWindowStyle = 0;
    page.m_nBackgroundStyle = 1;
    GoTo(windowStyle);
    // Background 1 was already set while its group was disabled, so the click on the window style
    // alone must bring the gradient pickers to life.
    page.WindowStyleRadio(1)->click();
    EXPECT_TRUE(page.BackgroundRadio(2)->isEnabled());
    EXPECT_TRUE(page.GradientTopPicker()->isEnabled());
    EXPECT_FALSE(page.SolidPicker()->isEnabled());
    EXPECT_FALSE(page.ImageEdit()->isEnabled());
}

TEST_F(ProjectWizardTest, SourceFolderNextWithoutAFolderAsks) {
    CProjectWizardSourceDirPage& page = m_wizard->SourceDir();
    // Undoes the fixture's folder, so that Next has something to ask about.
    page.m_strSourceDir.clear();
    GoTo(sourceDir);
    // Queued before Next, because the question is raised and answered inside that call.
    m_prompt.QueueAnswer(IDNO);
    m_wizard->next();
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Notice");
    EXPECT_EQ(m_prompt.Messages()[0].type, unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(m_wizard->currentId(), sourceDir) << "No keeps the page";
    // Offscreen, the window may not be active and the application then reports no focus widget;
    // the wizard's own focus widget is used instead.
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget() : m_wizard->focusWidget(), page.FolderEdit());

    m_prompt.QueueAnswer(IDYES);
    m_wizard->next();
    EXPECT_EQ(m_wizard->currentId(), windowStyle) << "Yes skips the step";

    // Back on the source page, a real folder replaces the empty one. The message count stays at 2,
    // from the No and the Yes above.
    m_wizard->back();
    page.FolderEdit()->setText(ToQt(m_t.Path()));
    m_wizard->next();
    EXPECT_EQ(m_prompt.Messages().size(), 2u) << "an existing folder goes on without a question";
    EXPECT_EQ(page.m_strSourceDir, m_t.Path());
}

TEST_F(ProjectWizardTest, LanguagesNeedOneWithALanguageFileAsDefault) {
    CProjectWizardLanguages& page = m_wizard->Languages();
    GoTo(languages);
    QListWidget* list = page.LanguageList();
    ASSERT_NE(Item(list, "English *"), nullptr) << "a language with its file is marked";
    ASSERT_NE(Item(list, "Spanish"), nullptr);
    EXPECT_EQ(Item(list, "English *")->checkState(), Qt::Checked) << "the project's languages are checked";

    // Three refusals follow in turn, each by a different rule. Nothing is checked; then only
    // Spanish, which has no language file; then English as well, while Spanish, made the default
    // when it stood alone, stays the default.
    Item(list, "English *")->setCheckState(Qt::Unchecked);
    m_wizard->next();
    Item(list, "Spanish")->setCheckState(Qt::Checked);
    m_wizard->next();
    EXPECT_EQ(FromQt(page.DefaultList()->currentText()), "Spanish") << "the only language becomes the default";
    Item(list, "English *")->setCheckState(Qt::Checked);
    m_wizard->next();
    EXPECT_EQ(m_wizard->currentId(), languages);
    ASSERT_EQ(m_prompt.Messages().size(), 3u);
    EXPECT_EQ(m_prompt.Messages()[0].text, "You must check at least one language.");
    EXPECT_EQ(m_prompt.Messages()[1].text, "You must select at least one language that has a language file "
                                           "installed.\r\nThese languages are denoted with an asterix (*)");
    EXPECT_EQ(m_prompt.Messages()[2].text, "Your default language does not have a language file installed.\r\n"
                                           "Choose one of your selected languages that has an asterix (*)\r\n"
                                           "beside it as your default language instead.");
    for (const auto& message : m_prompt.Messages())
        EXPECT_EQ(message.caption, "Notice");

    // The default list shows plain names, without the marker that the language list adds.
    const int english = page.DefaultList()->findText("English");
    page.DefaultList()->setCurrentIndex(english);
    // Setting the index from code does not emit activated, so the signal is sent by hand to stand
    // for the user's pick.
    emit page.DefaultList()->activated(english);
    m_wizard->next();
    EXPECT_EQ(m_wizard->currentId(), runtimes);
    ASSERT_EQ(page.m_Languages.GetCount(), 2u);
    // Exactly one entry may carry the default flag: 1 for English and 0 for Spanish.
    for (const auto& language : page.m_Languages)
        EXPECT_EQ(language->m_nDefault, language->m_strName == "English" ? 1 : 0) << language->m_strName;

    // Unchecking the default drops it; the first remaining language becomes the default.
    m_wizard->back();
    Item(list, "English *")->setCheckState(Qt::Unchecked);
    // Checked without pressing Next: unticking the box updates the page's languages at once.
    ASSERT_EQ(page.m_Languages.GetCount(), 1u);
    EXPECT_EQ(page.m_Languages[0]->m_strName, "Spanish");
    EXPECT_EQ(page.m_Languages[0]->m_nDefault, 1);
}

TEST_F(ProjectWizardTest, DependenciesKeepTheirChecksAndTheScanNeedsAFile) {
    CProjectWizardRuntimesPage& page = m_wizard->Runtimes();
    // With the scan off, Next does not ask for a project file, which the first half of the test
    // relies on.
    page.m_bScanVB = false;
    GoTo(runtimes);
    QListWidget* list = page.ModuleList();
    // Rows 0 and 2 are used below, so a shorter list must stop the test here.
    ASSERT_GE(list->count(), 3);
    EXPECT_FALSE(page.FileEdit()->isEnabled());
    // Ticked in the order 2, 0, so that names coming back as 0, 2 show that the list's order
    // decides and not the order of the clicks.
    list->item(2)->setCheckState(Qt::Checked);
    list->item(0)->setCheckState(Qt::Checked);
    // Leaving and entering the page again must not lose the ticks.
    m_wizard->back();
    m_wizard->next();
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);
    m_wizard->next();
    EXPECT_EQ(page.m_ModuleNames,
              (std::vector<std::string>{FromQt(list->item(0)->text()), FromQt(list->item(2)->text())}));
    EXPECT_LT(page.m_ModuleNames[0], page.m_ModuleNames[1]) << "in the list's sorted order";

    m_wizard->back();
    page.ScanCheck()->click();
    EXPECT_TRUE(page.FileEdit()->isEnabled());
    EXPECT_TRUE(page.VersionRadio(1)->isChecked()) << "the seeded Visual Basic 6.0";
    // Two refusals in turn: an empty name first, then a path with no file behind it. The page
    // stays current after both.
    page.FileEdit()->clear();
    m_wizard->next();
    page.FileEdit()->setText(ToQt(m_t.Path() + "/missing.vbp"));
    m_wizard->next();
    EXPECT_EQ(m_wizard->currentId(), runtimes);
    ASSERT_EQ(m_prompt.Messages().size(), 2u);
    EXPECT_EQ(m_prompt.Messages()[0].text, "Specify a Visual Basic project file.");
    EXPECT_EQ(m_prompt.Messages()[1].text, "The specified Visual Basic project file does not exist.");
}

TEST_F(ProjectWizardTest, FinishAcceptsNoOperatingSystemAndTheAnswersReadBack) {
    // Set in the field before the page is first shown and never typed, so finding it after Finish
    // proves that it went into the edit and back. The other answers are entered through the
    // controls.
    m_wizard->General().m_strURL = "http://example.org";
    GoTo(general);
    m_wizard->General().CompanyEdit()->setText("Acme");
    m_wizard->General().ProductEdit()->clear();
    GoTo(platform);
    m_wizard->Platform().PlatformRadio(1)->click();
    GoTo(sourceDir);
    m_wizard->SourceDir().SubfoldersCheck()->setChecked(false);
    GoTo(windowStyle);
    m_wizard->WindowStyle().WindowStyleRadio(1)->click();
    m_wizard->WindowStyle().BackgroundRadio(2)->click();
    // A bare file name is enough: no check of the image stops Next, as the empty message list at
    // the end shows.
    m_wizard->WindowStyle().ImageEdit()->setText("back.png");
    GoTo(theme);
    m_wizard->Theme().ThemeList()->setCurrentIndex(m_wizard->Theme().ThemeList()->findText("Slate"));
    EXPECT_EQ(m_doc->m_ProjectData.ProjectTheme, "Slate") << "the project follows the theme shown";
    GoTo(options);
    // From here on the local name hides the enumerator, so GoTo(options) has to come before it.
    CProjectWizardOptionsPage& options = m_wizard->Options();
    options.UninstallCheck()->setChecked(false);
    // One zero for each entry means that no system is ticked. The vector keeps its size, and the
    // call below carries it into the tree, from which Finish must read the same zeros back.
    options.OSTree()->m_condition.assign(options.m_condition.size(), 0);
    options.OSTree()->UpdateTreeFromCondition();
    m_wizard->button(QWizard::FinishButton)->click();
    EXPECT_EQ(m_wizard->result(), int(QDialog::Accepted)) << "Finish with no operating system ticked";
    EXPECT_EQ(m_prompt.Messages().size(), 0u);

    EXPECT_EQ(m_wizard->General().m_strCompany, "Acme");
    EXPECT_EQ(m_wizard->General().m_strProductName, "");
    EXPECT_EQ(m_wizard->General().m_strURL, "http://example.org");
    EXPECT_EQ(m_wizard->Platform().m_nPlatform, 1);
    EXPECT_FALSE(m_wizard->SourceDir().m_bIncludeSubfolders);
    EXPECT_EQ(m_wizard->WindowStyle().m_nWindowStyle, 1);
    EXPECT_EQ(m_wizard->WindowStyle().m_nBackgroundStyle, 2);
    EXPECT_EQ(m_wizard->WindowStyle().m_strImagePath, "back.png");
    // The test never touches the solid colour, and the background chosen is the image; the value
    // must still come through the page unchanged.
    EXPECT_EQ(m_wizard->WindowStyle().m_clrSolid, 0x808000u);
    EXPECT_EQ(m_wizard->Theme().m_strTheme, "Slate");
    EXPECT_FALSE(options.m_bUninstall);
    EXPECT_TRUE(options.m_bLogFiles);
    EXPECT_EQ(options.m_condition, OSCondition(options.m_condition.size(), 0));
}

TEST_F(ProjectWizardTest, ThemePageWithoutTheSampleScreenOnlyChangesTheAnswer) {
    // The run with the sample must come first, because the file deleted for the second run is not
    // put back.
    for (bool sample : {true, false}) {
        if (!sample)
            fs::remove(m_t.Path() + "/bin/Screens/Select Shortcut Folder/Select Shortcut Folder.dat");
        // The first run leaves "Meadow" in the project, which would hide that the second run
        // changes nothing.
        m_doc->m_ProjectData.ProjectTheme = "Default";
        m_wizard = std::make_unique<CProjectWizard>(*m_doc);
        SeedProjectWizard(*m_wizard, *m_doc);
        m_wizard->SourceDir().m_strSourceDir = m_t.Path();
        CProjectWizardThemePage& page = m_wizard->Theme();
        GoTo(theme);
        EXPECT_EQ(page.ThemeList()->count(), 3) << sample;
        // Changing the index is enough here, with no activated signal: the page's answer follows
        // at once in both runs, but the document follows only when there is a sample screen.
        page.ThemeList()->setCurrentIndex(page.ThemeList()->findText("Meadow"));
        EXPECT_EQ(page.m_strTheme, "Meadow") << sample;
        EXPECT_EQ(page.SampleScreen() != nullptr, sample);
        EXPECT_EQ(m_doc->m_ProjectData.ProjectTheme, sample ? "Meadow" : "Default")
            << "only a theme shown on the sample becomes the project's";
    }
}

} // namespace
