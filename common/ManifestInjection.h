// Writes an application manifest into an executable as its manifest resource (type 24,
// id 1, language 1033), replacing an earlier one. The executable is rewritten by our own PE
// writer and saved atomically: on any failure it stays exactly as it was.
#pragma once

#include <cstdint>
#include <string>

class CManifestInjection {
public:
    static constexpr uint16_t kManifestType = 24;
    static constexpr uint16_t kManifestId = 1;
    static constexpr uint16_t kLanguage = 1033;

    virtual ~CManifestInjection() = default;

    // False when either file is missing (the last error stays as it was), or when reading,
    // rewriting or saving fails (the last error then holds the system error code).
    bool Inject(const std::string& executable, const std::string& manifest);
    uint32_t GetLastError() const { return m_lastError; }

private:
    uint32_t m_lastError = 0;
};
