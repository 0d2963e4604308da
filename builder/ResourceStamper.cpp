/*
 * Reads the version record an executable already has, overlays it with the build configuration's
 * texts and version numbers and writes it back, then replaces the icon. Each of the two steps runs
 * only when its own setting is on, and both send failures through one place, which decides whether
 * the build stops or goes on with a warning.
 */
#include "builder/ResourceStamper.h"

#include "builder/ResourceReplace.h"
#include "builder/SetupBuilderBase.h"
#include "builder/config/BuildConfig.h"

// The return value steers the caller: 0 after a warning lets StampResources carry on, while 4100
// ends it. The warning has a fixed text, so errorText appears only in the error; a result of 5
// adds " (5) " and the cause to either.
int CResourceStamper::Fail(const std::string& errorText, int result, const std::string& cause) {
    const std::string detail = " (" + std::to_string(result) + ") " + cause;
    if (m_suppressErrors) {
        m_builder->ReportWarning("Warning: Failed to resource stamp setup runtime." + detail, kWarnStampFailed);
        return 0;
    }
    m_builder->ReportError(errorText + detail, kErrStampFailed);
    return kErrStampFailed;
}

int CResourceStamper::StampResources(const std::string& executable) {
    // The stamping is our own module, so it is supported on every system the program runs on.
    CVersionRecord record;
    // Read first because the record is written back whole: a field not set below keeps the value
    // read here.
    ReadVersionResource(executable, record);
    const CBuildConfig& c = m_configuration;
    if (c.StampResources) {
        CVersionRecord::SetText(record.Comments, c.ResourceComments);
        CVersionRecord::SetText(record.CompanyName, c.ResourceCompanyName);
        CVersionRecord::SetText(record.FileDescription, c.ResourceFileDescription);
        CVersionRecord::SetText(record.InternalName, c.ResourceInternalName);
        CVersionRecord::SetText(record.LegalCopyright, c.ResourceCopyright);
        CVersionRecord::SetText(record.LegalTrademarks, c.ResourceTrademarks);
        CVersionRecord::SetText(record.ProductName, c.ResourceProductName);
        CVersionRecord::SetText(record.PrivateBuild, c.ResourcePrivateBuild);
        CVersionRecord::SetText(record.SpecialBuild, c.ResourceSpecialBuild);
        CVersionRecord::ParseVersion(c.ResourceProductVersion, record.productVersionMS, record.productVersionLS);
        CVersionRecord::ParseVersion(c.ResourceFileVersion, record.fileVersionMS, record.fileVersionLS);
        std::string cause;
        // A suppressed failure makes Fail return 0, so control falls through and the icon is still
        // tried.
        if (int result = ReplaceVersionResources(executable, record, cause))
            if (int error = Fail("Failed to resource stamp setup runtime.", result, cause))
                return error;
    }
    if (c.UseCustomIcon) {
        std::string cause;
        if (int result = ReplaceIconResource(executable, c.CustomIconFile, kIconResourceId, cause))
            if (int error = Fail("Failed to resource stamp setup runtime", result, cause))
                return error;
    }
    return 0;
}
