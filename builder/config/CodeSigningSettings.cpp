#include "builder/config/CodeSigningSettings.h"

#include "builder/config/CertificatePassword.h"
#include "model/base/XMLValues.h"

namespace {

const char* const kSourceSHA256 = "CodeSignCertificatePasswordSourceSHA256";
const char* const kSourceSHA1 = "CodeSignCertificatePasswordSourceSHA1";
const char* const kLegacySHA256 = "CodeSignCertificatePasswordSHA256";
const char* const kLegacySHA1 = "CodeSignCertificatePasswordSHA1";

// The password reference of a file: the reference element, else a Base64 password written by
// an older version, which moves to the private store.
void ReadPassword(CQNXMLDocument& doc, const char* sourceElement, const char* legacyElement,
                  std::string& reference, CCodeSigningNotices* notices) {
    if (ReadXMLString(doc, sourceElement, reference))
        return;
    std::string password;
    if (!ReadXMLBase64String(doc, legacyElement, password))
        return;
    std::string error;
    reference = CCertificatePassword::Store(password, error);
    if (!error.empty() && notices)
        notices->passwordNotKept = true;
}

} // namespace

void CCodeSigningSettings::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << CodeSignSetups << CodeSigningTool << CodeSignLocation << CodeSignWithSHA256
           << CodeSignCertificateFileSHA256 << CodeSignCertificatePasswordSHA256
           << CodeSignTimeStampURLSHA256 << CodeSignArgumentsSHA256 << CodeSignWithSHA1
           << CodeSignTimeStampURLSHA1 << CodeSignArgumentsSHA1 << CodeSignSHA1CertificateToUse
           << CodeSignCertificateFileSHA1 << CodeSignCertificatePasswordSHA1 << CodeSignDescription
           << CodeSignDescriptionURL;
    } else {
        ar >> CodeSignSetups >> CodeSigningTool >> CodeSignLocation >> CodeSignWithSHA256 >>
            CodeSignCertificateFileSHA256 >> CodeSignCertificatePasswordSHA256 >>
            CodeSignTimeStampURLSHA256 >> CodeSignArgumentsSHA256 >> CodeSignWithSHA1 >>
            CodeSignTimeStampURLSHA1 >> CodeSignArgumentsSHA1 >> CodeSignSHA1CertificateToUse >>
            CodeSignCertificateFileSHA1 >> CodeSignCertificatePasswordSHA1 >> CodeSignDescription >>
            CodeSignDescriptionURL;
    }
}

void CCodeSigningSettings::WriteXML(CQNXMLDocument& doc) const {
    WriteXMLUInt(doc, "CodeSignSetups", uint32_t(CodeSignSetups));
    WriteXMLString(doc, "CodeSignLocation", CodeSignLocation);
    WriteXMLUInt(doc, "CodeSignWithSHA256", uint32_t(CodeSignWithSHA256));
    WriteXMLString(doc, "CodeSignCertificateFileSHA256", CodeSignCertificateFileSHA256);
    WriteXMLString(doc, kSourceSHA256, CodeSignCertificatePasswordSHA256);
    WriteXMLString(doc, "CodeSignTimeStampURLSHA256", CodeSignTimeStampURLSHA256);
    WriteXMLString(doc, "CodeSignArgumentsSHA256", CodeSignArgumentsSHA256);
    WriteXMLUInt(doc, "CodeSignWithSHA1", uint32_t(CodeSignWithSHA1));
    WriteXMLString(doc, "CodeSignTimeStampURLSHA1", CodeSignTimeStampURLSHA1);
    WriteXMLString(doc, "CodeSignArgumentsSHA1", CodeSignArgumentsSHA1);
    WriteXMLInt(doc, "CodeSignSHA1CertificateToUse", CodeSignSHA1CertificateToUse);
    WriteXMLString(doc, "CodeSignCertificateFileSHA1", CodeSignCertificateFileSHA1);
    WriteXMLString(doc, kSourceSHA1, CodeSignCertificatePasswordSHA1);
    WriteXMLString(doc, "CodeSignDescription", CodeSignDescription);
    WriteXMLString(doc, "CodeSignDescriptionURL", CodeSignDescriptionURL);
}

void CCodeSigningSettings::ReadXML(CQNXMLDocument& doc, const char* legacyToolElement,
                                   CCodeSigningNotices* notices) {
    if (ReadXMLInt(doc, legacyToolElement, CodeSigningTool)) {
        ReadXMLInt(doc, "CodeSignSetups", CodeSignSetups);
        if (CodeSignSetups && notices)
            (CodeSigningTool == 1 ? notices->retiredTool : notices->settingsChanged) = true;
        if (CodeSigningTool == 0) {
            ReadXMLString(doc, "CodeSignLocation", CodeSignLocation);
            ReadXMLString(doc, "CodeSignCertificateFile", CodeSignCertificateFileSHA1);
        }
        CodeSigningTool = 0;
        CodeSignWithSHA256 = 0;
        CodeSignWithSHA1 = 1;
        CodeSignSHA1CertificateToUse = 1;
        ReadXMLString(doc, "CodeSignTimeStampURL", CodeSignTimeStampURLSHA1);
        ReadXMLString(doc, "Arguments", CodeSignArgumentsSHA1);
        ReadXMLString(doc, "CodeSignDescription", CodeSignDescription);
        ReadXMLString(doc, "CodeSignDescriptionURL", CodeSignDescriptionURL);
        return;
    }
    ReadXMLInt(doc, "CodeSignSetups", CodeSignSetups);
    ReadXMLString(doc, "CodeSignLocation", CodeSignLocation);
    ReadXMLInt(doc, "CodeSignWithSHA256", CodeSignWithSHA256);
    ReadXMLString(doc, "CodeSignCertificateFileSHA256", CodeSignCertificateFileSHA256);
    ReadPassword(doc, kSourceSHA256, kLegacySHA256, CodeSignCertificatePasswordSHA256, notices);
    ReadXMLString(doc, "CodeSignTimeStampURLSHA256", CodeSignTimeStampURLSHA256);
    ReadXMLString(doc, "CodeSignArgumentsSHA256", CodeSignArgumentsSHA256);
    ReadXMLInt(doc, "CodeSignWithSHA1", CodeSignWithSHA1);
    ReadXMLString(doc, "CodeSignTimeStampURLSHA1", CodeSignTimeStampURLSHA1);
    ReadXMLString(doc, "CodeSignArgumentsSHA1", CodeSignArgumentsSHA1);
    ReadXMLInt(doc, "CodeSignSHA1CertificateToUse", CodeSignSHA1CertificateToUse);
    ReadXMLString(doc, "CodeSignCertificateFileSHA1", CodeSignCertificateFileSHA1);
    ReadPassword(doc, kSourceSHA1, kLegacySHA1, CodeSignCertificatePasswordSHA1, notices);
    ReadXMLString(doc, "CodeSignDescription", CodeSignDescription);
    ReadXMLString(doc, "CodeSignDescriptionURL", CodeSignDescriptionURL);
}
