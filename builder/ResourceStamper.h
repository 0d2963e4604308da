// Writes a build configuration's version information and custom icon into the launcher at
// the start of a setup's head.
#pragma once

#include <string>

class CBuildConfig;
class CSetupBuilderBase;

class CResourceStamper {
public:
    enum : int {
        kErrStampFailed = 4100,
        kWarnStampFailed = 7401,
        kIconResourceId = 101,
    };

    // With suppressErrors (the preference SupressResourceStampError) a failure is a warning
    // and the build goes on.
    CResourceStamper(CSetupBuilderBase* builder, const CBuildConfig& configuration, bool suppressErrors)
        : m_builder(builder), m_configuration(configuration), m_suppressErrors(suppressErrors) {}

    // Stamps the version resource when the configuration's StampResources is set, then the
    // icon group 101 when UseCustomIcon is set. 0, or 4100 after a reported failure.
    int StampResources(const std::string& executable);

private:
    // Reports a failure as warning 7401 or error 4100; the error's number, or 0 after a warning.
    int Fail(const std::string& errorText, int result, const std::string& cause);

    CSetupBuilderBase* m_builder;
    const CBuildConfig& m_configuration;
    bool m_suppressErrors;
};
