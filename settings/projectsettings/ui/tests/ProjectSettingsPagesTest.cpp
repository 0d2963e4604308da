/*
 * Runs two settings pages without a sheet around them. The usual path is to fill a page from
 * project data, initialise its controls, work them, and ask OnKillActive whether the page may be
 * left. Where values are read back, Store writes them into a second, fresh data object, so they
 * must have travelled through the page. The test prompt records the message boxes, which lets the
 * tests compare both their text and their number.
 */
#include "model/ProjectData.h"
#include "platform/qt/QtText.h"
#include "settings/projectsettings/ui/GenDesignOptions.h"
#include "settings/projectsettings/ui/ProjSettingsLogsPage.h"
#include "testsupport/InstalledService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

TEST(ProjSettingsLogsPage, WithLoggingOnTheNameNeedsABackslash) {
    CTestPrompt prompt;
    const struct {
        bool create;
        const char* name;
        bool accepted;
    } cases[] = {
        {true, "logfile.txt", false},    {true, "\\log.txt", true}, {true, "%AppFolder%\\log.txt", true},
        {false, "", true},               {false, "relative.txt", true},
    };
    // With logging on, "logfile.txt" is refused for want of a backslash while "\log.txt" passes;
    // with it off, even an empty name passes.
    for (const auto& c : cases) {
        CProjectData data;
        data.Create = c.create;
        data.Filename = c.name;
        CProjSettingsLogsPage page;
        page.Fill(data);
        page.OnInitDialog();
        EXPECT_EQ(page.FileEdit()->isEnabled(), c.create);
        // Counted per row because the prompt keeps the messages of earlier rows.
        const size_t before = prompt.Messages().size();
        EXPECT_EQ(page.OnKillActive(), c.accepted) << c.name;
        if (!c.accepted)
            EXPECT_EQ(prompt.Messages().back().text,
                      "Your log file name must specify a full path, such as %AppFolder%\\logfile.txt.");
        else
            EXPECT_EQ(prompt.Messages().size(), before);
        // Store is called after a refusal too: the name must come back unchanged either way.
        CProjectData back;
        page.Store(back);
        EXPECT_EQ(back.Filename, c.name);
    }
}

TEST(ProjSettingsLogsPage, DisabledValuesAreKeptAndNarrowedBack) {
    CProjectData data;
    data.Create = 1;
    data.Filename = "%AppFolder%\\install.log";
    data.WriteMode = 1;
    data.ActionDetailLevel = 2;
    CProjSettingsLogsPage page;
    page.Fill(data);
    page.OnInitDialog();
    EXPECT_TRUE(page.ModeRadio(1)->isChecked());
    EXPECT_EQ(page.DetailList()->currentIndex(), 2);
    // Turns logging off through the control; mode 1 and detail 2 must still be stored although the
    // detail list is now disabled.
    page.CreateCheck()->click();
    EXPECT_FALSE(page.DetailList()->isEnabled());
    ASSERT_TRUE(page.OnKillActive());
    CProjectData back;
    page.Store(back);
    EXPECT_EQ(back.Create, 0);
    EXPECT_EQ(back.WriteMode, 1);
    EXPECT_EQ(back.ActionDetailLevel, 2);
    EXPECT_EQ(back.Filename, "%AppFolder%\\install.log");
}

TEST(GenDesignOptions, ACustomIconPathIsCheckedOnlyWhileTheIconIsOn) {
    CTestPrompt prompt;
    const struct {
        bool useIcon;
        const char* path;
        const char* refusal;
    } cases[] = {
        {true, "C:\\", nullptr},
        {true, "C:\\Icons\\", "Icon path cannot end in a slash (\"\\\")."},
        {true, "ab", "Icon path must be at least three characters."},
        {true, "setup.ico", "Invalid path."},
        {true, "%TempLaunchFolder%\\setup.ico", nullptr},
        {false, "setup.ico", nullptr},
    };
    for (const auto& c : cases) {
        CProjectData data;
        data.MainWindow.UseCustomIcon = c.useIcon;
        data.MainWindow.CustomIcon = c.path;
        CGenDesignOptions page;
        page.Fill(data);
        page.OnInitDialog();
        EXPECT_EQ(page.IconEdit()->isEnabled(), c.useIcon);
        const size_t before = prompt.Messages().size();
        EXPECT_EQ(page.OnKillActive(), c.refusal == nullptr) << c.path;
        if (c.refusal)
            EXPECT_EQ(prompt.Messages().back().text, c.refusal) << c.path;
        else
            EXPECT_EQ(prompt.Messages().size(), before) << c.path;
    }
}

TEST(GenDesignOptions, PrivilegeLevelsBelowAdministratorAskAndStayChosen) {
    CTestPrompt prompt;
    CGenDesignOptions page;
    CProjectData data;
    page.Fill(data);
    page.OnInitDialog();
    for (int level : {0, 1}) {
        // The answer is queued first because the click itself raises the question; even No leaves
        // the level chosen.
        prompt.QueueAnswer(IDNO);
        page.PrivilegeRadio(level)->click();
        EXPECT_TRUE(page.PrivilegeRadio(level)->isChecked());
    }
    EXPECT_EQ(prompt.Messages().size(), 2u);
    EXPECT_EQ(prompt.Messages()[0].caption, "Notice");
    // Level 2 asks nothing, so the count stays at the two messages from levels 0 and 1.
    page.PrivilegeRadio(2)->click();
    EXPECT_EQ(prompt.Messages().size(), 2u);
}

TEST(GenDesignOptions, ClearingSilentInstallsDisablesStartSilentButKeepsIt) {
    CProjectData data;
    data.EnableSilentMode = 1;
    data.StartInSilentMode = 1;
    CGenDesignOptions page;
    page.Fill(data);
    page.OnInitDialog();
    EXPECT_TRUE(page.StartSilentCheck()->isEnabled());
    // Clearing silent mode only disables the dependent box: its 1 must be stored again as 1 while
    // the silent flag becomes 0.
    page.SilentCheck()->click();
    EXPECT_FALSE(page.StartSilentCheck()->isEnabled());
    ASSERT_TRUE(page.OnKillActive());
    CProjectData back;
    page.Store(back);
    EXPECT_EQ(back.EnableSilentMode, 0);
    EXPECT_EQ(back.StartInSilentMode, 1);
}

} // namespace
