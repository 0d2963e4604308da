// Help in the design program as a user starts it: the program's own help viewer and topic
// handler show, for every topic of the shipped map, its page from the program's Docs folder,
// and F1 in a dialog opens that dialog's page.
#include "designer/tests/DesignProgramFixture.h"

#include "common/ui/CRCCalculateDialog.h"
#include "platform/HelpTopics.h"
#include "platform/qt/QtHelpViewer.h"

#include <QDir>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>

namespace fs = std::filesystem;

namespace {

class HelpJourney : public DesignProgramFixture {
protected:
    // The page file the program's help window shows, or empty.
    static fs::path Shown() {
        auto* viewer = dynamic_cast<CQtHelpViewer*>(CHelpViewer::Current());
        QTextBrowser* browser = viewer ? viewer->Browser() : nullptr;
        return browser && browser->isVisible() ? fs::path(browser->source().toLocalFile().toStdString()) : fs::path();
    }
    static QTextBrowser* Browser() { return dynamic_cast<CQtHelpViewer*>(CHelpViewer::Current())->Browser(); }
    fs::path Page(const std::string& path) const { return fs::path(m_t / "bin/Docs/vrkhelp") / path.substr(1); }
};

TEST_F(HelpJourney, EveryTopicOfTheMapOpensItsPage) {
    StartProgram();
    const auto& topics = Doc().m_HelpTopics.GetTopics();
    ASSERT_GT(topics.size(), 100u) << "the shipped topic map loads";
    for (const CVRKHelpTopicID& topic : topics) {
        SCOPED_TRACE(topic.m_strID);
        ASSERT_TRUE(ShowHelpTopic(topic.m_strID));
        EXPECT_EQ(Shown(), Page(topic.m_strPath));
        EXPECT_FALSE(Browser()->documentTitle().isEmpty()) << "a page, not the missing-page text";
    }
    EXPECT_TRUE(m_prompt->Messages().empty());
}

TEST_F(HelpJourney, FOneInADialogOpensItsPage) {
    StartProgram();
    CCRCCalculateDialog dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &press);
    EXPECT_EQ(Shown(), Page("/Program_Reference/Topics/calculate_file_crc.htm"));
    EXPECT_EQ(Browser()->documentTitle().toStdString(), "Calculate File CRC");

    const QString folder = QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
    QDir().mkpath(folder);
    EXPECT_TRUE(Browser()->grab().save(folder + "/help-calculate-file-crc.png"));
    ASSERT_TRUE(ShowHelpTopic("CONTENTS"));
    EXPECT_TRUE(Browser()->grab().save(folder + "/help-contents.png"));
}

} // namespace
