// A build changes its configuration in place (constants expanded, unattended values set); the
// caller of a build keeps this snapshot of the configuration's archive form around the build
// and restores it afterwards, so that the configuration has every field it had before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CBuildConfig;

class CBuildConfigSnapshot {
public:
    // Stores the configuration (not owned; it must outlive the snapshot).
    explicit CBuildConfigSnapshot(CBuildConfig& config);
    // Restores the configuration unless Restore has run.
    ~CBuildConfigSnapshot();
    CBuildConfigSnapshot(const CBuildConfigSnapshot&) = delete;
    CBuildConfigSnapshot& operator=(const CBuildConfigSnapshot&) = delete;

    // Reads the stored fields back into the same configuration object.
    void Restore();

    static constexpr size_t kGrowth = 32768;

private:
    CBuildConfig& m_config;
    std::vector<uint8_t> m_stream;
    bool m_restored = false;
};
