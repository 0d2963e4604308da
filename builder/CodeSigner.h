// Signs an executable with the code-signing tool a build configuration names (on this
// system osslsigncode): a SHA-1 signature, then a SHA-256 one, each when enabled. Every
// field is one argument of its own and the extra arguments are split into words, so nothing
// a field holds can add an option; the tool is run directly, never through a shell.
//
// The certificate password never appears on a command line or in the log: it is resolved
// from its reference (env: or file:) at the moment of signing, written to a private file
// (mode 0600) that the tool reads with -readpass, and that file is removed after the run. The
// logged command shows "****" in its place.
#pragma once

#include "builder/config/CodeSigningSettings.h"

#include <functional>
#include <string>
#include <vector>

class CSetupBuilderBase;

class CCodeSigner {
public:
    enum : int {
        kErrToolMissing = 4300,
        kErrCertificate = 4301,
        kErrFileMissing = 4303,
        kErrToolFailed = 4304,
        kErrNoDigest = 4306,
    };

    CCodeSigner(CSetupBuilderBase* builder, const CCodeSigningSettings& settings)
        : m_builder(builder), m_settings(settings) {}

    // 0, or the number of the first error, already reported. Does nothing when signing is
    // off. A SHA-1 failure skips the SHA-256 signature.
    int SignFile(const std::string& path);

    // The wait before a run and between the checks whether the file is locked (500 ms).
    void SetLockWait(int milliseconds) { m_lockWaitMs = milliseconds; }

    // A tool that ends well has not always signed: the signed file replaces the given one only
    // when it is no shorter and, where it was given a program, is a whole program of the same
    // kind (not a DLL for a program) and machine; else the run fails as 4304, naming the tool
    // and what it left. A caller that knows more of the file adds its own look at the signed
    // file: what is wrong with it, as the rest of a sentence after "left", or empty.
    using SignedCheck = std::function<std::string(const std::string& signedPath)>;
    void SetSignedCheck(SignedCheck check) { m_signedCheck = std::move(check); }

    // The arguments of one signing run: the run's own, and the form the log shows. The
    // password file is given as it will be passed, or empty when there is no password.
    struct Command {
        std::vector<std::string> arguments;
        std::vector<std::string> logged;
    };
    Command BuildCommand(bool sha256, const std::string& path, const std::string& signedPath,
                         const std::string& passwordFile) const;

private:
    int CheckCertificate(const std::string& file, const std::string& arguments);
    int Run(bool sha256, const std::string& path);

    CSetupBuilderBase* m_builder;
    const CCodeSigningSettings m_settings;
    int m_lockWaitMs = 500;
    SignedCheck m_signedCheck;
};

