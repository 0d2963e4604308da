// The program's wizards and the Actions dialog as a user goes through them: the publish wizard
// holds still, reports its result first and names its log after the build; the action wizard's
// Enter confirms one value and an empty required argument is asked about; the new-project
// wizard's answers reach the copyright and the theme preview; the Actions dialog opens large
// enough and Escape closes it.
#include "designer/tests/ActionsDialog.h"
#include "designer/tests/DesignProgramFixture.h"
#include "designer/tests/DesktopOpenRecorder.h"
#include "designer/tests/WindowChecks.h"

#include "actions/VRKAction.h"
#include "actions/ui/ActionWizard.h"
#include "builder/config/BuildConfig.h"
#include "builder/ui/PublishWizard.h"
#include "codeedit/ui/QNCodeEditorWnd.h"
#include "codeedit/ui/ScriptEditorEmbedded.h"
#include "codeedit/ui/ScriptPage.h"
#include "common/DirectoryManager.h"
#include "common/ui/HistoryEdit.h"
#include "model/base/SessionVariableManager.h"
#include "model/base/VRKLanguageFile.h"
#include "screens/VRKScreenBase.h"
#include "settings/projectsettings/ui/ProjectWizard.h"
#include "settings/projectsettings/ui/ProjectWizardFirstPages.h"
#include "settings/projectsettings/ui/ProjectWizardLastPages.h"
#include "screenedit/ui/ScreenPreviewWindow.h"
#include "shell/ui/StartupDialog.h"
#include "testsupport/FileContents.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QThread>
#include <QTreeWidget>

#include <ctime>

namespace fs = std::filesystem;

namespace {

using namespace windowchecks;

class WizardsJourney : public DesignProgramFixture {
public:
    // A saved project with one file, built through the publish wizard.
    void StartWithAProject() {
        StartProgram();
        m_t.Write("source/readme.txt", "Read me.");
        AddFolderFiles(m_t / "source");
        m_t.MakeFolder("work");
        Save(m_t / "work/demo.vrk");
        Doc().m_Preferences.BuildWithWizard = 1;
        Doc().m_Preferences.BuildConfirm = 0;
    }
    // The local time stamp the log's name carries for TIME.
    static std::string Stamp(std::time_t time) {
        std::tm local{};
        localtime_r(&time, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%d-%m-%Y_%H-%M-%S", &local);
        return stamp;
    }

    CDesktopOpenRecorder m_opener;
};

// What the new-project wizard's Theme page previews once its preview shows: the sample screen's
// window title and the text of its Shortcut Folder box (its message as the screen's layout
// expands it through the project into the box). DOCUMENT is the project being made.
struct ThemePreview {
    std::string title;
    std::string shortcutFolder;
};

ThemePreview PreviewOnThemePage(CProjectWizard& wizard, const CDesignDoc& document) {
    for (int page = 0; page < 8 && wizard.currentPage() != &wizard.Theme(); ++page) {
        wizard.next();
        QCoreApplication::processEvents();
    }
    ThemePreview shown;
    if (wizard.currentPage() != &wizard.Theme()) {
        ADD_FAILURE() << "Next reaches the Theme page";
        return shown;
    }
    CScreenPreviewWindow* preview = wizard.Theme().Preview();
    QElapsedTimer clock;
    clock.start();
    while (!preview->GetCurrent() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    CVRKScreenBase* sample = wizard.Theme().SampleScreen();
    if (!sample || sample->GetLanguages().IsEmpty()) {
        ADD_FAILURE() << "the Theme page shows its sample screen";
        return shown;
    }
    const CVRKLanguageFile& table = *sample->GetLanguages()[0];
    if (const CVRKMessageID* title = table.FindMessage("IDS_WINDOW_TITLE"))
        shown.title = title->m_strText;
    if (const CVRKMessageID* box = table.FindMessage("IDS_CTRL_COMBOBOX_SHORTCUTFOLDERS"))
        shown.shortcutFolder = document.ExpandVariables(box->m_strText);
    return shown;
}

// The first line of EDIT that shows at its top.
std::string TopLine(QPlainTextEdit* edit) {
    return edit->cursorForPosition(QPoint(2, 2)).block().text().toStdString();
}

} // namespace

// Next, Next, and the build runs: the wizard keeps its size and the place of each button on
// every page, Alt+N reaches Next on the output page, and the finished page opens on the result
// with the setup's folder in sight. Build log... names the log with the time the build ran.
TEST_F(WizardsJourney, ThePublishWizardHoldsStillAndReportsTheBuildsResultFirst) {
    StartWithAProject();
    const std::time_t before = std::time(nullptr);
    std::time_t built = 0;
    std::vector<WizardPlace> places;
    std::vector<std::string> shared;
    std::string top;
    bool outputFolderInSight = false;
    std::string log;
    WhenModalShown([&](QWidget* window) {
        auto* wizard = qobject_cast<CPublishWizard*>(window);
        ASSERT_NE(wizard, nullptr);
        Settle();
        places.push_back(PlaceOf(wizard));
        EXPECT_TRUE(wizard->grab().save(ScreenshotFolder() + "/publish-wizard-1-media.png"));
        wizard->next();
        Settle();
        places.push_back(PlaceOf(wizard));
        shared = SharedMnemonics(wizard);
        EXPECT_TRUE(wizard->grab().save(ScreenshotFolder() + "/publish-wizard-2-output.png"));
        // The building page, caught while its log fills.
        bool caught = false;
        QObject::connect(wizard->BuildingPage()->LogEdit(), &QPlainTextEdit::textChanged, wizard, [&] {
            if (caught || wizard->currentId() != CPublishWizard::kBuildingPage ||
                wizard->BuildingPage()->LogEdit()->blockCount() < 8)
                return;
            caught = true;
            places.push_back(PlaceOf(wizard));
            EXPECT_TRUE(wizard->grab().save(ScreenshotFolder() + "/publish-wizard-3-building.png"));
        });
        wizard->next();
        QElapsedTimer clock;
        clock.start();
        while (wizard->currentId() != CPublishWizard::kFinishedPage && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(wizard->currentId(), CPublishWizard::kFinishedPage);
        built = std::time(nullptr);
        Settle();
        EXPECT_TRUE(caught) << "the building page showed its log";
        places.push_back(PlaceOf(wizard));
        EXPECT_TRUE(wizard->grab().save(ScreenshotFolder() + "/publish-wizard-4-finished.png"));
        CHistoryEdit* result = wizard->FinishedPage()->ResultEdit();
        top = TopLine(result);
        const QTextBlock folderLine = result->document()->find("Output folder:").block();
        outputFolderInSight = folderLine.isValid() &&
                              result->viewport()->rect().contains(result->cursorRect(QTextCursor(folderLine)));
        // A second later, the log is saved: its name keeps the build's time.
        while (std::time(nullptr) <= built)
            QThread::msleep(20);
        wizard->FinishedPage()->LogButton()->click();
        ASSERT_EQ(m_opener.opened.size(), 1u);
        log = m_opener.opened[0];
        wizard->FinishedPage()->OpenFolderCheck()->setChecked(false);
        wizard->button(QWizard::FinishButton)->click();
    });
    Frame().Command(CMainFrame::ID_PUBLISH_BUILD)->trigger();
    Settle();
    ASSERT_EQ(places.size(), 4u);
    const std::vector<std::string> unsteady = Unsteady(places);
    EXPECT_TRUE(unsteady.empty()) << unsteady.front();
    EXPECT_TRUE(shared.empty()) << shared.front();
    EXPECT_EQ(top, "Build completed successfully.");
    EXPECT_TRUE(outputFolderInSight) << "the summary's output folder shows without scrolling";
    bool stampOfTheBuild = false;
    for (std::time_t t = before; t <= built; ++t)
        stampOfTheBuild = stampOfTheBuild || fs::path(log).filename() == "demo_" + Stamp(t) + ".txt";
    EXPECT_TRUE(stampOfTheBuild) << log;
}

// Project > Actions, Add Action, File.Copy: the caption names the action, Enter in the Source
// box keeps the wizard open with the value taken, and Finish with Destination left at "" asks
// first; No goes back to that row.
TEST_F(WizardsJourney, TheActionWizardTakesEnterAsOneValueAndAsksAboutAnEmptyRequiredArgument) {
    StartProgram();
    std::string captionOnFirstPage;
    std::vector<std::string> cutNames;
    bool openAfterEnter = false;
    std::string sourceAfterEnter;
    bool openAfterFirstFinish = false;
    std::string selectedAfterNo;
    std::string script;
    WithActionsDialog(Frame(), [&](CPropertySheet& sheet, CScriptPage& page) {
        WhenModalShown([&](QWidget* window) {
            auto* wizard = dynamic_cast<CActionWizardSheet*>(window);
            ASSERT_NE(wizard, nullptr);
            Settle();
            CActWizSelectActionPage& select = wizard->SelectPage();
            select.GetCategoryList()->setCurrentIndex(select.GetCategoryList()->findText("File"));
            select.FillActions();
            const QList<QListWidgetItem*> found = select.GetActionList()->findItems("File.Copy", Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            select.GetActionList()->setCurrentItem(found.front());
            captionOnFirstPage = wizard->windowTitle().toStdString();
            wizard->PressButton(ID_WIZNEXT);
            Settle();
            CQNActionSettingsGrid* grid = wizard->SettingsPage().GetGrid();
            ASSERT_NE(grid, nullptr);
            const int nameColumn = grid->GetView()->columnWidth(0);
            for (const auto& category : grid->GetCategories())
                for (const auto& row : category->GetChilds()) {
                    const int need = grid->GetView()->fontMetrics().horizontalAdvance(QString::fromStdString(row->GetCaption())) +
                                     2 * grid->GetView()->indentation();
                    if (need > nameColumn)
                        cutNames.push_back(row->GetCaption());
                }
            grid->SelectItem(grid->FindItem("Source"));
            Settle();
            QLineEdit* edit = grid->GetInplaceEdit();
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            edit->setText("\"C:\\\\Data\\\\a.txt\"");
            SendKey(edit, Qt::Key_Return);
            Settle();
            openAfterEnter = wizard->isVisible();
            sourceAfterEnter = grid->FindItem("Source")->GetValue();
            EXPECT_TRUE(wizard->grab().save(ScreenshotFolder() + "/action-wizard-argument-grid.png"));
            m_prompt->QueueAnswer(IDNO);
            wizard->PressButton(ID_WIZFINISH);
            Settle();
            openAfterFirstFinish = wizard->isVisible();
            if (grid->GetSelectedItem())
                selectedAfterNo = grid->GetSelectedItem()->GetCaption();
            grid->FindItem("Destination")->OnValueChanged("\"C:\\\\Backup\"");
            wizard->PressButton(ID_WIZFINISH);
        });
        page.Editor()->Button(IDC_EMB_ADDACTION)->click();
        Settle();
        script = page.Editor()->GetScriptText();
        sheet.PressButton(IDCANCEL);
    });
    EXPECT_EQ(captionOnFirstPage, "Action Properties: File.Copy");
    EXPECT_TRUE(cutNames.empty()) << cutNames.front();
    EXPECT_TRUE(openAfterEnter) << "Enter confirms the value only";
    EXPECT_EQ(sourceAfterEnter, "\"C:\\\\Data\\\\a.txt\"");
    EXPECT_TRUE(openAfterFirstFinish) << "No to the question keeps the wizard";
    EXPECT_EQ(selectedAfterNo, "Destination");
    ASSERT_FALSE(m_prompt->Messages().empty());
    EXPECT_EQ(m_prompt->Messages()[0].caption, "Required Argument");
    EXPECT_NE(m_prompt->Messages()[0].text.find("\"Destination\""), std::string::npos);
    EXPECT_NE(script.find("File.Copy(\"C:\\\\Data\\\\a.txt\", \"C:\\\\Backup\""), std::string::npos) << script;
}

// The action wizard's Finish has a letter of its own; after No to the question about an empty
// required argument, Escape still closes the wizard (the focus is on that argument's empty
// value) and no action is added.
TEST_F(WizardsJourney, EscapeClosesTheActionWizardAfterTheRequiredArgumentQuestion) {
    StartProgram();
    QString finish;
    std::vector<std::string> shared;
    bool openAfterNo = false;
    bool closedByEscape = false;
    std::string before, after;
    WithActionsDialog(Frame(), [&](CPropertySheet& sheet, CScriptPage& page) {
        before = page.Editor()->GetScriptText();
        WhenModalShown([&](QWidget* window) {
            auto* wizard = dynamic_cast<CActionWizardSheet*>(window);
            ASSERT_NE(wizard, nullptr);
            Settle();
            CActWizSelectActionPage& select = wizard->SelectPage();
            select.GetCategoryList()->setCurrentIndex(select.GetCategoryList()->findText("File"));
            select.FillActions();
            const QList<QListWidgetItem*> found = select.GetActionList()->findItems("File.Copy", Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            select.GetActionList()->setCurrentItem(found.front());
            wizard->PressButton(ID_WIZNEXT);
            Settle();
            finish = wizard->GetButton(ID_WIZFINISH)->text();
            shared = SharedMnemonics(wizard);
            CQNActionSettingsGrid* grid = wizard->SettingsPage().GetGrid();
            ASSERT_NE(grid, nullptr);
            grid->FindItem("Source")->OnValueChanged("\"C:\\\\Data\\\\a.txt\"");
            m_prompt->QueueAnswer(IDNO);
            wizard->PressButton(ID_WIZFINISH);
            Settle();
            openAfterNo = wizard->isVisible();
            // Where the wizard put the focus: the empty argument's value.
            QWidget* focus = wizard->focusWidget();
            ASSERT_NE(focus, nullptr);
            SendKey(focus, Qt::Key_Escape);
            Settle();
            closedByEscape = !wizard->isVisible();
            if (wizard->isVisible())
                static_cast<QDialog*>(wizard)->reject();
        });
        page.Editor()->Button(IDC_EMB_ADDACTION)->click();
        Settle();
        after = page.Editor()->GetScriptText();
        sheet.PressButton(IDCANCEL);
    });
    EXPECT_EQ(MnemonicOf(finish), QChar('f')) << finish.toStdString();
    EXPECT_TRUE(shared.empty()) << shared.front();
    ASSERT_EQ(m_prompt->Messages().size(), 1u);
    EXPECT_EQ(m_prompt->Messages()[0].caption, "Required Argument");
    EXPECT_TRUE(openAfterNo);
    EXPECT_TRUE(closedByEscape) << "Escape closes the wizard as Cancel does";
    EXPECT_EQ(after, before) << "no action added";
}

// The Actions dialog opens with every event's tab whole and a quick-help line that holds an
// action's prototype; Escape in the script closes it, asking first once the script changed.
TEST_F(WizardsJourney, TheActionsDialogOpensLargeEnoughAndEscapeClosesIt) {
    StartProgram();
    Doc().m_Preferences.ConfirmScriptCancel = 1;
    std::vector<std::string> cutTabs;
    int helpWidth = 0;
    int prototypeWidth = 0;
    bool closedByEscape = false;
    WithActionsDialog(Frame(), [&](CPropertySheet& sheet, CScriptPage& page) {
        EXPECT_TRUE(sheet.grab().save(ScreenshotFolder() + "/actions-dialog.png"));
        QTabBar* tabs = sheet.GetTabControl()->tabBar();
        CheckTabs(tabs, cutTabs);
        QLineEdit* help = page.Editor()->HelpLineBox();
        helpWidth = help->width();
        prototypeWidth = help->fontMetrics().horizontalAdvance(
            "Dialog.Message(string Title, string Text, number Type = MB_OK, number Icon = MB_ICONNONE)");
        CQNCodeEditorWnd* code = page.Editor()->GetCodeEditor();
        code->setFocus();
        SendKey(code, Qt::Key_Escape);
        Settle();
        closedByEscape = !sheet.isVisible();
    });
    EXPECT_TRUE(cutTabs.empty()) << cutTabs.front();
    EXPECT_GE(helpWidth, prototypeWidth) << "the quick-help line shows a prototype whole";
    EXPECT_TRUE(closedByEscape);
    EXPECT_TRUE(m_prompt->Messages().empty()) << "nothing changed, nothing asked";

    // A changed script: Escape asks, No keeps the dialog, Yes closes it.
    bool openAfterNo = false;
    bool closedAfterYes = false;
    WithActionsDialog(Frame(), [&](CPropertySheet& sheet, CScriptPage& page) {
        CQNCodeEditorWnd* code = page.Editor()->GetCodeEditor();
        code->setFocus();
        code->insert("x = 1\n");
        m_prompt->QueueAnswer(IDNO);
        SendKey(code, Qt::Key_Escape);
        Settle();
        openAfterNo = sheet.isVisible();
        m_prompt->QueueAnswer(IDYES);
        SendKey(code, Qt::Key_Escape);
        Settle();
        closedAfterYes = !sheet.isVisible();
        if (sheet.isVisible())
            static_cast<QDialog&>(sheet).reject();
    });
    EXPECT_TRUE(openAfterNo);
    EXPECT_TRUE(closedAfterYes);
    ASSERT_EQ(m_prompt->Messages().size(), 2u);
    EXPECT_EQ(m_prompt->Messages()[0].caption, "Confirm");
}

// File > New Project: the start-up dialog opens over the window; the wizard's company reaches
// the copyright, its product the theme preview, and its window-style pictures are whole icons.
TEST_F(WizardsJourney, TheNewProjectWizardsAnswersReachTheCopyrightAndThePreview) {
    StartProgram();
    // The dialog was last closed with the window elsewhere.
    QRect startup;
    Frame().m_runStartupDialog = [&](CStartupDialog& dialog) {
        WhenModalShown([&](QWidget* window) {
            startup = window->frameGeometry();
            static_cast<QDialog*>(window)->reject();
        });
        return dialog.DoModal();
    };
    Frame().setGeometry(0, 0, 600, 450);
    Frame().Command(57600)->trigger();
    Settle();
    Frame().setGeometry(200, 150, 600, 450);
    Settle();
    Frame().Command(57600)->trigger();
    Settle();
    EXPECT_TRUE(Frame().frameGeometry().contains(startup))
        << "the dialog at " << startup.x() << "," << startup.y() << " " << startup.width() << "x" << startup.height();

    Doc().m_Preferences.ShowProjWizard = 1;
    std::vector<WizardPlace> places;
    QSize picture[2];
    std::string previewedTitle;
    WhenModalShown([&](QWidget* window) {
        auto* wizard = qobject_cast<CProjectWizard*>(window);
        ASSERT_NE(wizard, nullptr);
        Settle();
        places.push_back(PlaceOf(wizard));
        auto* company = wizard->General().findChildren<QLineEdit*>().value(0);
        auto* product = wizard->General().findChildren<QLineEdit*>().value(1);
        ASSERT_TRUE(company && product);
        company->setText("Northwind Traders");
        product->setText("Ledger Pro");
        for (int page = 1; page < 8; ++page) {
            wizard->next();
            Settle();
            places.push_back(PlaceOf(wizard));
            if (wizard->currentPage() == &wizard->WindowStyle()) {
                int i = 0;
                for (const char* name : {"WizardPicture", "BackgroundPicture"})
                    if (auto* label = wizard->WindowStyle().findChild<QLabel*>(name))
                        picture[i++] = label->pixmap().deviceIndependentSize().toSize();
            }
            if (wizard->currentPage() == &wizard->Theme()) {
                CScreenPreviewWindow* preview = wizard->Theme().Preview();
                QElapsedTimer clock;
                clock.start();
                while (!preview->GetCurrent() && clock.elapsed() < 10000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                EXPECT_TRUE(wizard->grab().save(ScreenshotFolder() + "/new-project-wizard-theme.png"));
                CVRKScreenBase* sample = wizard->Theme().SampleScreen();
                ASSERT_NE(sample, nullptr);
                ASSERT_FALSE(sample->GetLanguages().IsEmpty());
                if (const CVRKMessageID* title = sample->GetLanguages()[0]->FindMessage("IDS_WINDOW_TITLE"))
                    previewedTitle = title->m_strText;
            }
        }
        wizard->button(QWizard::FinishButton)->click();
    });
    Frame().m_newProject(true);
    Settle();
    ASSERT_EQ(places.size(), 8u);
    const std::vector<std::string> unsteady = Unsteady(places);
    EXPECT_TRUE(unsteady.empty()) << unsteady.front();
    for (const QSize& size : picture)
        EXPECT_EQ(size, QSize(32, 32));
    EXPECT_EQ(previewedTitle, "Ledger Pro Setup") << "the preview speaks of the product being made";
    EXPECT_EQ(Doc().m_SessionVarMgr.GetVariableValue("%Copyright%"), "Copyright (c) Northwind Traders");
}

// The Theme page previews the product the first page names, in the window title and in the
// Shortcut Folder box the shortcut folder's name is made from, and follows a new name given after
// going back; a shortcut folder named on its own keeps its name.
TEST_F(WizardsJourney, TheThemePagesShortcutFolderFollowsTheProductNamedOnTheFirstPage) {
    StartProgram();
    Doc().m_Preferences.ShowProjWizard = 1;
    const std::string defaults = GetProgramFolder(12) + "/_default_session_vars.xml";
    const std::string shipped = ReadFileText(defaults);
    const std::string madeFromTheName = "<Value>%ProductName%</Value>";
    ASSERT_NE(shipped.find(madeFromTheName), std::string::npos) << "the shortcut folder is named after the product";
    std::string ownName = shipped;
    ownName.replace(ownName.find(madeFromTheName), madeFromTheName.size(), "<Value>Northwind\\Shared Tools</Value>");

    const struct {
        const char* defaults;
        const std::string& text;
        const char* folder;
        const char* renamedFolder;
    } rows[] = {
        {"shipped", shipped, "Demo Tools", "Demo Tools Pro"},
        {"own shortcut folder name", ownName, "Northwind\\Shared Tools", "Northwind\\Shared Tools"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.defaults);
        WriteFileBytes(defaults, {row.text.begin(), row.text.end()});
        Doc().SetModifiedFlag(false);
        ThemePreview first, renamed;
        WhenModalShown([&](QWidget* window) {
            auto* wizard = qobject_cast<CProjectWizard*>(window);
            ASSERT_NE(wizard, nullptr);
            Settle();
            wizard->General().ProductEdit()->setText("Demo Tools");
            first = PreviewOnThemePage(*wizard, Doc());
            if (&row == &rows[0]) {
                EXPECT_TRUE(wizard->grab().save(ScreenshotFolder() + "/new-project-wizard-theme-demo-tools.png"));
            }
            for (int page = 0; page < 8 && wizard->currentPage() != &wizard->General(); ++page)
                wizard->back();
            wizard->General().ProductEdit()->setText("Demo Tools Pro");
            renamed = PreviewOnThemePage(*wizard, Doc());
            for (int page = 0; page < 8 && wizard->nextId() != -1; ++page)
                wizard->next();
            wizard->button(QWizard::FinishButton)->click();
        });
        Frame().m_newProject(true);
        Settle();
        EXPECT_EQ(first.title, "Demo Tools Setup");
        EXPECT_EQ(first.shortcutFolder, row.folder);
        EXPECT_EQ(renamed.title, "Demo Tools Pro Setup");
        EXPECT_EQ(renamed.shortcutFolder, row.renamedFolder);
        EXPECT_EQ(Doc().m_SessionVarMgr.ExpandSessionVariables("%AppShortcutFolderName%"), row.renamedFolder)
            << "the project made is the one previewed";
    }
}
