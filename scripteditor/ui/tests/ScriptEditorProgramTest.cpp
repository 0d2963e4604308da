// The script editor as a user starts it: its own set-up, its command line without a display, and
// a script opened, checked, given an action through the wizard and saved.
#include "actions/ui/ActionWizard.h"
#include "codeedit/ui/QNCodeEditorWnd.h"
#include "platform/ServiceSlot.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertySheet.h"
#include "platform/qt/QtText.h"
#include "scripteditor/tests/ScriptEditorRoots.h"
#include "scripteditor/ui/ChildFrame.h"
#include "scripteditor/ui/MainFrame.h"
#include "scripteditor/ui/ScriptEditorDoc.h"
#include "scripteditor/ui/ScriptEditorProgram.h"
#include "scripteditor/ui/ScriptEditorView.h"
#include "shell/ui/tests/ProgramRun.h"
#include "testsupport/FileContents.h"
#include "testsupport/InstalledService.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += "\n  " + name;
    return text;
}

class ScriptEditorJourney : public testing::Test {
protected:
    void SetUp() override {
        // The program folder holds what the built program's folder holds; the programs stay.
        const std::filesystem::path built =
            std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bin";
        for (const auto& entry : std::filesystem::directory_iterator(built))
            if (std::filesystem::is_directory(entry.path()))
                std::filesystem::copy(entry.path(), roots.Program() + entry.path().filename().string(),
                                      std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        prompt.reset();
        if (program)
            for (qnse::CChildFrame* child : program->Frame().Frames())
                child->CloseWithoutAsking();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        program.reset();
    }
    void Start(std::vector<std::string> files) {
        files.insert(files.begin(), roots / "bin/QNScriptEditor");
        program = qnse::SetUpScriptEditorProgram(files);
        prompt = std::make_unique<CTestPrompt>();
        ASSERT_TRUE(program->Start());
    }

    CScriptEditorRoots roots;
    std::unique_ptr<qnse::CScriptEditorProgram> program;
    std::unique_ptr<CTestPrompt> prompt;
};

} // namespace

TEST_F(ScriptEditorJourney, EverySlotIsFilledOrLeftEmptyWithItsReason) {
    std::set<std::string> emptyBefore;
    for (const CServiceSlotBase* slot : ListServiceSlots())
        if (!slot->IsFilled())
            emptyBefore.insert(slot->Name());
    Start({});
    const auto& onPurpose = qnse::CScriptEditorProgram::EmptySlots();
    std::vector<std::string> empty;
    for (const CServiceSlotBase* slot : ListServiceSlots())
        if (!slot->IsFilled() && !onPurpose.count(slot->Name()))
            empty.push_back(slot->Name());
    EXPECT_TRUE(empty.empty()) << "slots the script editor leaves empty:" << Joined(empty);

    TearDown();
    std::vector<std::string> leftFilled;
    for (const CServiceSlotBase* slot : ListServiceSlots())
        if (slot->IsFilled() && emptyBefore.count(slot->Name()))
            leftFilled.push_back(slot->Name());
    EXPECT_TRUE(leftFilled.empty()) << "still filled after the program ended:" << Joined(leftFilled);
}

TEST_F(ScriptEditorJourney, AScriptIsOpenedCheckedGivenAnActionThroughTheWizardAndSaved) {
    const std::string script = roots.Write("work/setup.lua", "x = 1\r\n");
    Start({script});
    ASSERT_EQ(program->Frame().Frames().size(), 1u);
    qnse::CChildFrame& child = *program->Frame().Frames()[0];
    CQNCodeEditorWnd& editor = *child.View().Editor();
    EXPECT_EQ(editor.GetText(), "x = 1\r\n");

    // Tools > Syntax Check says the script is sound, and where a broken one fails.
    ASSERT_TRUE(program->Frame().Commands().Execute(32833));
    ASSERT_EQ(prompt->Messages().size(), 1u);
    EXPECT_EQ(prompt->Messages()[0].text, "Script OK - No syntax errors were found.");

    // Edit > Action Wizard: Dialog.Message chosen, its settings taken as they are.
    editor.SetSel({{1, 0}, {1, 0}});
    WhenModalShown([](QWidget* modal) {
        auto* sheet = qobject_cast<CActionWizardSheet*>(modal);
        ASSERT_NE(sheet, nullptr) << "the action wizard opens";
        QComboBox* categories = sheet->SelectPage().GetCategoryList();
        categories->setCurrentIndex(categories->findText("Dialog"));
        sheet->SelectPage().FillActions();
        QListWidget* actions = sheet->SelectPage().GetActionList();
        actions->setCurrentItem(actions->findItems("Dialog.Message", Qt::MatchExactly).value(0));
        sheet->PressButton(ID_WIZNEXT);
        sheet->PressButton(ID_WIZFINISH);
    });
    ASSERT_TRUE(program->Frame().Commands().Execute(32771));
    const std::string edited = editor.GetText();
    EXPECT_EQ(edited.find("x = 1\r\n"), 0u) << edited;
    EXPECT_NE(edited.find("Dialog.Message("), std::string::npos) << edited;

    ASSERT_TRUE(program->Frame().Commands().Execute(32833));
    ASSERT_EQ(prompt->Messages().size(), 2u) << "the wizard's call is sound Lua";
    EXPECT_EQ(prompt->Messages()[1].text, "Script OK - No syntax errors were found.");

    ASSERT_TRUE(program->Frame().Commands().Execute(qnse::ID_FILE_SAVE));
    EXPECT_EQ(ReadFileText(script), edited);
}

TEST(ScriptEditorCommandLine, HelpPrintsTheCommandLineAndAWindowWithoutADisplayIsRefused) {
    CTempFolder folder;
    for (const char* arguments : {"--help", "-h", "'/?'"}) {
        const ProgramRun run = RunProgram(folder, arguments, std::string(), "QNScriptEditor");
        EXPECT_EQ(run.status, 0) << arguments << ": " << run.err;
        EXPECT_EQ(run.out.find("Usage:\n  QNScriptEditor [FILE...] [/CONFIG:file]"), 0u) << run.out;
    }
    for (const char* arguments : {"", "a.lua"}) {
        const ProgramRun run = RunProgram(folder, arguments, std::string(), "QNScriptEditor");
        EXPECT_EQ(run.status, 2) << arguments << ": " << run.err;
        EXPECT_NE(run.err.find("QNScriptEditor needs a display"), std::string::npos) << run.err;
    }
}
