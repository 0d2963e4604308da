// The script editor as a user starts it, for one test: fresh roots whose program folder holds
// what the built program's folder holds, the program's own set-up and a prompt that records
// every message; at the end its windows close without questions.
#pragma once

#include "codeedit/ui/QNCodeEditorWnd.h"
#include "scripteditor/tests/ScriptEditorRoots.h"
#include "scripteditor/ui/ChildFrame.h"
#include "scripteditor/ui/MainFrame.h"
#include "scripteditor/ui/ScriptEditorProgram.h"
#include "scripteditor/ui/ScriptEditorView.h"
#include "testsupport/BuiltPrograms.h"
#include "testsupport/InstalledService.h"
#include "testsupport/WindowInput.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ScriptEditorProgramFixture : public testing::Test {
protected:
    void SetUp() override { CopyBuiltProgramFolders(roots.Program()); }
    void TearDown() override {
        prompt.reset();
        if (program)
            for (qnse::CChildFrame* child : program->Frame().Frames())
                child->CloseWithoutAsking();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        program.reset();
    }
    // The program set up with the command line FILES (after the program's own name) and started.
    void StartProgram(std::vector<std::string> files = {}) {
        files.insert(files.begin(), roots / "bin/QNScriptEditor");
        program = qnse::SetUpScriptEditorProgram(files);
        prompt = std::make_unique<CTestPrompt>();
        ASSERT_TRUE(program->Start());
    }

    // The one script window the program shows.
    qnse::CChildFrame& OnlyFrame() {
        EXPECT_EQ(program->Frame().Frames().size(), 1u);
        return *program->Frame().Frames().front();
    }
    CQNCodeEditorWnd& Editor() { return *OnlyFrame().View().Editor(); }
    // Types TEXT at the end of the script.
    void TypeAtEnd(const QString& text) {
        const int last = Editor().GetLineCount() - 1;
        Editor().SetSel({{last, Editor().GetLineLength(last)}, {last, Editor().GetLineLength(last)}});
        Type(Editor(), text);
    }

    CScriptEditorRoots roots;
    std::unique_ptr<qnse::CScriptEditorProgram> program;
    std::unique_ptr<CTestPrompt> prompt;
};
