// Help in the design program: the project document's help (the shipped topic map, the pages in
// the program's Docs folder) shown in the help window, for every topic of the map and for F1 in
// a dialog.
#include "cmake/TestPaths.h"
#include "common/ui/CRCCalculateDialog.h"
#include "model/document/DesignDoc.h"
#include "platform/HelpTopics.h"
#include "platform/qt/QtHelpViewer.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class HelpJourney : public testing::Test {
protected:
    void SetUp() override {
        fs::copy(std::string(VRK_SOURCE_DIR) + "/data", m_roots.MakeFolder("bin"), fs::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        m_previous = SetHelpTopicHandler([this](const std::string& topic) { return m_doc->m_HelpTopics.ShowTopic(topic); });
    }
    void TearDown() override { SetHelpTopicHandler(m_previous); }

    // The page file the help window shows, or empty.
    fs::path Shown() const {
        QTextBrowser* browser = m_viewer.Browser();
        return browser ? fs::path(browser->source().toLocalFile().toStdString()) : fs::path();
    }
    fs::path Page(const std::string& path) const { return fs::path(m_roots / "bin/Docs/vrkhelp") / path.substr(1); }

    CTestRoots m_roots;
    CTestPrompt m_prompt;
    CInstalled<CHelpViewer, CQtHelpViewer> m_viewer;
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
    HelpTopicHandler m_previous;
};

TEST_F(HelpJourney, EveryTopicOfTheMapOpensItsPage) {
    const auto& topics = m_doc->m_HelpTopics.GetTopics();
    ASSERT_GT(topics.size(), 100u) << "the shipped topic map loads";
    for (const CVRKHelpTopicID& topic : topics) {
        SCOPED_TRACE(topic.m_strID);
        ASSERT_TRUE(ShowHelpTopic(topic.m_strID));
        EXPECT_EQ(Shown(), Page(topic.m_strPath));
        EXPECT_TRUE(m_viewer.Browser()->isVisible());
        EXPECT_FALSE(m_viewer.Browser()->documentTitle().isEmpty()) << "a page, not the missing-page text";
    }
    EXPECT_TRUE(m_prompt.Messages().empty());
}

TEST_F(HelpJourney, FOneInADialogOpensItsPage) {
    CCRCCalculateDialog dialog;
    dialog.show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &press);
    EXPECT_EQ(Shown(), Page("/Program_Reference/Topics/calculate_file_crc.htm"));
    EXPECT_EQ(m_viewer.Browser()->documentTitle().toStdString(), "Calculate File CRC");

    const QString folder = QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
    QDir().mkpath(folder);
    EXPECT_TRUE(m_viewer.Browser()->grab().save(folder + "/help-calculate-file-crc.png"));
    ASSERT_TRUE(ShowHelpTopic("CONTENTS"));
    EXPECT_TRUE(m_viewer.Browser()->grab().save(folder + "/help-contents.png"));
}

} // namespace
