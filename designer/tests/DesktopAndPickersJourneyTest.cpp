// What the user is told and where the pickers open, through the program's own set-up: where the
// desktop has no program to show a file or a page, a message names the file or the address; a
// picker opens where the path it edits points (or at the nearest folder that exists, or at the
// project's folder); the publish wizard shows the output folder without ".." steps.
#include "designer/tests/DesignProgramFixture.h"

#include "builder/config/BuildConfig.h"
#include "builder/ui/BldSettingsSetupFile.h"
#include "builder/ui/PublishWizard.h"
#include "common/ui/HistoryEdit.h"
#include "importers/report/ui/ProjectReportDialog.h"
#include "platform/qt/DesktopLauncher.h"
#include "settings/projectsettings/ui/PluginsPage.h"
#include "settings/projectsettings/ui/ProjectSkinsPage.h"
#include "shell/ui/FrameCommands.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QWizard>

#include <functional>

namespace fs = std::filesystem;

namespace {

// A desktop without a program to open anything: every request is recorded and refused.
class CNoDesktopPrograms {
public:
    CNoDesktopPrograms()
        : m_previous(InstallDesktopLauncher([this](const QUrl& url) {
              asked.push_back(url.toString().toStdString());
              return false;
          })) {}
    ~CNoDesktopPrograms() { InstallDesktopLauncher(m_previous); }

    std::vector<std::string> asked;

private:
    DesktopLauncher m_previous;
};

class DesktopAndPickersJourney : public DesignProgramFixture {
public:
    void StartWithAProject() {
        StartProgram();
        m_t.Write("source/readme.txt", "Read me.");
        AddFolderFiles(m_t / "source");
        m_t.MakeFolder("work");
        Save(m_t / "work/demo.vrk");
        Doc().m_Preferences.BuildConfirm = 0;
    }
    // Opens the sheet of the window's command ID; DRIVE works on it, then it is cancelled.
    void OnSheet(int id, const std::function<void(CPropertySheet&)>& drive) {
        bool shown = false;
        WhenModalShown([&](QWidget* window) {
            auto* sheet = dynamic_cast<CPropertySheet*>(window);
            ASSERT_NE(sheet, nullptr);
            shown = true;
            drive(*sheet);
            sheet->PressButton(IDCANCEL);
        });
        Frame().UpdateCommands();
        Frame().Command(id)->trigger();
        Settle();
        EXPECT_TRUE(shown);
    }
    template <class Page> static Page* ShowPage(CPropertySheet& sheet) {
        for (int index = 0; index < sheet.GetPageCount(); ++index)
            if (auto* page = dynamic_cast<Page*>(sheet.GetPage(index))) {
                sheet.SetActivePage(index);
                Settle();
                return page;
            }
        return nullptr;
    }
    // Whether a message box said TEXT.
    bool Said(const std::string& text) const {
        for (const auto& message : m_prompt->Messages())
            if (message.text == text)
                return true;
        return false;
    }
    // The command id of the sheet's first command in the window's table.
    static int CommandOf(CProjectSheets::Sheet sheet) {
        for (const FrameCommand& command : FrameCommandTable())
            if (command.sheet == sheet && *command.menu)
                return command.id;
        return 0;
    }
};

} // namespace

TEST_F(DesktopAndPickersJourney, WhereTheDesktopShowsNothingTheUserIsToldWhatCouldNotBeShown) {
    StartWithAProject();
    CNoDesktopPrograms desktop;

    // Tools > Project Report with "Display the report after generating".
    const std::string report = m_t / "work/report.html";
    WhenModalShown([&](QWidget* window) {
        auto* dialog = qobject_cast<CProjectReportDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->PathBox()->setText(QString::fromStdString(report));
        dialog->findChild<QPushButton*>("IDOK")->click();
    });
    Frame().Command(32805)->trigger();
    Settle();
    ASSERT_TRUE(fs::exists(report));
    EXPECT_TRUE(Said("No program was found to show the file:\n" + report));

    // Resources > Plugins > More Plugins.
    OnSheet(CommandOf(CProjectSheets::resources), [&](CPropertySheet& sheet) {
        CPluginsPage* page = ShowPage<CPluginsPage>(sheet);
        ASSERT_NE(page, nullptr);
        for (QPushButton* button : page->findChildren<QPushButton*>())
            if (button->text() == "&More Plugins")
                button->click();
    });
    EXPECT_TRUE(
        Said("Could not open Web page:\nhttps://www.quentara.com/route.php?pid=vrk9plugins"));

    // Publish > Build through the wizard, into a folder named through "..": the Finished page
    // shows it plain, and Build log... says where the log it could not show lies.
    for (const auto& config : Doc().m_BuildConfigMgr.GetConfigs())
        config->OutputFolder = "#PROJECTFILEDIR#/../out";
    Doc().m_Preferences.BuildWithWizard = 1;
    std::string result;
    WhenModalShown([&](QWidget* window) {
        auto* wizard = qobject_cast<CPublishWizard*>(window);
        ASSERT_NE(wizard, nullptr);
        wizard->next();
        wizard->next();
        QElapsedTimer clock;
        clock.start();
        while (wizard->currentId() != CPublishWizard::kFinishedPage && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(wizard->currentId(), CPublishWizard::kFinishedPage);
        Settle();
        result = wizard->FinishedPage()->ResultEdit()->GetText();
        wizard->FinishedPage()->LogButton()->click();
        wizard->FinishedPage()->OpenFolderCheck()->setChecked(false);
        wizard->button(QWizard::FinishButton)->click();
    });
    Frame().Command(CMainFrame::ID_PUBLISH_BUILD)->trigger();
    Settle();
    const std::string line = "Output folder: " + (m_t / "out");
    const size_t at = result.find(line);
    ASSERT_NE(at, std::string::npos) << result;
    EXPECT_TRUE(at + line.size() == result.size() || result[at + line.size()] == '\r' ||
                result[at + line.size()] == '\n')
        << result;
    EXPECT_EQ(result.find("/../"), std::string::npos) << result;
    ASSERT_FALSE(m_prompt->Messages().empty());
    const std::string& last = m_prompt->Messages().back().text;
    const std::string told = "No program was found to show the file:\n";
    ASSERT_EQ(last.rfind(told, 0), 0u) << last;
    EXPECT_TRUE(fs::is_regular_file(last.substr(told.size()))) << "the message names the saved log";
    EXPECT_EQ(desktop.asked.size(), 3u)
        << "the report, the plugins page and the log were each offered";
}

TEST_F(DesktopAndPickersJourney, APickerOpensWhereThePathItEditsPoints) {
    StartWithAProject();
    const std::string project = m_t / "work";
    m_t.MakeFolder("out");
    m_t.MakeFolder("work/built");
    const std::string skin = m_t.Write("skins/blue.cjstyles", "skin");

    // Build Settings > Setup File, the output folder's "...".
    CTestFolderPicker picker;
    const struct {
        const char* value;
        std::string opens;
    } outputs[] = {
        {"#PROJECTFILEDIR#/../out/Default/setup", m_t / "out"},
        {"built", project + "/built"},
        {"", project},
    };
    OnSheet(CommandOf(CProjectSheets::buildSettings), [&](CPropertySheet& sheet) {
        CBldSettingsSetupFile* page = ShowPage<CBldSettingsSetupFile>(sheet);
        ASSERT_NE(page, nullptr);
        for (const auto& each : outputs) {
            page->FolderEdit()->setText(each.value);
            page->BrowseButton()->click();
            ASSERT_FALSE(picker.Questions().empty());
            EXPECT_EQ(picker.Questions().back().initialFolder, each.opens) << each.value;
        }
    });
    EXPECT_EQ(picker.Questions().size(), std::size(outputs));

    // Project Settings > Skin, the skin file's "...": at the skin file named.
    std::string opened;
    OnSheet(CommandOf(CProjectSheets::projectSettings), [&](CPropertySheet& sheet) {
        CProjectSkinsPage* page = ShowPage<CProjectSkinsPage>(sheet);
        ASSERT_NE(page, nullptr);
        page->SkinCheck()->click();
        page->FileEdit()->setText(QString::fromStdString(skin));
        WhenModalShown([&](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            opened = dialog->directory().absolutePath().toStdString();
            dialog->reject();
        });
        page->OnBrowse();
    });
    EXPECT_EQ(opened, m_t / "skins");
}
