// A project document in a fresh temporary program folder: every root under the temporary
// folder, the shipped data folders linked beside the program, a private profile and registry,
// and a scripted prompt that records every message box.
#pragma once

#include "common/DirectoryManager.h"
#include "model/document/DesignDoc.h"
#include "model/ScreenFactory.h"
#include "platform/AppProfile.h"
#include "platform/Prompt.h"
#include "platform/RegistryStore.h"
#include "platform/ShellFolders.h"
#include "platform/tests/TempFolder.h"
#include "screens/VRKScreenBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

// A screen of type 100 standing in for the real screen classes, which register their own
// types with the factory.
class CDocTestScreen : public CVRKScreenBase {
    VRK_DECLARE_SERIAL(CDocTestScreen)
public:
    CDocTestScreen() { m_nType = 100; }
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPlatformRoots(CPlatformRoots::Under(m_t.Path()));
        vrk::CRegistryStore::SetInstanceFile(m_t / "registry.dat");
        SetAppProfileFile(m_t / "AppData.ini");
        // A copy, not a link: the document may write to the program's data files.
        std::filesystem::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"),
                              std::filesystem::copy_options::recursive);
        RegisterScreenType(100, [](bool) -> CVRKScreenBase* { return new CDocTestScreen; });
    }
    void TearDown() override {
        m_doc.reset();
        RegisterScreenType(100, nullptr);
        CDirectoryManager::DeleteInstance();
        ResetPlatformRoots();
        vrk::CRegistryStore::SetInstanceFile(vrk::CRegistryStore::DefaultFile());
        SetAppProfileFile(std::string());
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

    CTempFolder m_t;
    CScriptedPrompt m_prompt;
    CPromptScope m_promptScope{m_prompt};
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
};
