// A builder test whose program folder holds the stand-in runtime files that the build made
// (Data/x86 and Data/x64), and helpers to take them apart.
#pragma once

#include "builder/tests/BuilderFixture.h"

#include "builder/SetupEngineCipher.h"
#include "common/Blowfish.h"
#include "common/PEImage.h"

#include <filesystem>
#include <string>
#include <vector>

class RuntimeTest : public BuilderTest {
protected:
    void SetUp() override {
        BuilderTest::SetUp();
        for (const char* arch : {"x86", "x64"})
            std::filesystem::copy(std::string(VRK_RUNTIME_FOLDER) + "/" + arch, DataFolder() + "/" + arch,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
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
