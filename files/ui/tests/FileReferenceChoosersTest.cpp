#include "files/ui/FileReferenceChoosers.h"
#include "model/SetupFileData.h"
#include "model/document/DesignDoc.h"
#include "platform/qt/ModalDriver.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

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
    entry->Dest = "%AppFolder%";
    entry->FileName = "app.ico";
    ASSERT_EQ(CDesignDoc::GetCurrent(), doc.get());
    {
        CInsertFileReferenceChoosers choosers;
        ASSERT_EQ(CFileReferenceChooser::Current(), &choosers);
        ASSERT_TRUE(CGridDialogs::Current().chooseFileReference);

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
        EXPECT_EQ(CGridDialogs::Current().chooseFileReference(nullptr), std::optional<std::string>("%AppFolder%\\app.ico"));

        WhenModalShown([](QWidget* window) { SendKey(window, Qt::Key_Escape); });
        EXPECT_FALSE(CGridDialogs::Current().chooseFileReference(nullptr)) << "Cancel chooses nothing";
    }
    EXPECT_EQ(CFileReferenceChooser::Current(), nullptr);
    EXPECT_FALSE(CGridDialogs::Current().chooseFileReference);
}
