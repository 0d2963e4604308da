// The design program as a user starts it, for one test: fresh roots whose program folder holds
// what the built program's folder holds (the shipped data and the setup runtime the build made),
// the program's own set-up, and a prompt that records every message installed on top of the
// program's, so that no message box waits.
#pragma once

#include "designer/DesignProgram.h"
#include "files/ui/AddTreeFileDialog.h"
#include "files/ui/DesignView.h"
#include "model/document/DesignDoc.h"
#include "platform/FileFind.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertySheet.h"
#include "screenedit/ScreenListEdits.h"
#include "screenedit/ui/AddScreenGallery.h"
#include "screenedit/ui/ScreensManagerPage.h"
#include "shell/ui/DesignApp.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/MainTabbedView.h"
#include "testsupport/BuiltPrograms.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class DesignProgramFixture : public testing::Test {
public:
    void SetUp() override { CopyBuiltProgramFolders(m_t.MakeFolder("bin")); }
    void TearDown() override {
        m_prompt.reset();
        m_program.reset();
    }

    // The program set up and started with the command line SWITCHES; the start-up
    // dialog is cancelled.
    void StartProgram(const CBuildSwitches& switches = {}) {
        m_program = SetUpDesignProgram(switches);
        m_prompt = std::make_unique<CTestPrompt>();
        ASSERT_TRUE(m_program->Start());
        Frame().m_runStartupDialog = [](CStartupDialog&) { return int(IDCANCEL); };
        Settle();
    }
    // The visible preview window ("... (Preview)"), or null.
    static QWidget* ShownPreview() {
        QWidget* preview = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowTitle().endsWith(" (Preview)"))
                preview = window;
        return preview;
    }
    // Makes the Screens sheet's first list of screens (before installing) its active page.
    static CScreensManagerPage* ShowFirstScreensList(CPropertySheet& sheet) {
        for (int index = 0; index < sheet.GetPageCount(); ++index)
            if (auto* page = dynamic_cast<CScreensManagerPage*>(sheet.GetPage(index))) {
                sheet.SetActivePage(index);
                return page;
            }
        return nullptr;
    }
    // Adds a screen of the type the gallery names TYPE from the list PAGE shows: the gallery that
    // Add opens is answered with that type alone.
    static void AddScreenOfType(CScreensManagerPage& page, const char* type) {
        WhenModalShown([type](QWidget* window) {
            auto* gallery = qobject_cast<CAddScreenGallery*>(window);
            ASSERT_NE(gallery, nullptr) << "Add opens the gallery";
            gallery->List()->clearSelection();
            const QList<QListWidgetItem*> found = gallery->List()->findItems(type, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << "the gallery offers the screen type " << type << " by that name";
            found.front()->setSelected(true);
            static_cast<QDialog*>(gallery)->accept();
        });
        page.OnCommand(ID_SCREENS_ADD);
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    CMainFrame& Frame() { return m_program->Frame(); }
    CDesignDoc& Doc() { return m_program->Doc(); }
    // The files view (0) or the folders view (1) of the window.
    CDesignView& View(int kind) { return *dynamic_cast<CDesignView*>(Frame().TabbedView()->View(kind)); }

    // Project > Add Files with every file of FOLDER.
    void AddFolderFiles(const std::string& folder) {
        CDesignView& view = View(0);
        view.m_runAddFilesDialog = [folder](CAddTreeFileDialog& dialog) {
            dialog.setDirectory(QString::fromStdString(folder));
            dialog.ModeButton(CAddTreeFileDialog::folderFiles)->click();
            return true;
        };
        view.OnProjectAddFiles();
    }
    // File > Save As, its dialog answered with PATH (program text).
    void Save(const std::string& path) {
        Doc().SetSaveAsChooser([path](const std::string&, bool) { return path; });
        Frame().Command(57604)->trigger();
        ASSERT_TRUE(FileExists(path));
    }
    // The setups the builds wrote anywhere below the test's folder (the program folder aside).
    std::vector<std::string> BuiltSetups() const {
        std::vector<std::string> setups;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_t.Path()))
            if (entry.is_regular_file() && entry.path().extension() == ".exe" &&
                entry.path().string().find("/bin/") == std::string::npos)
                setups.push_back(entry.path().string());
        return setups;
    }
    // Where the tests leave the screenshots a person looks at.
    static QString ScreenshotFolder() {
        const QString folder = QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
        QDir().mkpath(folder);
        return folder;
    }

    CTestRoots m_t;
    std::unique_ptr<CDesignProgram> m_program;
    std::unique_ptr<CTestPrompt> m_prompt;
};
