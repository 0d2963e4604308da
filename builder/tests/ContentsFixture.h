// What the tests of the setup's contents share: a recording builder whose content steps can be
// run one at a time, screens of any type code, stand-in slide-show and scrolling-text controls,
// and small image files with pixels that tell where they came from.
#pragma once

#include "builder/VRK7BuildSettings.h"
#include "builder/config/BuildConfig.h"
#include "builder/tests/BuilderFixture.h"
#include "common/ISImageEx.h"
#include "common/ImageFileType.h"
#include "testsupport/SetupHeadReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The content steps run by calling the base's own operations (CSetupBuilderBase::CollectImages
// and so on), past the recorded ones.
class CContentsBuilder : public CRecordingBuilder {
public:
    explicit CContentsBuilder(CDesignDoc* document = nullptr) : CRecordingBuilder(true, document) {
        m_settings.m_pBuildConfig = &m_config;
        m_pBuildSettings = &m_settings;
        m_config.Name = "Default";
    }
    int CountLinesStarting(const std::string& start) const {
        int n = 0;
        for (const auto& line : m_lines)
            n += line.compare(0, start.size(), start) == 0;
        return n;
    }

    CBuildConfig m_config;
    CVRK7BuildSettings m_settings;
};

// A screen of any type code.
class CTypedTestScreen : public CVRKScreenBase {
public:
    explicit CTypedTestScreen(int type, const std::string& name = "Screen") {
        m_nType = type;
        m_strName = name;
    }
};

// A slide show naming its image files.
class CTestSlideShow : public CVRKCtrlBase {
public:
    explicit CTestSlideShow(std::vector<std::string> files) : CVRKCtrlBase(CTRL_TYPE_SLIDESHOW), m_files(std::move(files)) {}
    void CollectImageFiles(std::vector<std::string>& files) const override {
        files.insert(files.end(), m_files.begin(), m_files.end());
    }
    std::vector<std::string> m_files;
};

// A scrolling text whose load-from-file option is on or off, showing plain text or HTML.
class CTestScrollingText : public CVRKCtrlBase {
public:
    CTestScrollingText(int id, bool fromFile) : CVRKCtrlBase(CTRL_TYPE_SCROLLTEXT), m_fromFile(fromFile) { SetID(id); }
    bool LoadsTextFromFile() const override { return m_fromFile; }
    bool ShowsHtml() const override { return m_html; }
    bool m_fromFile;
    bool m_html = false;
};

// Pixel (x, y) of a test image: red = x % 256, green = x / 256, blue = y; alpha = 100 + y.
inline void WriteTestImage(const std::string& path, int width, int height, int bits, int type) {
    CISImageEx image;
    ASSERT_EQ(image.Create(uint32_t(width), uint32_t(height), uint32_t(bits)), 0);
    uint8_t* pixels = image.GetPixels();
    const size_t stride = image.GetRowBytes(), bytes = size_t(bits / 8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = pixels + size_t(y) * stride + size_t(x) * bytes;
            p[0] = uint8_t(x % 256);
            p[1] = uint8_t(x / 256);
            p[2] = uint8_t(y);
            if (bytes == 4)
                p[3] = uint8_t(100 + y);
        }
    ASSERT_EQ(image.SaveFile(path, type), 0) << path;
}

// Reads a setup configuration file the way the setup engine does: every section in its order
// with the records' own loading forms, then the two copies of the build time.
inline void ReadConfigFile(const std::vector<uint8_t>& file, CSetupBuilderBase& into, int64_t times[2]) {
    std::vector<uint8_t> data = file;
    CArchive ar(data, CArchive::load);
    into.m_GlobalIncludes.Serialize(ar);
    into.m_ArchiveFiles.Serialize(ar);
    into.m_ExternalFiles.Serialize(ar);
    into.m_BeforeInstallingScreens.Serialize(ar);
    into.m_DuringInstallingScreens.Serialize(ar);
    into.m_AfterInstallingScreens.Serialize(ar);
    into.m_SessionVarMgr.Serialize(ar);
    into.m_Packages.Serialize(ar);
    into.m_UninstallData.Serialize(ar);
    into.m_ProjectData.Serialize(ar);
    into.m_Images.Serialize(ar);
    into.m_FontManager.Serialize(ar);
    into.m_SetupLanguages.Serialize(ar);
    for (int copy = 0; copy < 2; ++copy) {
        uint32_t marker = 0;
        ar >> marker >> times[copy];
        EXPECT_EQ(marker, 0x8000000Au);
    }
    EXPECT_EQ(ar.Remaining(), 0u);
}

// Reads the head of the built SETUP into HEAD and its configuration file into INTO, as
// ReadConfigFile does; a setup whose head cannot be read, or holds no configuration, fails the test.
inline void ReadSetupConfiguration(const std::string& setup, CSetupHeadContents& head, CSetupBuilderBase& into) {
    std::string error;
    ASSERT_TRUE(CSetupHeadReader().ReadFile(setup, head, error)) << error;
    const CSetupHeadEntry* config = head.Entry("qnsetup.dat");
    ASSERT_NE(config, nullptr) << "no configuration file in " << setup;
    int64_t times[2] = {};
    ReadConfigFile(config->data, into, times);
}
