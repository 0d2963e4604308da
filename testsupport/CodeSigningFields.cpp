/*
 * Builds one settings object by plain assignment, for tests to compare after a round trip. The
 * certificate, password, time-stamp URL and argument texts differ between SHA-256 and SHA-1, so a
 * reader or writer that swaps the two shows up.
 */
#include "testsupport/CodeSigningFields.h"

CCodeSigningSettings CodeSigningWithEveryField() {
    CCodeSigningSettings s;
    s.CodeSignSetups = 1;
    s.CodeSignLocation = "/usr/bin/osslsigncode";
    s.CodeSignWithSHA256 = 0;
    s.CodeSignCertificateFileSHA256 = "cert256.pfx";
    s.CodeSignCertificatePasswordSHA256 = "env:PASS256";
    s.CodeSignTimeStampURLSHA256 = "http://ts256";
    s.CodeSignArgumentsSHA256 = "-h sha256";
    s.CodeSignWithSHA1 = 0;
    s.CodeSignTimeStampURLSHA1 = "http://ts1";
    s.CodeSignArgumentsSHA1 = "-h sha1";
    s.CodeSignSHA1CertificateToUse = 1;
    s.CodeSignCertificateFileSHA1 = "cert1.pfx";
    s.CodeSignCertificatePasswordSHA1 = "file:/keys/p1";
    s.CodeSignDescription = "My setup";
    s.CodeSignDescriptionURL = "http://example.test";
    return s;
}
