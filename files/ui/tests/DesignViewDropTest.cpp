// Files and folders dropped on a file view.
#include "common/ui/QNConfirmQuestionDlg3But.h"
#include "files/ui/DesignView.h"
#include "model/SetupFileData.h"
#include "model/document/DesignDoc.h"
#include "platform/qt/ModalDriver.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// One view of the archive list is shared by all drops of a test. The folder "drop" holds a file, a
// folder with a subfolder, and a project file.
class DesignViewDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"), fs::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        m_doc->ClearUndoList();
        // The empty list is the first undo state, the one that Undo returns to after a single
        // drop.
        m_doc->SaveUndoState();
        for (const char* file : {"drop/one.txt", "drop/Folder/a.txt", "drop/Folder/sub/b.txt", "drop/other.vrk"})
            m_t.Write(file, file);
        m_view = std::make_unique<CDesignView>(*m_doc, 0);
        m_view->OnInitialUpdate();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // A folder reference gives "ref:" and the last part of its path, as in "ref:Folder". A
        // file gives its name and destination, as in "a.txt@%AppFolder%\\Folder". One comparison
        // thus shows both how a folder was taken and where its files go.
        for (const auto& entry : m_doc->m_ArchiveFiles)
            names.push_back(entry->FldRef ? "ref:" + entry->Source.substr(entry->Source.rfind('/') + 1)
                                          : entry->FileName + "@" + entry->Dest);
        return names;
    }
    // Answers the next folder question with the button (IDYES, IDNO or IDCANCEL) and the
    // do-not-ask-again box.
    void Answer(int button, bool dontAsk) {
        // The values are captured by copy because the answer is given later, when the question
        // opens and this function has long returned. It must be called before the drop, and the
        // next modal window must be the folder question, as the cast does not check the type.
        WhenModalShown([=](QWidget* window) {
            auto* question = static_cast<CQNConfirmQuestionDlg3But*>(window);
            question->DontAskCheckBox()->setChecked(dontAsk);
            (button == IDYES ? question->YesButton() : button == IDNO ? question->NoButton() : question->CancelButton())
                ->click();
        });
    }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
    std::unique_ptr<CDesignView> m_view;
};

} // namespace

TEST_F(DesignViewDropTest, TheFolderModeDecidesBetweenReferenceAndFiles) {
    struct Case {
        int mode;
        // 0 means that no question is expected, and then no answer is prepared.
        int button; // the answer when asked
        bool dontAsk;
        std::vector<std::string> names;
        int modeAfter;
        // How many messages the drop adds to those shown before.
        size_t notices;
    };
    // Mode 0 adds a folder as a reference, mode 1 adds its files, and mode 2 asks. With the
    // do-not-ask box ticked, Yes turns mode 2 into 0 and No turns it into 1, with one notice about
    // the change. Without the tick, mode 2 stays and there is no notice.
    const Case cases[] = {
        {0, 0, false, {"one.txt@%AppFolder%", "ref:Folder"}, 0, 0},
        {1, 0, false, {"one.txt@%AppFolder%", "a.txt@%AppFolder%\\Folder", "b.txt@%AppFolder%\\Folder\\sub"}, 1, 0},
        {2, IDYES, false, {"one.txt@%AppFolder%", "ref:Folder"}, 2, 0},
        {2, IDYES, true, {"one.txt@%AppFolder%", "ref:Folder"}, 0, 1},
        {2, IDNO, true, {"one.txt@%AppFolder%", "a.txt@%AppFolder%\\Folder", "b.txt@%AppFolder%\\Folder\\sub"}, 1, 1},
    };
    for (const Case& c : cases) {
        // The cases share one document, so the list and base folder are emptied each time. A base
        // folder left from the case before would not show that this drop sets it.
        m_doc->m_ArchiveFiles.RemoveAll();
        m_doc->m_ProjectData.BaseFolderArchive.clear();
        m_doc->m_Preferences.DropFolderMode = c.mode;
        // Messages pile up over the cases, so the number before the drop is needed to see how many
        // are new.
        const size_t before = m_prompt.Messages().size();
        if (c.button)
            Answer(c.button, c.dontAsk);
        m_view->OnDropFiles({m_t / "drop/one.txt", m_t / "drop/Folder"});
        EXPECT_EQ(Names(), c.names) << c.mode << c.dontAsk;
        EXPECT_EQ(m_doc->m_Preferences.DropFolderMode, c.modeAfter) << c.mode << c.dontAsk;
        ASSERT_EQ(m_prompt.Messages().size(), before + c.notices);
        if (c.notices) {
            EXPECT_EQ(m_prompt.Messages().back().caption, "Notice");
            EXPECT_EQ(m_prompt.Messages().back().text,
                      "You can always change this option at any time from Preferences (Edit > Preferences)");
        }
        // The base folder becomes the folder holding the dropped items, also when a dropped folder
        // brings in files from further down.
        EXPECT_EQ(m_doc->m_ProjectData.BaseFolderArchive, m_t / "drop");
    }
}

TEST_F(DesignViewDropTest, CancelEndsTheDropAndStillRecordsWhatWasAdded) {
    m_doc->m_Preferences.DropFolderMode = 2;
    m_doc->SetModifiedFlag(false);
    // The box is ticked along with Cancel. The mode must stay 2 nevertheless, since a cancelled
    // question gives no choice to remember.
    Answer(IDCANCEL, true);
    m_view->OnDropFiles({m_t / "drop/one.txt", m_t / "drop/Folder", m_t / "drop/other.vrk"});
    // one.txt came before the question and stays. other.vrk comes after the folder and is not
    // added, so Cancel ends the whole drop and does not just skip the folder.
    EXPECT_EQ(Names(), (std::vector<std::string>{"one.txt@%AppFolder%"}));
    EXPECT_EQ(m_doc->m_Preferences.DropFolderMode, 2);
    EXPECT_TRUE(m_doc->IsModified());
    ASSERT_TRUE(m_doc->CanUndo());
    // What was added before the cancel is a full undo step of its own.
    m_doc->Undo();
    EXPECT_TRUE(m_doc->m_ArchiveFiles.IsEmpty());
}

TEST_F(DesignViewDropTest, OneProjectFileOpensAndWithOthersItIsAdded) {
    QStringList opened;
    QObject::connect(m_view.get(), &CFileListView::projectDropped, [&](const QString& path) { opened.append(path); });
    // Dropped the way the file manager drops: URLs on the list.
    const auto drop = [&](const std::vector<std::string>& paths) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
        mime.setUrls(urls);
        // Qt hands a drop only to the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view->GetTable()->viewport(), &enter);
        // The assertion leaves only this lambda, not the test. The checks after the call would
        // then fail as well.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so the drop has been handled when the lambda returns, and
        // the local mime data outlives both events.
        QCoreApplication::sendEvent(m_view->GetTable()->viewport(), &event);
    };
    // A project file dropped alone is announced by the signal and does not enter the list.
    drop({m_t / "drop/other.vrk"});
    EXPECT_EQ(opened, QStringList{QString::fromStdString(m_t / "drop/other.vrk")});
    EXPECT_TRUE(m_doc->m_ArchiveFiles.IsEmpty());
    drop({m_t / "drop/other.vrk", m_t / "drop/one.txt"});
    // The count is still the one from the first drop: with a second file beside it, the project
    // file is added like any other, in the order dropped.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"other.vrk@%AppFolder%", "one.txt@%AppFolder%"}));
}
