// An open project in a temporary program folder whose Data folder holds the test's own word
// files, and script editors whose file dialogs answer from the test.
#pragma once

#include "codeedit/ui/QNCodeEditorWnd.h"
#include "codeedit/ui/ScriptEditorEmbedded.h"
#include "model/document/DesignDoc.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// Answers the open and save dialogs with the paths set by the test, so no dialog waits for a user.
class CAnsweringCodeEditor : public CQNCodeEditorWnd {
public:
    // An empty optional, the initial state, stands for a cancelled dialog.
    std::optional<std::string> openPath, savePath;

protected:
    std::optional<std::string> ChooseOpenPath() override { return openPath; }
    std::optional<std::string> ChooseSavePath(const std::string&) override { return savePath; }
};

class CAnsweringEmbeddedEditor : public CScriptEditorEmbedded {
public:
    std::optional<std::string> regPath;
    // The cast holds because CreateCodeEditor below makes exactly this type.
    CAnsweringCodeEditor* Code() const { return static_cast<CAnsweringCodeEditor*>(GetCodeEditor()); }

protected:
    std::unique_ptr<CQNCodeEditorWnd> CreateCodeEditor() override { return std::make_unique<CAnsweringCodeEditor>(); }
    std::optional<std::string> ChooseREGFile() override { return regPath; }
};

class ScriptEditorTestBase : public ::testing::Test {
protected:
    // The copy lets tests change the data files freely. Both preferences start off, so syntax
    // checks and cancel questions appear only where a test turns them on.
    void SetUp() override {
        std::filesystem::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"),
                              std::filesystem::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        m_doc->m_Preferences.AutoSyntaxCheck = 0;
        m_doc->m_Preferences.ConfirmScriptCancel = 0;
    }
    // Drops the document while the prompt, the run state and the folder still exist.
    void TearDown() override { m_doc.reset(); }

    CTestRoots m_t;
    // Declared before the document, which receives its address and so must be destroyed first.
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
    CTestPrompt m_prompt;
};
