// A builder test whose program folder holds the stand-in runtime files that the build made
// (Data/x86 and Data/x64), and helpers to take them apart.
#pragma once

#include "builder/tests/BuilderFixture.h"

#include "builder/CommandLineBuild.h"
#include "builder/SetupBuilderUnattended.h"
#include "builder/SetupEngineCipher.h"
#include "builder/config/BuildConfig.h"
#include "common/Blowfish.h"
#include "common/PEImage.h"
#include "model/base/VRKLanguageMap.h"
#include "platform/ByteOrder.h"
#include "testsupport/FileContents.h"

#include <filesystem>
#include <string>
#include <vector>

// An icon file with one image per size; each image's bytes are its size repeated.
inline std::vector<uint8_t> MakeIcon(const std::vector<uint8_t>& sizes) {
    std::vector<uint8_t> icon(6 + 16 * sizes.size(), 0);
    WriteLE<uint16_t>(icon.data() + 2, 1);
    WriteLE<uint16_t>(icon.data() + 4, uint16_t(sizes.size()));
    for (size_t i = 0; i < sizes.size(); ++i) {
        uint8_t* entry = icon.data() + 6 + 16 * i;
        entry[0] = entry[1] = sizes[i];
        WriteLE<uint16_t>(entry + 4, 1);
        WriteLE<uint16_t>(entry + 6, 32);
        WriteLE<uint32_t>(entry + 8, 40u + sizes[i]);
        WriteLE<uint32_t>(entry + 12, uint32_t(icon.size()));
        icon.insert(icon.end(), 40u + sizes[i], sizes[i]);
    }
    return icon;
}

class RuntimeTest : public BuilderTest {
protected:
    void SetUp() override {
        BuilderTest::SetUp();
        for (const char* arch : {"x86", "x64"})
            std::filesystem::copy(std::string(VRK_RUNTIME_FOLDER) + "/" + arch, DataFolder() + "/" + arch,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
    }

    // Gives the document its one language and a configuration that builds into FOLDER/out,
    // and saves it as FOLDER/project.vrk.
    std::string SaveProject(const std::string& folder) {
        CDesignDoc& doc = Doc();
        auto* language = new CVRKLanguageMap;
        language->m_strName = "English";
        language->m_nPrimary = 9;
        language->m_nDefault = 1;
        doc.m_Languages.AddTail(language);
        doc.m_BuildConfigMgr.AddBuildConfig("Default")->OutputFolder = m_t.MakeFolder(folder + "/out");
        const std::string project = m_t / (folder + "/project.vrk");
        EXPECT_TRUE(doc.OnSaveDocument(project));
        return project;
    }

    // Builds PROJECT as "vrkdesign PROJECT /BUILD /CONFIG:Default /LOG:FOLDER/build.log" does:
    // its result, and what the run said on standard error and in its log (empty without one).
    int BuildAsCommandLine(const std::string& folder, const std::string& project, std::string& stderrText,
                           std::string& log) {
        CBuildSwitches switches;
        switches.build = true;
        switches.projectPath = project;
        switches.configName = "Default";
        switches.logPath = m_t / (folder + "/build.log");
        testing::internal::CaptureStderr();
        const int result = RunUnattendedBuild(
            switches, [](CDesignDoc& document) { return std::make_unique<SetupBuilderUnattended>(&document); });
        stderrText = testing::internal::GetCapturedStderr();
        log = std::filesystem::exists(switches.logPath) ? ReadFileText(switches.logPath) : std::string();
        return result;
    }

    std::string DataFolder() const { return m_t / "bin/Data"; }
    std::string RuntimeFile(const std::string& arch, const std::string& name) const {
        return DataFolder() + "/" + arch + "/" + name;
    }

    // The engine of a platform folder, deciphered under the engine key into PATH.
    int DecipherEngine(const std::string& arch, const std::string& path) const {
        return CBlowfish().DecryptFile(RuntimeFile(arch, "w32wiz.da2"), path, CSetupEngineCipher::Key());
    }

    static bool HasResource(const std::vector<uint8_t>& file, uint16_t type, uint16_t id) {
        CPEImage image;
        if (!image.Parse(file.data(), file.size()))
            return false;
        for (const auto& r : image.Resources())
            if (!r.type.named && r.type.id == type && !r.name.named && r.name.id == id)
                return true;
        return false;
    }
    static std::vector<uint8_t> ResourceData(const std::vector<uint8_t>& file, uint16_t type, uint16_t id) {
        CPEImage image;
        image.Parse(file.data(), file.size());
        for (const auto& r : image.Resources())
            if (!r.type.named && r.type.id == type && !r.name.named && r.name.id == id)
                return r.data;
        return {};
    }
};
