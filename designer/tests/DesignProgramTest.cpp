// The design program's own set-up: what it installs and what it ships.
#include "designer/tests/DesignProgramFixture.h"

#include "actions/ui/GridDialogs.h"
#include "common/DirectoryManager.h"
#include "common/ui/QNISImageButton.h"
#include "common/ui/SpellCheckDlg.h"
#include "common/ui/SpellCheckEdit.h"
#include "platform/qt/ModalDriver.h"
#include "shell/ui/CustomizeDialog.h"
#include "shell/ui/MLTextEditDlg.h"
#include "platform/FileFind.h"
#include "platform/ServiceSlot.h"
#include "shell/ui/StartupDialog.h"
#include "testsupport/FileContents.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <map>
#include <set>

namespace {

// Puts the names on separate indented lines, each with its line break in front, so the result can
// follow straight after the colon of a failure message. An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += "\n  " + name;
    return text;
}

// Adds nothing to the fixture. It gives the tests below their suite name, while m_t, m_program,
// m_prompt and the start-up helpers come from the base class.
class DesignProgram : public DesignProgramFixture {};

} // namespace

TEST_F(DesignProgram, EverySlotIsFilledOrLeftEmptyWithItsReasonAndTheSetUpIsUndoneAtItsEnd) {
    // The slots that are empty before the program starts are the ones whose state after its end
    // says something. A slot that was filled already is left out of the last check, because the
    // program did not fill it.
    std::set<std::string> emptyBefore;
    for (const CServiceSlotBase* slot : ListServiceSlots())
        if (!slot->IsFilled())
            emptyBefore.insert(slot->Name());

    StartProgram();
    const auto& onPurpose = CDesignProgram::EmptySlots();
    std::vector<std::string> empty, filledAfterAll;
    for (const CServiceSlotBase* slot : ListServiceSlots()) {
        // Two of the four combinations are right: filled and not listed, or empty and listed. The
        // other two go into separate lists, so a failure says whether a slot was forgotten or the
        // list of empty slots is out of date.
        const bool listed = onPurpose.count(slot->Name()) != 0;
        if (!slot->IsFilled() && !listed)
            empty.push_back(slot->Name());
        if (slot->IsFilled() && listed)
            filledAfterAll.push_back(slot->Name());
    }
    EXPECT_TRUE(empty.empty()) << "slots the design program leaves empty:" << Joined(empty);
    EXPECT_TRUE(filledAfterAll.empty()) << "listed as empty on purpose, yet filled:" << Joined(filledAfterAll);
    for (const auto& [name, reason] : onPurpose)
        EXPECT_FALSE(reason.empty()) << name;

    // Called by hand so that the slots can be looked at after the program has ended but while the
    // test still runs. GoogleTest calls TearDown again when the body returns, so the fixture's
    // version has to stand a second call.
    TearDown();
    std::vector<std::string> leftFilled;
    for (const CServiceSlotBase* slot : ListServiceSlots())
        if (slot->IsFilled() && emptyBefore.count(slot->Name()))
            leftFilled.push_back(slot->Name());
    EXPECT_TRUE(leftFilled.empty()) << "still filled after the program ended:" << Joined(leftFilled);
}

// Every path a new project names in the program's folder ("#VRKDIR#...") is a file that the
// built program's folder holds, as every user's copy of the program does.
TEST_F(DesignProgram, EveryFileANewProjectNamesInTheProgramFolderIsShipped) {
    StartProgram();
    const std::string project = m_t / "new.vrk";
    ASSERT_TRUE(Doc().DoSave(project)) << "the new project saves";
    const std::string text = ReadFileText(project);
    const std::string marker = "#VRKDIR#";
    std::vector<std::string> named, missing;
    // Walks through the saved text from marker to marker. For "<F>#VRKDIR#\Data\a.txt</F>" the
    // path ends at the next "<", the eight characters of the marker are cut off, and "\Data\a.txt"
    // is turned into "/Data/a.txt".
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        const size_t end = text.find_first_of("<\"", at);
        std::string relative = text.substr(at + marker.size(), end - at - marker.size());
        for (char& c : relative)
            if (c == '\\')
                c = '/';
        named.push_back(relative);
        // The leading slashes have to go before the join: std::filesystem takes a right-hand side
        // that starts with a slash as an absolute path and drops the folder on the left.
        // "/Data/a.txt" is therefore looked up as "Data/a.txt" below the program's folder.
        const std::string path = ResolveCase((BuiltProgramFolder() / relative.substr(relative.find_first_not_of('/'))).string());
        if (!std::filesystem::is_regular_file(path))
            missing.push_back(relative);
    }
    // Without this check a project that names no such path would pass, since nothing named also
    // means nothing missing.
    EXPECT_FALSE(named.empty()) << "a new project names the global functions script at least";
    EXPECT_TRUE(missing.empty()) << "named by a new project, not in " << BuiltProgramFolder() << ":" << Joined(missing);
}

// The first window makes only the toolbars it shows; every other one is made, with its buttons,
// the moment the user asks for it: from View > Toolbars, the toolbars' context menu or Customize.
TEST_F(DesignProgram, TheToolbarsTheFirstWindowHidesAreMadeWhenTheUserAsksForThem) {
    StartProgram();
    // Counts toolbars that exist, visible or not, by looking for the frame's child objects at the
    // moment of the call. The titles are sorted so that comparisons do not depend on the order in
    // which the bars were made.
    const auto made = [this] {
        QStringList titles;
        for (QToolBar* bar : Frame().findChildren<QToolBar*>())
            titles << bar->objectName();
        titles.sort();
        return titles;
    };
    EXPECT_EQ(made(), QStringList({"Filters", "Standard"}));
    EXPECT_TRUE(Frame().ToolBar("Standard")->isVisible());
    EXPECT_TRUE(Frame().ToolBar("Filters")->isVisible());

    QMenu* toolbarsMenu = nullptr;
    for (QAction* entry : Frame().Menu("&View")->actions())
        if (entry->menu() && entry->text() == "Tool&bars")
            toolbarsMenu = entry->menu();
    ASSERT_NE(toolbarsMenu, nullptr);
    // The menu is not really opened here, so the test sends the signal that Qt would send just
    // before showing it. The entries are read after that.
    emit toolbarsMenu->aboutToShow();
    QStringList listed, checked;
    for (QAction* entry : toolbarsMenu->actions()) {
        listed << entry->text();
        if (entry->isChecked())
            checked << entry->text();
    }
    // Unlike the result of made(), this list is not sorted: the order of the entries in the menu
    // is part of what is checked.
    EXPECT_EQ(listed, QStringList({"Standard", "File", "Edit", "Project", "Resources", "Uninstall", "Publish", "Tools",
                                   "Help", "Filters"}));
    EXPECT_EQ(checked, QStringList({"Standard", "Filters"}));
    EXPECT_EQ(made().size(), 2) << "listing the toolbars makes none";

    // The listed texts were collected one for one from the menu's actions, so the position of
    // "Publish" in the one list, 6, is also its position in the other.
    toolbarsMenu->actions()[listed.indexOf("Publish")]->trigger();
    Settle();
    QToolBar* publish = Frame().findChild<QToolBar*>("Publish");
    ASSERT_NE(publish, nullptr);
    EXPECT_TRUE(publish->isVisible());
    EXPECT_TRUE(publish->actions().contains(Frame().Command(CMainFrame::ID_PUBLISH_BUILD)));
    // The toolbar holds the same QAction as the frame's command, so enabling the command has to
    // reach the button of a toolbar that was made late.
    Frame().Command(CMainFrame::ID_PUBLISH_BUILD)->setEnabled(true);
    EXPECT_TRUE(publish->widgetForAction(Frame().Command(CMainFrame::ID_PUBLISH_BUILD))->isEnabled());

    // Qt hands the menu made by createPopupMenu over to the caller, so the unique_ptr has to
    // delete it.
    std::unique_ptr<QMenu> context(Frame().createPopupMenu());
    QAction* help = nullptr;
    for (QAction* entry : context->actions()) {
        if (entry->text() == "Publish") {
            EXPECT_TRUE(entry->isChecked());
        }
        if (entry->text() == "Help")
            help = entry;
    }
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isChecked());
    help->trigger();
    ASSERT_NE(Frame().findChild<QToolBar*>("Help"), nullptr);
    EXPECT_TRUE(Frame().findChild<QToolBar*>("Help")->isVisible());

    CCustomizeDialog dialog(Frame());
    QListWidget* list = dialog.ToolbarList();
    ASSERT_EQ(list->count(), 10);
    // By now there are four bars: Standard and Filters from the start, Publish from the View menu
    // and Help from the context menu.
    EXPECT_EQ(made().size(), 4) << "the list of Customize makes none";
    QListWidgetItem* tools = list->findItems("Tools", Qt::MatchExactly).value(0);
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->checkState(), Qt::Unchecked);
    // The tick takes effect at once. The dialog is neither shown nor closed with OK here, and the
    // toolbar is expected directly after the change.
    tools->setCheckState(Qt::Checked);
    ASSERT_NE(Frame().findChild<QToolBar*>("Tools"), nullptr);
    EXPECT_TRUE(Frame().findChild<QToolBar*>("Tools")->isVisible());
    // Taking the tick away hides the bar but does not delete it, which is why "Tools" is still
    // among the five names below.
    tools->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(Frame().findChild<QToolBar*>("Tools")->isVisible());
    EXPECT_EQ(made(), QStringList({"Filters", "Help", "Publish", "Standard", "Tools"}));
}

// The start-up dialog that a user meets first shows a picture beside each choice, read from the
// shipped archive of the program folder; a click on a picture makes its choice.
TEST_F(DesignProgram, TheStartUpDialogShowsThePicturesOfItsChoices) {
    // The steps are done by hand because the start-up dialog's hook has to be set between Start
    // and the first turn of the event loop. The dialog comes up in the Settle call after the hook,
    // and the prompt is there before Start so that it can record messages from the beginning.
    m_program = SetUpDesignProgram({});
    m_prompt = std::make_unique<CTestPrompt>();
    ASSERT_TRUE(m_program->Start());
    int shown = 0;
    // Stands in for running the dialog modally: the hook prepares and shows it, works its controls
    // and returns the result that the frame goes on with. The counter proves that the hook ran
    // exactly once; otherwise the checks inside it could be skipped unnoticed.
    Frame().m_runStartupDialog = [&](CStartupDialog& dialog) {
        ++shown;
        dialog.EnsureInitialized();
        dialog.show();
        Settle();
        for (CQNISImageButton* picture : {dialog.NewPicture(), dialog.OpenPicture()}) {
            EXPECT_TRUE(picture->isVisible());
            EXPECT_EQ(picture->size(), QSize(48, 48));
            EXPECT_EQ(picture->m_NormalImage.GetBitsPerPixel(), 32u);
            EXPECT_TRUE(picture->m_HoverImage.IsLoaded() && picture->m_PressedImage.IsLoaded() &&
                        picture->m_DisabledImage.IsLoaded());
        }
        // The picture has to do more than tick its radio button. Choosing to open a project also
        // enables the recent list and disables the wizard box, and the click on the other picture
        // further down enables that box again.
        dialog.OpenPicture()->click();
        EXPECT_TRUE(dialog.OpenButton()->isChecked());
        EXPECT_TRUE(dialog.RecentList()->isEnabled());
        EXPECT_FALSE(dialog.WizardCheck()->isEnabled());
        const QString folder = QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
        // The folder is made first because saving the image does not create it.
        QDir().mkpath(folder);
        EXPECT_TRUE(dialog.grab().save(folder + "/startup-dialog.png"));
        dialog.NewPicture()->click();
        EXPECT_TRUE(dialog.NewButton()->isChecked());
        EXPECT_TRUE(dialog.WizardCheck()->isEnabled());
        return int(IDCANCEL);
    };
    Settle();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(m_prompt->Messages().empty());
}

// The action grid's Insert Variable offers what the document names: the project's session
// variables, the design-time constants and the script engine's global names.
TEST_F(DesignProgram, TheActionGridOffersTheDocumentsVariablesConstantsAndGlobalNames) {
    StartProgram();
    Doc().m_SessionVarMgr.SetVariable("%Journey%", "on", 1);
    // Stops the test if the function was not installed, before the next line calls it.
    ASSERT_TRUE(CGridDialogs::Current().variableNames);
    const std::vector<std::string> names = CGridDialogs::Current().variableNames();
    for (const char* name : {"%Journey%", "#WINDIR#", "_SourceFolder"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << Joined(names);
    // One name stands for each group, so the comparison of the three positions shows the order of
    // the groups, not the order inside them.
    const auto session = std::find(names.begin(), names.end(), "%Journey%");
    const auto constant = std::find(names.begin(), names.end(), "#WINDIR#");
    const auto global = std::find(names.begin(), names.end(), "_SourceFolder");
    EXPECT_TRUE(session < constant && constant < global) << "session variables, constants, then globals";
}

// The action grid's multi-line text dialog checks the spelling of its text in place with the
// program's own dictionary: the unknown word is asked about, changed, and a second check of the
// corrected text says it is complete.
TEST_F(DesignProgram, TheMultiLineTextDialogChecksItsSpellingInPlace) {
    StartProgram();
    ASSERT_TRUE(CGridDialogs::Current().editMultiLineText);
    std::vector<std::string> asked;
    // Two modal dialogs are nested here. The inner action is registered before the Spell button is
    // clicked, because that click returns only after the question has been closed.
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<CMLTextEditDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->SpellButton()->isEnabled());
        WhenModalShown([&](QWidget* question) {
            auto* spelling = qobject_cast<CSpellCheckDlg*>(question);
            ASSERT_NE(spelling, nullptr);
            asked.push_back(spelling->ChangeTo()->text().toStdString());
            EXPECT_TRUE(dialog->grab().save(ScreenshotFolder() + "/multiline-text-unknown-word.png"));
            EXPECT_TRUE(spelling->grab().save(ScreenshotFolder() + "/multiline-text-spelling-question.png"));
            spelling->ChangeTo()->setText("spelling");
            spelling->Button("Change")->click();
        });
        dialog->SpellButton()->click();
        EXPECT_EQ(dialog->Edit()->toPlainText(), "The spelling is fine\nsecond line");
        // No action waits for a question this time, since the corrected text should not raise one.
        // The single entry in asked and the single message at the end cover both checks together.
        dialog->SpellButton()->click();
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == "&OK")
                button->click();
    });
    const std::optional<std::string> text =
        CGridDialogs::Current().editMultiLineText(&Frame(), "The speling is fine\r\nsecond line");
    // The text goes in and comes back with "\r\n" between its lines, while the edit control shows
    // a plain "\n" in between. The conversion has to work in both directions.
    ASSERT_EQ(asked.size(), 1u) << "one unknown word";
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "The spelling is fine\r\nsecond line");
    ASSERT_EQ(m_prompt->Messages().size(), 1u);
    EXPECT_EQ(m_prompt->Messages()[0].text, kSpellCheckComplete);
}

// File > Open offers the project types and then each installed importer's files, as the
// importers know them, and every file last.
TEST_F(DesignProgram, FileOpenOffersTheProjectTypesAndEachInstalledImporter) {
    // The importer is put in place before the program starts, so it is there at whatever moment
    // the program looks for it. Its library is an empty file, so the description and extension in
    // the filter can only come from old.xml.
    const std::string importers = GetProgramFolder(8);
    std::filesystem::create_directories(importers);
    // Write takes a path relative to the test's root, so the root and the slash after it are cut
    // off. With the root "/tmp/r", "/tmp/r/bin/x" becomes "bin/x".
    m_t.Write(importers.substr(m_t.Path().size() + 1) + "/oldimp.so", "");
    m_t.Write(importers.substr(m_t.Path().size() + 1) + "/old.xml",
              "<VRK7Importer><Extension>.old</Extension><Description>Old Setup</Description>"
              "<DLL>oldimp.so</DLL></VRK7Importer>");
    StartProgram();
    const std::string folder = m_t.MakeFolder("projects");
    m_t.Write("projects/a.old", "");
    m_t.Write("projects/b.vrk", "");
    m_t.Write("projects/README", "");
    QStringList filters;
    std::map<QString, QStringList> shown;
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        dialog->setDirectory(QString::fromStdString(folder));
        for (const QString& filter : filters) {
            dialog->selectNameFilter(filter);
            // Qt's file dialog fills its list in the background, so the event loop has to turn
            // before the rows are read.
            Settle();
            auto* list = dialog->findChild<QAbstractItemView*>("listView");
            ASSERT_NE(list, nullptr);
            // Rows are counted below the view's root index, because the top of the model is not
            // the folder that the dialog shows.
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
                shown[filter] << list->model()->index(row, 0, list->rootIndex()).data().toString();
            shown[filter].sort();
            if (filter.startsWith("Old Setup")) {
                EXPECT_TRUE(dialog->grab().save(ScreenshotFolder() + "/file-open-importer-filter.png"));
            }
        }
        dialog->reject();
    });
    Frame().Command(57601)->trigger();
    // The names carry their pattern in the text, and Qt uses the last pair of brackets. For the
    // last entry that is "*" and not "*.*", so README, which has no dot, is listed as well.
    EXPECT_EQ(filters, QStringList({"Project Files (*.vrk) (*.vrk)", "Varkona 8.0 Projects (*.vk8) (*.vk8)",
                                    "Varkona 7.0 Projects (*.vk7) (*.vk7)", "Old Setup (*.old) (*.old)",
                                    "All Files (*.*) (*)"}));
    EXPECT_EQ(shown["Old Setup (*.old) (*.old)"], QStringList({"a.old"}));
    EXPECT_EQ(shown["All Files (*.*) (*)"], QStringList({"README", "a.old", "b.vrk"}));
}
