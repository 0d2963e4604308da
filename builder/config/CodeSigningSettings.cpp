/*
 * Moves the code-signing fields between memory, the archive and XML. One field table drives
 * Serialize, WriteXML and the current form of ReadXML. ReadXML first looks for the legacy tool
 * element: when that reads, the older form is converted by hand and the table is skipped.
 * Otherwise the table is read, and ReadPassword then settles each of the two passwords.
 */
#include "builder/config/CodeSigningSettings.h"

#include "builder/config/CertificatePassword.h"
#include "model/base/FieldTable.h"

namespace {

const char* const kSourceSHA256 = "CodeSignCertificatePasswordSourceSHA256";
const char* const kSourceSHA1 = "CodeSignCertificatePasswordSourceSHA1";
const char* const kLegacySHA256 = "CodeSignCertificatePasswordSHA256";
const char* const kLegacySHA1 = "CodeSignCertificatePasswordSHA1";

// The password reference of a file: the reference element, else a Base64 password written by
// an older version, which moves to the private store. An empty reference element beside such a
// password does not hide it.
void ReadPassword(CQNXMLDocument& doc, const char* sourceElement, const char* legacyElement,
                  std::string& reference, CCodeSigningNotices* notices) {
    if (ReadXMLString(doc, sourceElement, reference) && !reference.empty())
        return;
    std::string password;
    if (!ReadXMLBase64String(doc, legacyElement, password) || password.empty())
        return;
    std::string error;
    // When storing fails, Store returns an empty text, so the reference ends up empty and the
    // caller learns of it only through the notice.
    reference = CCertificatePassword::Store(password, error);
    // The conditional picks which flag to set. Flags are only raised here, so one notices object
    // can gather both passwords: if one moves and the other fails, both flags are set.
    if (notices)
        (error.empty() ? notices->passwordMoved : notices->passwordNotKept) = true;
}

using C = CCodeSigningSettings;
// The passwords' elements hold references; an older file's passwords are moved by ReadPassword.
const CFieldTable<C> kFields = {
    {"CodeSignSetups", &C::CodeSignSetups, EFieldText::Unsigned},
    {"CodeSigningTool", &C::CodeSigningTool, field::kArchiveOnly},
    {"CodeSignLocation", &C::CodeSignLocation},
    {"CodeSignWithSHA256", &C::CodeSignWithSHA256, EFieldText::Unsigned},
    {"CodeSignCertificateFileSHA256", &C::CodeSignCertificateFileSHA256},
    {kSourceSHA256, &C::CodeSignCertificatePasswordSHA256},
    {"CodeSignTimeStampURLSHA256", &C::CodeSignTimeStampURLSHA256},
    {"CodeSignArgumentsSHA256", &C::CodeSignArgumentsSHA256},
    {"CodeSignWithSHA1", &C::CodeSignWithSHA1, EFieldText::Unsigned},
    {"CodeSignTimeStampURLSHA1", &C::CodeSignTimeStampURLSHA1},
    {"CodeSignArgumentsSHA1", &C::CodeSignArgumentsSHA1},
    {"CodeSignSHA1CertificateToUse", &C::CodeSignSHA1CertificateToUse},
    {"CodeSignCertificateFileSHA1", &C::CodeSignCertificateFileSHA1},
    {kSourceSHA1, &C::CodeSignCertificatePasswordSHA1},
    {"CodeSignDescription", &C::CodeSignDescription},
    {"CodeSignDescriptionURL", &C::CodeSignDescriptionURL},
};

} // namespace

void CCodeSigningSettings::Serialize(CArchive& ar) {
    kFields.Serialize(ar, *this);
}

void CCodeSigningSettings::WriteXML(CXMLOutput out) const {
    kFields.WriteXML(out, *this);
}

void CCodeSigningSettings::ReadXML(CQNXMLDocument& doc, const char* legacyToolElement,
                                   CCodeSigningNotices* notices) {
    if (ReadXMLInt(doc, legacyToolElement, CodeSigningTool)) {
        ReadXMLInt(doc, "CodeSignSetups", CodeSignSetups);
        // Tool 1 raises the retired notice and other tools the changed one; neither is raised
        // while CodeSignSetups is 0.
        if (CodeSignSetups && notices)
            (CodeSigningTool == 1 ? notices->retiredTool : notices->settingsChanged) = true;
        if (CodeSigningTool == 0) {
            ReadXMLString(doc, "CodeSignLocation", CodeSignLocation);
            ReadXMLString(doc, "CodeSignCertificateFile", CodeSignCertificateFileSHA1);
        }
        // The tool number is reset only after both tests above have used it. The older form had
        // one set of signing values, which becomes SHA-1 signing with its own certificate, while
        // SHA-256 signing is switched off.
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
    kFields.ReadXML(doc, *this);
    // Runs after the table, whose password rows fill these same fields, so that a reference made
    // from a legacy password is the last value written.
    ReadPassword(doc, kSourceSHA256, kLegacySHA256, CodeSignCertificatePasswordSHA256, notices);
    ReadPassword(doc, kSourceSHA1, kLegacySHA1, CodeSignCertificatePasswordSHA1, notices);
}
