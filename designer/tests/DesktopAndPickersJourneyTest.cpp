// What the user is told and where the pickers open, through the program's own set-up: where the
// desktop has no program to show a file or a page, a message names the file or the address; a
// picker opens where the path it edits points (or at the nearest folder that exists, or at the
// project's folder); a picked file whose name the project's text cannot hold is refused by name;
// the publish wizard shows the output folder without ".." steps.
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

#include <QAbstractItemView>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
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

// Answers a file dialog each time it is shown with the next of NAMES (UTF-8, as on disk), the
// same dialog shown again for another choice included; cancels it when no name is left.
class CFileDialogAnswers : public QObject {
public:
    explicit CFileDialogAnswers(std::vector<std::string> names) : m_names(std::move(names)) {
        WhenModalShown([this](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            ASSERT_NE(dialog, nullptr) << "a file dialog opens";
            dialog->installEventFilter(this);
            Answer(*dialog);
        });
    }
    // How many showings were answered.
    size_t Answered() const { return m_next; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this, dialog = QPointer<QFileDialog>(static_cast<QFileDialog*>(watched))] {
                if (dialog && dialog->isVisible())
                    Answer(*dialog);
            });
        return false;
    }

private:
    void Answer(QFileDialog& dialog) {
        if (m_next == m_names.size()) {
            static_cast<QDialog&>(dialog).reject();
            return;
        }
        // As a user types the name: the dialog shown again keeps the focus in its name box, where
        // selectFile leaves the box as it was.
        for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>())
            if (view->selectionModel())
                view->selectionModel()->clear();
        QLineEdit* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(box, nullptr) << "the dialog has its name box";
        box->setText(QString::fromUtf8(m_names[m_next++]));
        static_cast<QDialog&>(dialog).accept();
    }

    std::vector<std::string> m_names;
    size_t m_next = 0;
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

// Names on disk are UTF-8. A file picked in a page whose name the project's text cannot hold is
// refused by name and the dialog shown again for another choice; a name it holds is kept as it
// is. A box takes no character the text cannot hold, typed or pasted.
TEST_F(DesktopAndPickersJourney, APickedNameTheProjectCannotHoldIsRefusedByNameAndTheDialogStays) {
    StartWithAProject();
    const std::string unheld = m_t.Write("skins/\xD0\x96.cjstyles", "skin");
    const std::string held = m_t.Write("skins/caf\xC3\xA9.cjstyles", "skin");
    OnSheet(CommandOf(CProjectSheets::projectSettings), [&](CPropertySheet& sheet) {
        CProjectSkinsPage* page = ShowPage<CProjectSkinsPage>(sheet);
        ASSERT_NE(page, nullptr);
        page->SkinCheck()->click();
        CFileDialogAnswers answers({unheld, held});
        page->OnBrowse();
        EXPECT_EQ(answers.Answered(), 2u) << "the dialog is shown again after the refusal";
        QLineEdit* box = page->FileEdit();
        EXPECT_EQ(box->text().toStdString(), held);

        box->clear();
        for (const char* typed : {"\xD0\x96", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(typed));
            QCoreApplication::sendEvent(box, &key);
        }
        box->insert(QString::fromUtf8("a\xD0\x96"));
        EXPECT_EQ(box->text().toStdString(), "\xC3\xA9\xE2\x82\xAC") << "only what code page 1252 holds is taken";
    });
    EXPECT_TRUE(Said("The name of \"" + m_t / "skins/<U+0416>.cjstyles" +
                     "\" holds U+0416, which the project's text cannot hold."));
}
