// The script editor's File > Open as a user meets it, through the program's own set-up on the
// offscreen platform: the dialog shows the folder's details whole, every column's heading, every
// entry in sight and the side bar's places.
#include "designer/tests/WindowChecks.h"
#include "platform/qt/ModalDriver.h"
#include "scripteditor/tests/ScriptEditorRoots.h"
#include "scripteditor/ui/ChildFrame.h"
#include "scripteditor/ui/MainFrame.h"
#include "scripteditor/ui/ScriptEditorProgram.h"
#include "testsupport/InstalledService.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Holds a whole script editor program for one test. The test itself makes the program and then the
// prompt, so the fake prompt lies on top of the services that the program installs.
class ScriptEditorFileDialogJourney : public testing::Test {
protected:
    // Undoes the set-up in reverse: the fake prompt goes before the program, which puts the slots
    // back as it found them. The program may be null when a test stops early.
    void TearDown() override {
        prompt.reset();
        if (program)
            for (qnse::CChildFrame* child : program->Frame().Frames())
                child->CloseWithoutAsking();
        // Lets the closed windows be deleted while the program and its services still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        program.reset();
    }
    // The File menu's entry with the text TEXT.
    QAction* FileMenuEntry(const QString& text) {
        // Matches the text exactly, with its "&" and dots, and gives null when the menu or the
        // entry is missing.
        for (QAction* menu : program->Frame().menuBar()->actions())
            if (menu->text() == "&File" && menu->menu())
                for (QAction* item : menu->menu()->actions())
                    if (item->text() == text)
                        return item;
        return nullptr;
    }

    // Declared first and so destroyed last: the folders on disk outlast the program that uses
    // them.
    CScriptEditorRoots roots;
    std::unique_ptr<qnse::CScriptEditorProgram> program;
    std::unique_ptr<CTestPrompt> prompt;
};

} // namespace

TEST_F(ScriptEditorFileDialogJourney, OpenShowsTheFolderDetailsWhole) {
    // Comes before any dialog is made, because Qt's file dialog reads its remembered state when it
    // is built.
    windowchecks::KeepFileDialogStateIn(QString::fromStdString(roots.MakeFolder("qt-settings")));
    const std::string folder = roots.MakeFolder("scripts");
    // The long name is the hard case for the check that no entry is cut.
    roots.Write("scripts/Install steps for the accounting suite.lua", "-- steps\r\n");
    // Three entries are on disk, but the dialog is expected to list 2, so this file also proves
    // that the Lua filter works.
    roots.Write("scripts/notes.txt", "not a script");
    roots.MakeFolder("scripts/Older versions");
    program = qnse::SetUpScriptEditorProgram({roots / "bin/QNScriptEditor"});
    // Made after the program, whose constructor installs the real prompt and would otherwise
    // replace this one.
    prompt = std::make_unique<CTestPrompt>();
    ASSERT_TRUE(program->Start());
    program->Frame().show();
    QAction* open = FileMenuEntry("&Open...");
    ASSERT_NE(open, nullptr);

    bool opened = false;
    std::vector<std::string> faults;
    // Registered before the trigger below, which does not return while the dialog is open. An
    // ASSERT in here leaves only the lambda, so the results go to variables that are checked
    // afterwards.
    WhenModalShown([&](QWidget* window) {
        opened = true;
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr) << "Open opens a file dialog";
        // The folder and the one script the Lua filter takes.
        ASSERT_TRUE(windowchecks::ListFolder(*dialog, QString::fromStdString(folder), 2));
        faults = windowchecks::CutTexts(dialog);
        for (const std::string& fault : windowchecks::CutEntries(dialog))
            faults.push_back(fault);
        const QString shots = QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
        QDir().mkpath(shots);
        EXPECT_TRUE(dialog->grab().save(shots + "/script-editor-open-dialog.png"));
        // Ends the modal dialog so that trigger() returns; no script is opened.
        dialog->reject();
    });
    open->trigger();
    // Without this check the test would pass when no dialog came up, as the list of faults would
    // be empty too.
    ASSERT_TRUE(opened);
    std::string text;
    // Gathers the faults into one message, so a failed run names each cut text at once.
    for (const std::string& fault : faults)
        text += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << text;
}
