// The code-signing settings that a build configuration and the designer's preferences share:
// the same fields, the same XML elements (current and older form) and the same archive order.
// New build configurations start from the preferences' copy.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"

#include <cstdint>
#include <string>

class CQNXMLDocument;

// Notices that reading an older code-signing form raises for the user, shown once after the
// project or the preferences are loaded.
struct CCodeSigningNotices {
    // The stored settings used the retired signing tool, which is no longer supported.
    bool retiredTool = false;
    // The stored settings were converted to the current form and should be checked.
    bool settingsChanged = false;
    // A certificate password found in the file could not be moved to the private password
    // store; it has to be entered again.
    bool passwordNotKept = false;
    // A certificate password found in the file was moved to the private password store; the
    // file still holds it until it is saved again.
    bool passwordMoved = false;
};

struct CCodeSigningSettings {
    int32_t CodeSignSetups = 0;
    // The signing-tool choice of older files; only read while such a file loads, then 0.
    int32_t CodeSigningTool = 0;
    std::string CodeSignLocation;
    int32_t CodeSignWithSHA256 = 1;
    std::string CodeSignCertificateFileSHA256;
    // Password references (see CCertificatePassword), never the passwords themselves.
    std::string CodeSignCertificatePasswordSHA256;
    std::string CodeSignTimeStampURLSHA256;
    std::string CodeSignArgumentsSHA256;
    int32_t CodeSignWithSHA1 = 1;
    std::string CodeSignTimeStampURLSHA1;
    std::string CodeSignArgumentsSHA1;
    // 0: the SHA-1 digest is signed with the SHA-256 certificate; 1: with the SHA-1 one below.
    int32_t CodeSignSHA1CertificateToUse = 0;
    std::string CodeSignCertificateFileSHA1;
    std::string CodeSignCertificatePasswordSHA1;
    std::string CodeSignDescription;
    std::string CodeSignDescriptionURL;

    bool operator==(const CCodeSigningSettings&) const = default;

    // The archive form, in field order.
    void Serialize(CArchive& ar);

    // Adds the fields as children of the document's current element. The passwords are
    // written as their references ("CodeSignCertificatePasswordSourceSHA256" and
    // "...SHA1"), never as the passwords.
    void WriteXML(CXMLOutput out) const;
    // Reads the children of the current element. An element named legacyToolElement marks
    // the older form, which is converted and raises its notice. A password that an older
    // file holds in Base64 is moved to the private password store.
    void ReadXML(CQNXMLDocument& doc, const char* legacyToolElement, CCodeSigningNotices* notices);
};
