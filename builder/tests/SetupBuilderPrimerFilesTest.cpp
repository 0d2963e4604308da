/*
 * Checks how a builder gathers the files a setup needs while it starts, and how it fills in the
 * paths of the archive object. Primer files come from the project's own list and from scrolling
 * texts on screens that load a file; CollectPrimerFiles merges both into m_PrimerFilePaths and
 * gives the archive a pointer to that list. Screen messages are then rewritten to the place where
 * the file will lie at run time. The calls are qualified with CSetupBuilderBase, so the base
 * class's own step runs whatever the test builder has under that name.
 */
#include "builder/SetupArchive.h"
#include "builder/tests/ContentsFixture.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Members are destroyed in reverse order: the archive, which holds a pointer into the builder,
// goes first, then the builder, and the folder with the files last.
class CollectPrimerFiles : public ::testing::Test {
protected:
    CPrimerFile* AddPrimer(const std::string& path, std::vector<std::string> configs = {"All"}) {
        auto* primer = new CPrimerFile;
        primer->SourcePath = path;
        primer->BuildConfigs = std::move(configs);
        return m_builder.m_ProjectData.PrimerFiles.AddTail(primer);
    }
    // A screen whose scrolling text names its file in each language given (name, file).
    CVRKScreenBase* AddTextScreen(CObjectList<CVRKScreenBase>& list, int type, const std::string& name,
                                  std::vector<std::pair<std::string, std::string>> files) {
        auto* screen = new CTypedTestScreen(type, name);
        // Tests find this control again by its number, 400. The second argument says that it loads
        // its text from a file, without which the file message is ignored.
        screen->AddControl(new CTestScrollingText(400, true));
        // Adds one language table per pair, in the order given, so the table index passed to
        // Message() is the position of the pair.
        for (const auto& [language, file] : files) {
            auto* table = new CVRKLanguageFile;
            table->m_language.m_strName = language;
            table->m_messages.AddTail(new CVRKMessageID("IDS_CTRL_SCROLLTEXT_TEXT", "text"));
            table->m_messages.AddTail(new CVRKMessageID("IDS_CTRL_SCROLLTEXT_FILE", file));
            screen->GetLanguages().AddTail(table);
        }
        list.AddTail(screen);
        return screen;
    }
    // The id must exist in that table, as the result of the search is used without a check.
    std::string Message(CVRKScreenBase* screen, size_t table, const std::string& id) {
        return screen->GetLanguages()[table]->FindMessage(id)->m_strText;
    }

    CTempFolder m_temp;
    CContentsBuilder m_builder;
    CSetupArchive m_archive;
};

TEST_F(CollectPrimerFiles, ConfigurationPrimerFilesGoToTheArchive) {
    // Without an archive there is nothing to hand the list to, so the step returns 1010.
    EXPECT_EQ(m_builder.CSetupBuilderBase::CollectPrimerFiles(nullptr), 1010);
    const std::string tool = m_temp.Write("tools/tool.dll", "x");
    AddPrimer(tool);
    // This path is not written to disk, yet the step reports no missing file for it: a file of
    // another configuration is dropped before its existence is checked.
    AddPrimer(m_temp / "release.dll", {"Release"});
    AddPrimer(m_temp / "missing.dll");
    // Exists on disk, so its absence from the list below can only come from the step stopping at
    // missing.dll.
    AddPrimer(m_temp.Write("never.dll"));

    EXPECT_EQ(m_builder.CSetupBuilderBase::CollectPrimerFiles(&m_archive), 2050);
    EXPECT_EQ(m_builder.LastLine(), "Error 2050: Primer file not found: " + m_temp / "missing.dll");
    EXPECT_TRUE(m_builder.HasLine("> Primer File Excluded: " + m_temp / "release.dll"));
    EXPECT_EQ(m_builder.m_ProjectData.PrimerFiles.GetCount(), 3u) << "the excluded file leaves the build copy";
    EXPECT_EQ(m_builder.m_PrimerFilePaths, (std::vector<std::string>{tool, m_temp / "missing.dll"}))
        << "the missing file is listed; nothing after it";
    // The archive gets the address of the builder's list and not a copy, even when the step fails.
    // The builder has to outlive that use.
    EXPECT_EQ(m_archive.m_pPrimerFiles, &m_builder.m_PrimerFilePaths);
}

// The setup keeps its text in code page 1252: a plain text file holding a character that code
// page cannot hold is refused by name, every such file reported; an HTML page names its own
// encoding to the browser that shows it and goes in as it is.
TEST_F(CollectPrimerFiles, APlainTextTheSetupCannotHoldIsRefusedByNameAndAnHtmlPageKeepsItsBytes) {
    const std::string chinese = m_temp.Write("docs/chinese.txt", "\xE4\xB8\xAD");
    // Starts with the three bytes of the UTF-8 mark. They count in the reported offset, so the
    // character stands at byte 3 here and at byte 0 in the file without a mark.
    const std::string cyrillic = m_temp.Write("docs/cyrillic.txt", "\xEF\xBB\xBF\xD0\x96");
    const std::string page = m_temp.Write("docs/page.html", "<meta charset=\"utf-8\">\xE4\xB8\xAD");
    AddTextScreen(m_builder.m_BeforeInstallingScreens, SCREEN_TYPE_LICENSE, "License", {{"English", chinese}});
    CVRKScreenBase* html =
        AddTextScreen(m_builder.m_BeforeInstallingScreens, SCREEN_TYPE_SCROLLINGTEXT, "Page", {{"English", page}});
    // FindControl returns the base type. The cast holds because AddTextScreen created control 400
    // as a CTestScrollingText.
    static_cast<CTestScrollingText*>(html->FindControl(400))->m_html = true;
    AddTextScreen(m_builder.m_AfterInstallingScreens, SCREEN_TYPE_SCROLLINGTEXT, "Read Me", {{"English", cyrillic}});

    EXPECT_EQ(m_builder.CSetupBuilderBase::CollectPrimerFiles(&m_archive), 2056);
    EXPECT_TRUE(m_builder.HasLine("Error 2056: Text file of screen \"License\" holds character U+4E2D at line 1 (byte "
                                  "offset 0), which the setup's text (code page 1252) cannot hold: " + chinese));
    EXPECT_TRUE(m_builder.HasLine("Error 2056: Text file of screen \"Read Me\" holds character U+0416 at line 1 (byte "
                                  "offset 3), which the setup's text (code page 1252) cannot hold: " + cyrillic));
    // Both text files are reported although the first alone fails the step, and the HTML page adds
    // no error.
    EXPECT_EQ(m_builder.GetErrorCount(), 2);

    // A fresh builder with the page alone, because the first one still has the two refused screens
    // and their errors.
    CContentsBuilder again;
    CVRKScreenBase* alone =
        AddTextScreen(again.m_BeforeInstallingScreens, SCREEN_TYPE_SCROLLINGTEXT, "Page", {{"English", page}});
    static_cast<CTestScrollingText*>(alone->FindControl(400))->m_html = true;
    ASSERT_EQ(again.CSetupBuilderBase::CollectPrimerFiles(&m_archive), 0) << again.LastLine();
    EXPECT_EQ(again.m_PrimerFilePaths, std::vector<std::string>{page}) << "the page goes in from where it is";
    EXPECT_EQ(again.GetErrorCount(), 0);
}

// Primer files all end up in one folder at run time, so the file name alone has to be unique,
// without regard to case as on Windows. The same path listed twice is no clash: "Data.bin"
// repeated passes, and "data.BIN" from folder b is refused.
TEST_F(CollectPrimerFiles, TwoFilesOfOneNameFromDifferentFoldersAreRefused) {
    const std::string first = m_temp.Write("a/Data.bin", "a");
    const std::string second = m_temp.Write("b/data.BIN", "b");
    AddPrimer(first);
    AddPrimer(first);
    AddPrimer(second);
    EXPECT_EQ(m_builder.CSetupBuilderBase::CollectPrimerFiles(&m_archive), 2058);
    EXPECT_EQ(m_builder.LastLine(),
              "Error 2058: Primer files from different folders have the same file name: " + first + " and " + second);
    EXPECT_EQ(m_builder.GetErrorCount(), 1);
}

TEST_F(CollectPrimerFiles, ScrollingTextFilesBecomePrimerFilesOfTheLaunchFolder) {
    const std::string license = m_temp.Write("docs/license.txt", "terms");
    const std::string readme = m_temp.Write("docs/readme.txt", "notes");
    // The French file is not written to disk. That costs a warning and not an error, and its
    // message keeps the path as it was.
    CVRKScreenBase* text = AddTextScreen(m_builder.m_BeforeInstallingScreens, SCREEN_TYPE_LICENSE, "License",
                                         {{"English", license}, {"French", m_temp / "docs/licence.txt"}});
    // Only the first file message of a table counts on a scrolling-text screen.
    text->GetLanguages()[0]->m_messages.AddTail(new CVRKMessageID("IDS_CTRL_SCROLLTEXT_FILE", readme));
    AddTextScreen(m_builder.m_DuringInstallingScreens.GetScreens(), SCREEN_TYPE_SCROLLINGTEXT, "Progress",
                  {{"English", readme}});
    CVRKScreenBase* off = AddTextScreen(m_builder.m_AfterInstallingScreens, SCREEN_TYPE_SCROLLINGTEXT, "Typed",
                                        {{"English", readme}});
    // With loading switched off, the file message left in the table must have no effect.
    static_cast<CTestScrollingText*>(off->FindControl(400))->m_fromFile = false;

    // A custom screen: each scrolling text that loads a file, by its ordinal.
    auto* custom = new CTypedTestScreen(SCREEN_TYPE_CUSTOM, "Custom");
    const int first = CVRKCtrlBase::GetFirstIDOfType(CTRL_TYPE_SCROLLTEXT);
    custom->AddControl(new CTestScrollingText(first, false));
    CVRKCtrlBase* loading = custom->AddControl(new CTestScrollingText(first + 1, true));
    char id[48];
    // On a custom screen the message id ends with the control's index in at least two digits,
    // which ties each message to its own control. The first control, which loads nothing, gets
    // such a message too, to show that it is ignored.
    std::snprintf(id, sizeof id, "IDS_CTRL_SCROLLTEXT_FILE_%02d", loading->GetIndex());
    char unused[48];
    std::snprintf(unused, sizeof unused, "IDS_CTRL_SCROLLTEXT_FILE_%02d", custom->GetControls()[0]->GetIndex());
    auto* table = new CVRKLanguageFile;
    table->m_language.m_strName = "English";
    table->m_messages.AddTail(new CVRKMessageID(unused, license));
    table->m_messages.AddTail(new CVRKMessageID(id, readme));
    custom->GetLanguages().AddTail(table);
    // Screens shown after an uninstall make their files needed by the uninstaller as well.
    m_builder.m_UninstallData.AfterScreens.AddTail(custom);

    ASSERT_EQ(m_builder.CSetupBuilderBase::CollectPrimerFiles(&m_archive), 0) << m_builder.LastLine();
    // readme.txt is named by the progress screen and by the uninstall screen but is listed once.
    EXPECT_EQ(m_builder.m_PrimerFilePaths, (std::vector<std::string>{license, readme}));
    const auto& primers = m_builder.m_ProjectData.PrimerFiles;
    ASSERT_EQ(primers.GetCount(), 2u);
    EXPECT_EQ(primers[0]->NeededByUninstall, 0);
    EXPECT_EQ(primers[0]->DeleteOnExit, 1);
    // The entry made for the progress screen is marked when the uninstall screen names the same
    // file; license.txt, used during setup alone, stays at 0.
    EXPECT_EQ(primers[1]->NeededByUninstall, 1);
    // The message now names the file in the launch folder, without its source folder "docs".
    EXPECT_EQ(Message(text, 0, "IDS_CTRL_SCROLLTEXT_FILE"), "%TempLaunchFolder%\\license.txt");
    EXPECT_EQ(Message(text, 1, "IDS_CTRL_SCROLLTEXT_FILE"), m_temp / "docs/licence.txt");
    EXPECT_EQ(Message(custom, 0, id), "%TempLaunchFolder%\\readme.txt");
    // A control that loads no file keeps its message unchanged, even though license.txt itself was
    // collected.
    EXPECT_EQ(Message(custom, 0, unused), license);
    EXPECT_EQ(m_builder.GetWarningCount(), 1);
    EXPECT_TRUE(m_builder.HasLine("Warning 7010: Screen \"License\" uses a scrolling text control with the 'load "
                                  "from file' option enabled but the file does not exist: \"" +
                                  m_temp / "docs/licence.txt" + "\" Language: French"));

    // Without an uninstaller its screens are not looked at.
    CContentsBuilder again;
    again.m_UninstallData.CreateUninstall = 0;
    // Moves the custom screen over to the second builder, so the pointer kept in custom is still
    // good.
    std::swap(again.m_UninstallData.AfterScreens, m_builder.m_UninstallData.AfterScreens);
    // The first run replaced this path. It is set back to the real file, so the empty result below
    // comes from CreateUninstall being 0 and not from a file that cannot be found.
    custom->GetLanguages()[0]->FindMessage(id)->m_strText = readme;
    ASSERT_EQ(again.CSetupBuilderBase::CollectPrimerFiles(&m_archive), 0);
    EXPECT_TRUE(again.m_PrimerFilePaths.empty());
    // A later call points the archive at the new builder's list, even when that list is empty.
    EXPECT_EQ(m_archive.m_pPrimerFiles, &again.m_PrimerFilePaths);
}

TEST(InitializeArchive, ThePlatformChoosesTheRuntimeFilesAndAMissingIconIsLeftOut) {
    CTestRoots roots;
    CTempFolder temp;
    const std::string icon = temp.Write("setup.ico", "icon");
    // Only 1 selects the x64 files; 0 and the further value 2 both get those from the x86 folder.
    for (int platform : {0, 1, 2}) {
        CContentsBuilder builder;
        builder.m_config.Platform = platform;
        builder.m_ProjectData.MainWindow.UseCustomIcon = 1;
        // The icon exists for platform 1 alone, so one loop covers both the found and the missing
        // icon.
        builder.m_ProjectData.MainWindow.CustomIcon = platform == 1 ? icon : temp / "gone.ico";
        // Declared after the builder and so destroyed before it, which matters because the archive
        // keeps pointers to the builder and its lists.
        CSetupArchive archive;
        EXPECT_EQ(builder.CSetupBuilderBase::InitializeArchive(nullptr, temp.Path()), 1010);
        // The folder is passed with a trailing slash, and GetTempFolder below must give it back
        // without one.
        ASSERT_EQ(builder.CSetupBuilderBase::InitializeArchive(&archive, temp.Path() + "/"), 0);
        const std::string folder = platform == 1 ? "/x64/" : "/x86/";
        // The first element spells out std::pair to give the list its type; the others follow it.
        // Each path is copied into its pair.
        for (const auto& [path, name] : {std::pair{archive.m_strLauncherPath, "w32wiz.da1"},
                                         {archive.m_strEngineDataFilePath, "w32wiz.da2"},
                                         {archive.m_strLuaLibraryPath, "lua5.1.dll"}}) {
            EXPECT_NE(path.find(folder), std::string::npos) << platform << " " << path;
            // Compares the end of the path with the expected file name, as the folders in front
            // depend on where the test runs.
            EXPECT_EQ(path.substr(path.size() - std::string(name).size()), name);
        }
        EXPECT_EQ(archive.m_strIconPath, platform == 1 ? icon : "");
        EXPECT_EQ(archive.GetTempFolder(), temp.Path());
        EXPECT_EQ(archive.m_strSetupFilePath, temp / "QNDATA.ARC");
        EXPECT_EQ(archive.m_strConfigFilePath, temp / "QNDATA.DAT");
        EXPECT_EQ(archive.m_pArchiveFiles, &builder.m_ArchiveFiles);
        EXPECT_EQ(archive.m_pImageFiles, &builder.m_ImageFiles);
        EXPECT_EQ(archive.m_pBuilder, &builder);
        // The missing icon is left out silently: its path is empty and no warning is counted.
        EXPECT_EQ(builder.GetWarningCount(), 0);
    }
}

} // namespace
