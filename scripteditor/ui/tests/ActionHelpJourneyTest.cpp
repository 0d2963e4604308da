// F1 on each shipped action in a script opens that action's reference page, which the build
// wrote from the action's definition, in the script editor's help window.
#include "scripteditor/ui/tests/ScriptEditorFixture.h"

#include "platform/qt/QtHelpViewer.h"
#include "testsupport/BuiltPrograms.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

using ActionHelpJourney = ScriptEditorFixture;


// Walks the whole way from key press to page for each action in the built catalogue: the editor
// finds the name at the caret, the view builds the topic and the real help viewer loads the file.
// It needs the built programs' Data and ScriptEditorHelp folders.
TEST_F(ActionHelpJourney, FOneOnEveryShippedActionOpensItsPage) {
    // The real viewer stands in the slot for this test, so the page can be read back from its
    // browser.
    CInstalled<CHelpViewer, CQtHelpViewer> viewer;
    const fs::path programs = BuiltProgramFolder();
    qnse::CActionTemplateManager& catalogue = *qnse::CActionTemplateManager::GetInstance();
    ASSERT_TRUE(catalogue.Initialize((programs / "Data/Actions").string(), (programs / "Data/_constants.xml").string(),
                                     (programs / "Data/_globalvars.xml").string(),
                                     (programs / "Data/_code_templates.xml").string()));
    qnse::CHelpHandler::GetInstance()->SetHelpFile((programs / "ScriptEditorHelp").string());
    qnse::CChildFrame* frame = m_frame->NewDocument();
    m_frame->show();

    const auto& actions = catalogue.GetTemplates();
    // With an empty catalogue the loop below would check nothing and the test would pass.
    ASSERT_FALSE(actions.empty());
    for (const auto& action : actions) {
        SCOPED_TRACE(action->m_strName);
        frame->View().Editor()->SetText("result = " + action->m_strName + "()\r\n");
        // "result = " takes 9 characters, so column 12 lies three characters into the action's
        // name; F1 has to find the whole name from inside it.
        frame->View().Editor()->SetSel({{0, 12}, {0, 12}});
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        // Sent to the editor itself, so its own key handling is tested and not just
        // ShowActionHelp.
        QCoreApplication::sendEvent(frame->View().Editor(), &press);
        QTextBrowser* browser = viewer.Browser();
        ASSERT_NE(browser, nullptr) << "F1 opened no help window";
        EXPECT_TRUE(browser->isVisible());
        const fs::path page = programs / "ScriptEditorHelp/Program_Reference/Actions" / (action->m_strName + ".htm");
        // The path proves which file was asked for; the title and the description below prove that
        // it was loaded and belongs to this action.
        EXPECT_EQ(fs::path(browser->source().toLocalFile().toStdString()), page);
        EXPECT_EQ(browser->documentTitle().toStdString(), action->m_strName);
        EXPECT_TRUE(browser->toPlainText().contains(QString::fromStdString(action->m_strDescription)));
    }
    // An action missing from the catalogue would have raised the view's warning, so no message may
    // have come up in the whole loop.
    EXPECT_TRUE(prompt.Messages().empty());

    // The last page as a user sees it.
    const QString folder = QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
    QDir().mkpath(folder);
    EXPECT_TRUE(viewer.Browser()->grab().save(folder + "/script-editor-action-help.png"));
}

} // namespace
