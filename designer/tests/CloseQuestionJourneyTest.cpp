// Giving up a modified project in the design window, through the program's own set-up: every
// way asks first, by the project's name; Cancel keeps it, Yes saves it first.
#include "designer/tests/DesignProgramFixture.h"

#include "platform/qt/ModalDriver.h"
#include "testsupport/FileContents.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <functional>

namespace fs = std::filesystem;

namespace {

class CloseQuestionJourney : public DesignProgramFixture {
public:
    void SetUp() override {
        DesignProgramFixture::SetUp();
        StartProgram();
    }
    CDesignApp& App() { return m_program->App(); }
    // A project saved by this program, then given another name.
    std::string SavedProject(const std::string& name) {
        const std::string path = m_t / "saved.vrk";
        EXPECT_TRUE(Doc().OnSaveDocument(path));
        fs::rename(path, m_t / name);
        return m_t / name;
    }
};

} // namespace

// Every way the project in the window is given up asks first about a modified one, by its name
// ("Untitled" before it has a file); Cancel keeps it and the window, No gives it up.
TEST_F(CloseQuestionJourney, AModifiedProjectIsAskedAboutBeforeItIsClosedOrReplaced) {
    const std::string other = SavedProject("other.vrk");
    App().AddToRecentFileList(other);
    // A Save As is never expected here; it would not wait for an answer.
    App().Doc().SetSaveAsChooser([](const std::string&, bool) {
        ADD_FAILURE() << "Save As asked";
        return std::string();
    });
    CMainFrame& frame = App().Frame();
    // Each route answers whether it gave the untitled project up.
    const std::vector<std::pair<std::string, std::function<bool()>>> routes = {
        {"File > Exit", [&] { return frame.close(); }},
        {"File > New", [&] {
             App().NewProject(false);
             return !App().Doc().IsModified();
         }},
        {"File > Open", [&] { return App().OpenDocumentFile(other); }},
        {"a recent project", [&] {
             App().OnOpenRecentFile(0);
             return App().Doc().GetPathName() == other;
         }},
    };
    for (const auto& [route, run] : routes) {
        for (const int answer : {IDCANCEL, IDNO}) {
            SCOPED_TRACE(route + (answer == IDCANCEL ? ", Cancel" : ", No"));
            App().Doc().SetModifiedFlag(false);
            App().NewProject(false);
            App().Doc().SetModifiedFlag(true);
            frame.show();
            EXPECT_EQ(frame.windowTitle().toStdString(), "Untitled* - Varkona");
            const size_t asked = m_prompt->Messages().size();
            m_prompt->QueueAnswer(answer);
            EXPECT_EQ(run(), answer == IDNO);
            ASSERT_EQ(m_prompt->Messages().size(), asked + 1);
            EXPECT_EQ(m_prompt->Messages()[asked].text, "Save changes to Untitled?");
            EXPECT_EQ(m_prompt->Messages()[asked].type, unsigned(MB_YESNOCANCEL | MB_ICONEXCLAMATION));
            if (answer == IDCANCEL) {
                EXPECT_TRUE(App().Doc().IsModified());
                EXPECT_EQ(App().Doc().GetPathName(), "");
                EXPECT_TRUE(frame.isVisible());
            }
        }
    }
    // A project that is not modified goes without a question.
    const size_t asked = m_prompt->Messages().size();
    ASSERT_TRUE(App().OpenDocumentFile(other));
    EXPECT_EQ(frame.windowTitle().toStdString(), "other - Varkona");
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(m_prompt->Messages().size(), asked);
}

// Yes saves the project before the window closes: to its own file, or to the one Save As gives
// an untitled project; a Save As that is cancelled keeps the window open.
TEST_F(CloseQuestionJourney, YesAtTheCloseQuestionSavesTheProjectFirst) {
    std::vector<std::string> proposals;
    std::string chosen;
    App().Doc().SetSaveAsChooser([&](const std::string& proposed, bool) {
        proposals.push_back(proposed);
        return chosen;
    });
    App().Doc().SetModifiedFlag(true);
    m_prompt->QueueAnswer(IDYES);
    EXPECT_FALSE(App().Frame().close()) << "Save As cancelled";
    ASSERT_EQ(proposals.size(), 1u);
    EXPECT_EQ(fs::path(proposals[0]).filename(), "Untitled.vrk");

    chosen = m_t / "kept.vrk";
    m_prompt->QueueAnswer(IDYES);
    EXPECT_TRUE(App().Frame().close());
    EXPECT_TRUE(fs::exists(chosen));
    EXPECT_EQ(App().Doc().GetPathName(), chosen);
    EXPECT_EQ(App().Frame().windowTitle().toStdString(), "kept - Varkona");

    App().Frame().show();
    App().Doc().SetModifiedFlag(true);
    EXPECT_EQ(App().Frame().windowTitle().toStdString(), "kept* - Varkona");
    m_prompt->QueueAnswer(IDYES);
    EXPECT_TRUE(App().Frame().close());
    EXPECT_FALSE(App().Doc().IsModified()) << "saved to its file";
    EXPECT_EQ(proposals.size(), 2u) << "a project with a file is saved to it without Save As";
}

// The question as the user sees it, over the window, saved as a picture; Escape cancels it.
TEST_F(CloseQuestionJourney, AScreenshotShowsTheCloseQuestion) {
    // The program's own question box, as a user sees it.
    m_prompt.reset();
    App().Frame().resize(800, 560);
    App().Doc().SetModifiedFlag(true);
    QString shown;
    WhenModalShown([&](QWidget* box) {
        shown = box->findChild<QLabel*>("qt_msgbox_label") ? box->findChild<QLabel*>("qt_msgbox_label")->text()
                                                            : QString();
        QPixmap picture = App().Frame().grab();
        QPainter painter(&picture);
        const QPixmap question = box->grab();
        painter.drawPixmap((picture.width() - question.width()) / 2, (picture.height() - question.height()) / 2,
                           question);
        const QString folder = QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
        QDir().mkpath(folder);
        EXPECT_TRUE(picture.save(folder + "/close-question.png"));
        SendKey(box, Qt::Key_Escape);
    });
    EXPECT_FALSE(App().Frame().close());
    EXPECT_EQ(shown.toStdString(), "Save changes to Untitled?");
    EXPECT_TRUE(App().Doc().IsModified());
}
