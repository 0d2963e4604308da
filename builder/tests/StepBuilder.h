// A builder for tests of the preparation, validation and script steps: the steps run as the
// base implements them, every line goes into a list, and cancel answers are scripted. The
// steps other work fills in do nothing here.
#pragma once

#include "builder/SetupBuilderBase.h"
#include "builder/VRK7BuildSettings.h"

#include <algorithm>
#include <string>
#include <vector>

class CStepBuilder : public CSetupBuilderBase {
public:
    explicit CStepBuilder(CDesignDoc* document) : CSetupBuilderBase(true, document) {}

    // The configuration the steps fit the build copy to (not owned).
    void UseConfiguration(CBuildConfig* config) {
        m_settings.m_pBuildConfig = config;
        m_pBuildSettings = &m_settings;
    }

    std::vector<std::string> m_lines;
    // IsCancelled answers true from its m_cancelAfterPolls-th call on; 0 never cancels.
    int m_cancelAfterPolls = 0;
    int m_polls = 0;

    void OutputLine(const std::string& line) override { m_lines.push_back(line); }
    int IsCancelled() override {
        ++m_polls;
        return m_cancelAfterPolls > 0 && m_polls >= m_cancelAfterPolls;
    }

    bool HasLine(const std::string& line) const {
        return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
    }
    size_t CountLinesStarting(const std::string& start) const {
        return size_t(std::count_if(m_lines.begin(), m_lines.end(),
                                    [&](const std::string& l) { return l.compare(0, start.size(), start) == 0; }));
    }

    int InitializeArchive(CSetupArchive*, const std::string&) override { return 0; }
    int CollectPrimerFiles(CSetupArchive*) override { return 0; }
    int CollectFonts() override { return 0; }
    int CollectImages(const std::string&) override { return 0; }
    int ProcessLanguages(const std::string&) override { return 0; }
    int WriteConfigFile(const std::string&) override { return 0; }
    int IncludeActionPlugins(CSetupArchive*) override { return 0; }
    int ProcessDuringInstallScreens(CDuringInstallingScreenData*) override { return 0; }
    int CalculatePackageSizes() override { return 0; }
    int BuildSetupExecutable(CSetupArchive*, uint64_t) override { return 0; }
    std::unique_ptr<CBuildArchive> CreateBuildArchive() override { return nullptr; }

private:
    CVRK7BuildSettings m_settings;
};
