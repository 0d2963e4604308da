/*
 * Moves the code signing settings through an archive as a plain run of fields. It writes no
 * version number of its own, so a field added, dropped or moved in one branch needs the same
 * change in the other.
 */
#include "build/CodeSigningSettings.h"

void CCodeSigningSettings::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << CodeSignSetups << CodeSigningTool << CodeSignLocation << CodeSignWithSHA256
           << CodeSignCertificateFileSHA256 << CodeSignCertificatePasswordSHA256
           << CodeSignTimeStampURLSHA256 << CodeSignArgumentsSHA256 << CodeSignWithSHA1
           << CodeSignTimeStampURLSHA1 << CodeSignArgumentsSHA1 << CodeSignSHA1CertificateToUse
           << CodeSignCertificateFileSHA1 << CodeSignCertificatePasswordSHA1 << CodeSignDescription
           << CodeSignDescriptionURL;
    } else {
        // Same order as the store branch; a swap would put values into the wrong fields.
        ar >> CodeSignSetups >> CodeSigningTool >> CodeSignLocation >> CodeSignWithSHA256 >>
            CodeSignCertificateFileSHA256 >> CodeSignCertificatePasswordSHA256 >>
            CodeSignTimeStampURLSHA256 >> CodeSignArgumentsSHA256 >> CodeSignWithSHA1 >>
            CodeSignTimeStampURLSHA1 >> CodeSignArgumentsSHA1 >> CodeSignSHA1CertificateToUse >>
            CodeSignCertificateFileSHA1 >> CodeSignCertificatePasswordSHA1 >> CodeSignDescription >>
            CodeSignDescriptionURL;
    }
}
