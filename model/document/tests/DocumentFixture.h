// A project document in a fresh temporary program folder: every root under the temporary
// folder, a copy of the shipped data folders beside the program, a private profile and
// registry, and a scripted prompt that records every message box.
#pragma once

#include "model/document/DesignDoc.h"
#include "model/ScreenFactory.h"
#include "screens/VRKScreenBase.h"
#include "testsupport/FileContents.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// A screen of type 100 standing in for the real screen classes, which register their own
// types with the factory.
// TEXT, a project, with 700 copies of its first file record put before its file list, each with
// the description DESC: a list long enough to be read in several pieces.
inline std::string WithLongFileList(std::string text, const std::string& desc) {
    const size_t listStart = text.find("<FileData>");
    const size_t listEnd = text.find("</FileData>", listStart) + std::string("</FileData>").size();
    std::string entry = text.substr(listStart, listEnd - listStart) + "\r\n";
    entry.replace(entry.find("<Desc/>"), 7, "<Desc>" + desc + "</Desc>");
    std::string entries;
    for (int i = 0; i < 700; ++i)
        entries += entry;
    EXPECT_GT(entries.size(), 3u * 256 * 1024) << "the list spans several pieces";
    return text.insert(listStart, entries);
}

class CDocTestScreen : public CVRKScreenBase {
    VRK_DECLARE_SERIAL(CDocTestScreen)
public:
    CDocTestScreen() { m_nType = 100; }
};

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A copy, not a link: the document may write to the program's data files.
        std::filesystem::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"),
                              std::filesystem::copy_options::recursive);
        m_builtInScreen = FindScreenCreator(100);
        RegisterScreenType(100, [](bool) -> CVRKScreenBase* { return new CDocTestScreen; });
    }
    void TearDown() override {
        m_doc.reset();
        RegisterScreenType(100, m_builtInScreen);
    }

    CDesignDoc& Doc() {
        if (!m_doc)
            m_doc = std::make_unique<CDesignDoc>(&m_run);
        return *m_doc;
    }

    bool SawMessage(const std::string& text, const std::string& caption) const {
        for (const auto& message : m_prompt.Messages())
            if (message.text == text && message.caption == caption)
                return true;
        return false;
    }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
    // The program's own creator of the stand-in's type, put back after each test.
    ScreenCreator m_builtInScreen = nullptr;
};
