#include "cmake/TestPaths.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtPrompt.h"
#include "shell/ui/DesignApp.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/StartupDialog.h"
#include "testsupport/FileContents.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class DesignAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"), fs::copy_options::recursive);
        ASSERT_TRUE(m_app.InitInstance());
        m_app.Frame().m_runStartupDialog = [](CStartupDialog&) { return int(IDCANCEL); };
    }
    // A project saved by this program, then given another name.
    std::string SavedProject(const std::string& name) {
        const std::string path = m_t / "saved.vrk";
        EXPECT_TRUE(m_app.Doc().OnSaveDocument(path));
        fs::rename(path, m_t / name);
        return m_t / name;
    }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    CDesignApp m_app{CBuildSwitches()};
};

} // namespace

TEST_F(DesignAppTest, AnOldProjectIsConvertedIntoANewFileAndOpened) {
    const std::string old = SavedProject("old.vk7");
    std::string text = ReadFileText(old);
    const size_t declarationEnd = text.find("?>");
    ASSERT_NE(declarationEnd, std::string::npos);
    text.erase(0, declarationEnd + 2); // an old project may lack the declaration
    std::ofstream(old, std::ios::binary | std::ios::trunc) << text;
    const std::string converted = m_t / "converted.vrk";
    std::string proposed;
    m_app.m_chooseConvertedPath = [&](const std::string& path) {
        proposed = path;
        return converted;
    };

    m_prompt.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(m_app.OpenDocumentFile(old));
    EXPECT_FALSE(fs::exists(converted));

    m_prompt.QueueAnswer(IDOK);
    ASSERT_TRUE(m_app.OpenDocumentFile(old));
    EXPECT_EQ(proposed, m_t / "old.vrk");
    EXPECT_EQ(m_app.Doc().GetPathName(), converted);
    EXPECT_EQ(ReadFileText(converted).rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>", 0), 0u);
    EXPECT_EQ(ReadFileText(old), text);
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), converted);
    ASSERT_GE(m_prompt.Messages().size(), 2u);
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Notice");
    EXPECT_NE(m_prompt.Messages()[0].text.find("created with Varkona 7.0"), std::string::npos);
}

TEST_F(DesignAppTest, RecentFiles) {
    const std::string a = SavedProject("a.vrk");
    const std::string b = SavedProject("b.vrk");
    ASSERT_TRUE(m_app.OpenDocumentFile(a));
    ASSERT_TRUE(m_app.OpenDocumentFile(b));
    ASSERT_TRUE(m_app.OpenDocumentFile(a)); // moves to the top, not listed twice
    EXPECT_EQ(m_app.GetRecentFileCount(), 2);
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), a);
    EXPECT_EQ(GetProfileString("Recent File List", "File2"), b);

    fs::remove(b);
    m_app.OnOpenRecentFile(1);
    EXPECT_EQ(m_app.GetRecentFileCount(), 1);
    ASSERT_FALSE(m_prompt.Messages().empty());
    EXPECT_EQ(m_prompt.Messages().back().text, "Failed to find project file: " + b);
    EXPECT_EQ(m_prompt.Messages().back().caption, "Notice");
}

TEST_F(DesignAppTest, FileCommandsAreRefusedWhileBuilding) {
    std::string asked;
    m_app.m_chooseOpenPath = [&](const std::string& folder) {
        asked = folder;
        return std::string();
    };
    m_app.Doc().m_nBuildRunning = 1;
    m_app.Frame().Command(57601)->trigger();
    EXPECT_EQ(asked, "");
    m_app.Doc().m_nBuildRunning = 0;
    m_app.Frame().Command(57601)->trigger();
    EXPECT_NE(asked, "");
    EXPECT_EQ(m_app.Frame().Command(57601)->shortcut(), QKeySequence(QKeySequence::Open));
}

// Every way the project in the window is given up asks first about a modified one, by its name
// ("Untitled" before it has a file); Cancel keeps it and the window, No gives it up.
TEST_F(DesignAppTest, AModifiedProjectIsAskedAboutBeforeItIsClosedOrReplaced) {
    const std::string other = SavedProject("other.vrk");
    m_app.AddToRecentFileList(other);
    // A Save As is never expected here; it would not wait for an answer.
    m_app.Doc().SetSaveAsChooser([](const std::string&, bool) {
        ADD_FAILURE() << "Save As asked";
        return std::string();
    });
    CMainFrame& frame = m_app.Frame();
    // Each route answers whether it gave the untitled project up.
    const std::vector<std::pair<std::string, std::function<bool()>>> routes = {
        {"File > Exit", [&] { return frame.close(); }},
        {"File > New", [&] {
             m_app.NewProject(false);
             return !m_app.Doc().IsModified();
         }},
        {"File > Open", [&] { return m_app.OpenDocumentFile(other); }},
        {"a recent project", [&] {
             m_app.OnOpenRecentFile(0);
             return m_app.Doc().GetPathName() == other;
         }},
    };
    for (const auto& [route, run] : routes) {
        for (const int answer : {IDCANCEL, IDNO}) {
            SCOPED_TRACE(route + (answer == IDCANCEL ? ", Cancel" : ", No"));
            m_app.Doc().SetModifiedFlag(false);
            m_app.NewProject(false);
            m_app.Doc().SetModifiedFlag(true);
            frame.show();
            EXPECT_EQ(frame.windowTitle().toStdString(), "Untitled* - Varkona");
            const size_t asked = m_prompt.Messages().size();
            m_prompt.QueueAnswer(answer);
            EXPECT_EQ(run(), answer == IDNO);
            ASSERT_EQ(m_prompt.Messages().size(), asked + 1);
            EXPECT_EQ(m_prompt.Messages()[asked].text, "Save changes to Untitled?");
            EXPECT_EQ(m_prompt.Messages()[asked].type, unsigned(MB_YESNOCANCEL | MB_ICONEXCLAMATION));
            if (answer == IDCANCEL) {
                EXPECT_TRUE(m_app.Doc().IsModified());
                EXPECT_EQ(m_app.Doc().GetPathName(), "");
                EXPECT_TRUE(frame.isVisible());
            }
        }
    }
    // A project that is not modified goes without a question.
    const size_t asked = m_prompt.Messages().size();
    ASSERT_TRUE(m_app.OpenDocumentFile(other));
    EXPECT_EQ(frame.windowTitle().toStdString(), "other - Varkona");
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(m_prompt.Messages().size(), asked);
}

// Yes saves the project before the window closes: to its own file, or to the one Save As gives
// an untitled project; a Save As that is cancelled keeps the window open.
TEST_F(DesignAppTest, YesAtTheCloseQuestionSavesTheProjectFirst) {
    std::vector<std::string> proposals;
    std::string chosen;
    m_app.Doc().SetSaveAsChooser([&](const std::string& proposed, bool) {
        proposals.push_back(proposed);
        return chosen;
    });
    m_app.Doc().SetModifiedFlag(true);
    m_prompt.QueueAnswer(IDYES);
    EXPECT_FALSE(m_app.Frame().close()) << "Save As cancelled";
    ASSERT_EQ(proposals.size(), 1u);
    EXPECT_EQ(fs::path(proposals[0]).filename(), "Untitled.vrk");

    chosen = m_t / "kept.vrk";
    m_prompt.QueueAnswer(IDYES);
    EXPECT_TRUE(m_app.Frame().close());
    EXPECT_TRUE(fs::exists(chosen));
    EXPECT_EQ(m_app.Doc().GetPathName(), chosen);
    EXPECT_EQ(m_app.Frame().windowTitle().toStdString(), "kept - Varkona");

    m_app.Frame().show();
    m_app.Doc().SetModifiedFlag(true);
    EXPECT_EQ(m_app.Frame().windowTitle().toStdString(), "kept* - Varkona");
    m_prompt.QueueAnswer(IDYES);
    EXPECT_TRUE(m_app.Frame().close());
    EXPECT_FALSE(m_app.Doc().IsModified()) << "saved to its file";
    EXPECT_EQ(proposals.size(), 2u) << "a project with a file is saved to it without Save As";
}

// The question as the user sees it, over the window, saved as a picture; Escape cancels it.
TEST_F(DesignAppTest, AScreenshotShowsTheCloseQuestion) {
    CInstalled<CPrompt, CQtPrompt> windowed;
    windowed.SetOwner(&m_app.Frame());
    m_app.Frame().resize(800, 560);
    m_app.Doc().SetModifiedFlag(true);
    QString shown;
    WhenModalShown([&](QWidget* box) {
        shown = box->findChild<QLabel*>("qt_msgbox_label") ? box->findChild<QLabel*>("qt_msgbox_label")->text()
                                                            : QString();
        QPixmap picture = m_app.Frame().grab();
        QPainter painter(&picture);
        const QPixmap question = box->grab();
        painter.drawPixmap((picture.width() - question.width()) / 2, (picture.height() - question.height()) / 2,
                           question);
        const QString folder = QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
        QDir().mkpath(folder);
        EXPECT_TRUE(picture.save(folder + "/close-question.png"));
        SendKey(box, Qt::Key_Escape);
    });
    EXPECT_FALSE(m_app.Frame().close());
    EXPECT_EQ(shown.toStdString(), "Save changes to Untitled?");
    EXPECT_TRUE(m_app.Doc().IsModified());
}
