/*
 * Writes a page into a temporary folder and checks how the viewer turns a topic string into a
 * page, a title and a result.
 */
#include "platform/qt/QtHelpViewer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

TEST(QtHelpViewer, PagesComeFromTheFolderNamedAfterTheHelpFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("vrkhelp/Tools"));
    QFile page(dir.filePath("vrkhelp/Tools/CRC.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><p>Calculating a file's CRC</p></body></html>");
    page.close();

    CQtHelpViewer viewer;
    const std::string help = dir.filePath("vrkhelp.chm").toStdString();
    // The help file itself does not exist: "vrkhelp.chm::/Tools/CRC.htm>Varkona" opens
    // vrkhelp/Tools/CRC.htm beside it, with the part after ">" as title.
    ASSERT_TRUE(viewer.DisplayTopic(help + "::/Tools/CRC.htm>Varkona"));
    ASSERT_NE(viewer.Browser(), nullptr);
    EXPECT_TRUE(viewer.Browser()->isVisible());
    EXPECT_EQ(viewer.Browser()->windowTitle(), "Varkona");
    EXPECT_TRUE(viewer.Browser()->toPlainText().contains("Calculating a file's CRC"));

    // A missing page still counts as displayed; only the malformed topic returns false.
    ASSERT_TRUE(viewer.DisplayTopic(help + "::/Tools/Missing.htm>Varkona"));
    EXPECT_TRUE(viewer.Browser()->toPlainText().contains("cannot be found")) << "a missing page says so in the window";
    EXPECT_FALSE(viewer.DisplayTopic("no separator"));
}
