// The answers and results that the four pages of the publish wizard share: the media and output
// location chosen for the build configuration, and what the build reported.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

class CBuildConfig;

struct CPubWizardData {
    virtual ~CPubWizardData() = default;

    CBuildConfig* m_pConfig = nullptr;
    // 0 single file ... 5 custom, as the configuration's SegmentSizeMode.
    int m_nSegmentSizeMode = 0;
    // 0 bytes, 1 KB, 2 MB.
    int m_nCustomSizeUnit = 0;
    // In its unit, as typed.
    uint64_t m_nCustomSegSize = 0;
    // Unexpanded: they may hold session variables and design-time constants.
    std::string m_strOutputFolder;
    std::string m_strSetupFileName;
    int m_nBuildResult = 0;
    std::string m_strLogText;
    // When the build started: the saved log is named after it.
    std::time_t m_tBuildStarted = 0;
    bool m_bCancelled = false;
    int m_nErrorCount = 0;
    int m_nWarningCount = 0;
    std::string m_strWarnings;
    std::string m_strErrors;
    std::string m_strSummary;
    // An answer differs from the configuration's earlier value.
    bool m_bChanged = false;

    // Takes the configuration's media and output values.
    void TakeFrom(CBuildConfig* config);
};
