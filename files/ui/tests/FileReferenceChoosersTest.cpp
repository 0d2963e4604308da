/*
 * Drives the file-reference dialog through the choosers that CInsertFileReferenceChoosers installs
 * for as long as it lives. Each test makes a document, which becomes the current one, and then the
 * choosers, which find it without being handed it. The dialogs are modal, so a handler is
 * registered with WhenModalShown before each call that opens one; it works the dialog and ends it
 * with Return or Escape. A chosen reference comes back as the entry's destination and file name
 * joined by a backslash.
 */
#include "files/ui/DesignFileViews.h"
#include "files/ui/FileReferenceChoosers.h"
#include "files/ui/InsertFileReferenceDlg.h"
#include "model/SetupFileData.h"
#include "model/document/DesignDoc.h"
#include "platform/qt/ModalDriver.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

// The text fields' and the grid rows' file-reference choice opens the dialog over the open
// project and gives the chosen reference; both choices go back to none when the program's
// installer goes.
TEST(FileReferenceChoosers, BothChoicesOpenTheDialogOverTheOpenProject) {
    CTestRoots roots;
    std::filesystem::copy(std::string(VRK_SOURCE_DIR) + "/data", roots.MakeFolder("bin"),
                          std::filesystem::copy_options::recursive);
    CTestPrompt prompt;
    CDesignRunState run;
    auto doc = std::make_unique<CDesignDoc>(&run);
    CSetupFileData* entry = doc->m_ArchiveFiles.AddTail(new CSetupFileData);
    // These two fields are all the reference is made of; no such file has to exist on disk.
    entry->Dest = "%AppFolder%";
    entry->FileName = "app.ico";
    ASSERT_EQ(CDesignDoc::GetCurrent(), doc.get());
    {
        // The inner block ends the choosers' life while the document is still there, so the checks
        // after it see only the effect of their going.
        CInsertFileReferenceChoosers choosers;
        ASSERT_EQ(CFileReferenceChooser::Current(), &choosers);
        ASSERT_TRUE(CGridDialogs::Current().chooseFileReference);

        // Return accepts the selected row, so a row has to be current before the key is sent.
        const auto pickFirst = [](QWidget* window) {
            auto* list = window->findChild<QListWidget*>();
            ASSERT_NE(list, nullptr);
            ASSERT_GT(list->count(), 0);
            list->setCurrentRow(0);
            SendKey(window, Qt::Key_Return);
        };
        std::string text;
        WhenModalShown(pickFirst);
        EXPECT_TRUE(CFileReferenceChooser::Current()->Choose(nullptr, text));
        EXPECT_EQ(text, "%AppFolder%\\app.ico");

        WhenModalShown(pickFirst);
        // The grid's choice returns an optional, where the text fields' choice returns true or
        // false and fills a string.
        EXPECT_EQ(CGridDialogs::Current().chooseFileReference(nullptr), std::optional<std::string>("%AppFolder%\\app.ico"));

        WhenModalShown([](QWidget* window) { SendKey(window, Qt::Key_Escape); });
        EXPECT_FALSE(CGridDialogs::Current().chooseFileReference(nullptr)) << "Cancel chooses nothing";
    }
    EXPECT_EQ(CFileReferenceChooser::Current(), nullptr);
    EXPECT_FALSE(CGridDialogs::Current().chooseFileReference);
}

// Add File in the dialog adds an archive file through the archive view, as the view's own adds
// end: a row, an undo state, the base folder; a file already listed is refused.
TEST(FileReferenceChoosers, AddFileAddsThroughTheViewOfTheList) {
    CTestRoots roots;
    std::filesystem::copy(std::string(VRK_SOURCE_DIR) + "/data", roots.MakeFolder("bin"),
                          std::filesystem::copy_options::recursive);
    roots.Write("files/new.txt", "new");
    const std::string path = roots / "files/new.txt";
    CTestPrompt prompt;
    CDesignRunState run;
    auto doc = std::make_unique<CDesignDoc>(&run);
    // Leaves one starting state, so CanUndo can become true only through a state that the add
    // saves.
    doc->ClearUndoList();
    doc->SaveUndoState();
    CDesignFileViews views;
    // The view is created through the same CDesignFileViews that the choosers receive, which is
    // how Add File reaches it.
    std::unique_ptr<CFileListView> archive(views.CreateView(*doc, 0, nullptr));
    archive->OnInitialUpdate();
    CInsertFileReferenceChoosers choosers(&views);

    // Add File with the file chosen, then the key that ends the dialog.
    const auto addThen = [&](int key) {
        // The key is captured by value because the handler runs after addThen has returned. The
        // inner handler is registered before the click, which returns only when the file dialog
        // has closed; the key then goes to the reference dialog.
        return [&, key](QWidget* window) {
            WhenModalShown([&](QWidget* files) {
                auto* dialog = qobject_cast<QFileDialog*>(files);
                ASSERT_NE(dialog, nullptr);
                dialog->selectFile(QString::fromStdString(path));
                // accept is protected in QFileDialog, so it is called by name through the
                // meta-object.
                QMetaObject::invokeMethod(dialog, "accept");
            });
            static_cast<CInsertFileReferenceDlg*>(window)->AddFileButton()->click();
            SendKey(window, key);
        };
    };
    std::string text;
    // Return is sent without picking a row, so the file just added must already be the selected
    // one.
    WhenModalShown(addThen(Qt::Key_Return));
    EXPECT_TRUE(choosers.Choose(nullptr, text));
    EXPECT_EQ(text, "%AppFolder%\\new.txt");
    ASSERT_EQ(doc->m_ArchiveFiles.GetCount(), 1u);
    EXPECT_EQ(doc->m_ArchiveFiles[0]->FullName, path);
    EXPECT_EQ(archive->GetItemCount(), 1);
    EXPECT_EQ(doc->m_ProjectData.BaseFolderArchive, roots / "files");
    EXPECT_TRUE(doc->CanUndo());
    EXPECT_TRUE(prompt.Messages().empty());

    // The same file again: the list's own answer, nothing added.
    WhenModalShown(addThen(Qt::Key_Escape));
    EXPECT_FALSE(choosers.Choose(nullptr, text));
    EXPECT_EQ(doc->m_ArchiveFiles.GetCount(), 1u);
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text, "Failed to add file to project. The file already exists.");
}

// An icon choice offers only the files an icon can come from, and the custom setup icon only
// the primer files, with the other lists switched off.
TEST(FileReferenceChoosers, AnIconRequestNarrowsTheFilesOffered) {
    CTestRoots roots;
    std::filesystem::copy(std::string(VRK_SOURCE_DIR) + "/data", roots.MakeFolder("bin"),
                          std::filesystem::copy_options::recursive);
    CTestPrompt prompt;
    CDesignRunState run;
    auto doc = std::make_unique<CDesignDoc>(&run);
    // Two names that the icon mask lets through and one, readme.txt, that it must leave out.
    for (const char* name : {"app.ico", "readme.txt", "tool.exe"}) {
        CSetupFileData* entry = doc->m_ArchiveFiles.AddTail(new CSetupFileData);
        entry->Dest = "%AppFolder%";
        entry->FileName = name;
    }
    CInsertFileReferenceChoosers choosers;
    struct Case {
        CFileReferenceRequest request;
        std::vector<QString> listed;
        bool archiveAllowed;
    };
    // The second value of a request asks for the custom setup icon: no archive file is listed and
    // the archive button is off, even though app.ico would match the mask. An empty request
    // filters nothing.
    const std::vector<Case> cases = {
        {{kIconFileMask, false}, {"%AppFolder%\\app.ico", "%AppFolder%\\tool.exe"}, true},
        {{kIconFileMask, true}, {}, false},
        {{}, {"%AppFolder%\\app.ico", "%AppFolder%\\readme.txt", "%AppFolder%\\tool.exe"}, true},
    };
    for (const Case& c : cases) {
        std::vector<QString> listed;
        bool archiveAllowed = false;
        WhenModalShown([&](QWidget* window) {
            auto* dialog = static_cast<CInsertFileReferenceDlg*>(window);
            // The texts are copied while the dialog is open, because the list cannot be read once
            // Choose has returned.
            for (int i = 0; i < dialog->List()->count(); ++i)
                listed.push_back(dialog->List()->item(i)->text());
            archiveAllowed = dialog->KindButton(CInsertFileReferenceDlg::archiveFiles)->isEnabled();
            SendKey(window, Qt::Key_Escape);
        });
        std::string text;
        EXPECT_FALSE(CFileReferenceChooser::Current()->Choose(nullptr, text, c.request));
        EXPECT_EQ(listed, c.listed) << c.request.mask;
        EXPECT_EQ(archiveAllowed, c.archiveAllowed) << c.request.mask;
    }
}
