// A project document over a temporary program folder whose Screens folder holds only what a
// test writes, with a stand-in screen type 100 (and 130) and English and German as languages.
#pragma once

#include "common/DirectoryManager.h"
#include "model/ScreenFactory.h"
#include "model/document/DesignDoc.h"
#include "screens/VRKScreenBase.h"
#include "testsupport/FileContents.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// Stands in for a real screen class, so that tests can create screens of a registered type whose
// body text they know.
class CGalleryTestScreen : public CVRKScreenBase {
    VRK_DECLARE_SERIAL(CGalleryTestScreen)
public:
    // The default argument also lets the class be constructed without arguments, as type 100.
    explicit CGalleryTestScreen(int type = 100) { m_nType = type; }
    void PutDefaultMessages(CObjectList<CVRKMessageID>& messages) override {
        // The base class fills the list first; the body text is set afterwards so that it is the
        // one that stands.
        CVRKScreenBase::PutDefaultMessages(messages);
        SetMessageInList(messages, "IDS_CTRL_STATICTEXT_BODY", "Your text goes here.");
    }
};

class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"),
                              std::filesystem::copy_options::recursive);
        // The copied data brings its own screens, so the folder is emptied and made again; it must
        // exist, but hold nothing that a test did not write.
        std::filesystem::remove_all(m_t / "bin/Screens");
        std::filesystem::create_directories(m_t / "bin/Screens");
        // The registered creators outlive a single test, so the earlier ones are kept here for
        // TearDown to put back.
        m_previous100 = FindScreenCreator(100);
        m_previous130 = FindScreenCreator(130);
        RegisterScreenType(100, [](bool) -> CVRKScreenBase* { return new CGalleryTestScreen(100); });
        RegisterScreenType(130, [](bool) -> CVRKScreenBase* { return new CGalleryTestScreen(130); });
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        // The preferences are set and saved before OnNewDocument, so that the new project starts
        // from these two languages; the screen below takes its languages from the document.
        m_doc->m_Preferences.Languages = {"English", "German"};
        m_doc->m_Preferences.DefaultLang = "English";
        m_doc->m_Preferences.Save();
        m_doc->OnNewDocument();
        // A project screen with the project's two languages.
        auto* screen = new CGalleryTestScreen(100);
        screen->SetName("Welcome");
        screen->UpdateLanguages(&m_doc->m_Languages);
        m_doc->m_BeforeInstallingScreens.AddTail(screen);
    }
    void TearDown() override {
        m_doc.reset();
        RegisterScreenType(100, m_previous100);
        RegisterScreenType(130, m_previous130);
    }

    // A gallery file below the program's (3) or the shared (4) Screens folder.
    std::string WriteGalleryFile(int folderId, const std::string& relative, const std::string& name,
                                 const std::string& mask, int type = 100) {
        // The parts are joined without escaping, so callers must pass text without XML markup
        // characters. An empty name or mask leaves out its outer element, but the description and
        // the screen's inner Name are still written.
        std::string text = "<VRK7ScreenData>";
        if (!name.empty())
            text += "<Name>" + name + "</Name>";
        text += "<Description>About " + name + "</Description>";
        if (!mask.empty())
            text += "<GalleryVisiblity>" + mask + "</GalleryVisiblity>";
        text += "<Screen><Type>" + std::to_string(type) + "</Type><Name>" + name + "</Name></Screen></VRK7ScreenData>";
        const std::string path = GetProgramFolder(folderId) + "/" + relative;
        // Lets the relative path name a subfolder that does not exist yet.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
        return path;
    }
    bool SawMessage(const std::string& text, const std::string& caption) const {
        // Text and caption must match exactly within one message; a text from one and a caption
        // from another do not count.
        for (const auto& message : m_prompt.Messages())
            if (message.text == text && message.caption == caption)
                return true;
        return false;
    }

    ScreenCreator m_previous100 = nullptr;
    ScreenCreator m_previous130 = nullptr;
    CTestRoots m_t;
    CTestPrompt m_prompt;
    CDesignRunState m_run;
    // Declared after m_run, whose address it holds, so it would also be destroyed before it.
    std::unique_ptr<CDesignDoc> m_doc;
};
