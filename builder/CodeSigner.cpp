#include "builder/CodeSigner.h"

#include "builder/SetupBuilderBase.h"
#include "builder/SetupBuilderReceiver.h"
#include "builder/ToolOutcome.h"
#include "builder/config/CertificatePassword.h"
#include "common/DirectoryManager.h"
#include "common/PEImage.h"
#include "common/QNExecute.h"
#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/FileLocked.h"
#include "platform/PathSeparators.h"
#include "platform/PrivateFile.h"
#include "platform/PrivateFolder.h"
#include "platform/RemoveFile.h"
#include "platform/RenameFile.h"
#include "platform/ShellFolders.h"
#include "platform/TextCase.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

std::string JoinArguments(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& a : arguments)
        text += (text.empty() ? "" : " ") + QuoteWindowsArgument(a);
    return text;
}

// The signing tool's output goes to the log as it comes; its standard error is kept as well, so
// that a failure can give the tool's own reason ("Wrong password?") with the error, which
// reaches standard error and the window's error list as the log's lines do not.
// The last lines the tool wrote to standard error that hold anything, each after a line break
// and "> ", as program text.
std::string ToolLines(const CSetupBuilderReceiver& receiver) {
    std::string text;
    for (const std::string& line : receiver.LastLines(true, 20))
        text += "\r\n> " + ToolLineAsText(line);
    return text;
}

// The switches of the signing tools whose next argument is a password or its file.
bool IsPasswordSwitch(const std::string& word) {
    for (const char* name : {"-pass", "-readpass", "/p"})
        if (AsciiEqualNoCase(word, name))
            return true;
    return false;
}

// How much of a file is read to know its headers.
constexpr size_t kHeadersRead = size_t(1) << 20;

// The size of a file and its first bytes, as many as its headers take; false (errno set) when
// it cannot be read.
bool ReadFileStart(const std::string& path, uint64_t& size, std::vector<uint8_t>& start) {
    const FdCloser file{OpenForReading(path)};
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0)
        return false;
    size = uint64_t(st.st_size);
    start.resize(size_t(std::min<uint64_t>(size, kHeadersRead)));
    const ssize_t read = ReadFullAt(file.fd, start.data(), start.size(), 0);
    if (read < 0)
        return false;
    start.resize(size_t(read));
    return true;
}

// What is wrong with the file a signing tool left at SIGNEDPATH, judged against the file GIVEN
// to it, as the rest of a sentence after "left", or empty when it may take the given file's place.
std::string SignedFault(const std::string& given, const std::string& signedPath) {
    uint64_t givenSize = 0, leftSize = 0;
    std::vector<uint8_t> givenStart, leftStart;
    if (!ReadFileStart(signedPath, leftSize, leftStart))
        return "no signed file that can be read at " + signedPath + " (" + std::strerror(errno) + ")";
    if (!ReadFileStart(given, givenSize, givenStart))
        return "the file it was given unreadable (" + std::string(std::strerror(errno)) + ")";
    if (leftSize < givenSize)
        return (leftSize == 0 ? std::string("an empty file") : std::to_string(leftSize) + " bytes") +
               " where it was given " + std::to_string(givenSize) + " bytes";
    CPEImage before, after;
    if (!before.Parse(givenStart.data(), givenStart.size()))
        return {};
    if (!after.Parse(leftStart.data(), leftStart.size()))
        return "no program image where it was given one";
    if (after.IsDll() && !before.IsDll())
        return "a DLL where it was given a program";
    if (after.Machine() != before.Machine())
        return "a program for " + CPEImage::MachineName(after.Machine()) + " where it was given one for " +
               CPEImage::MachineName(before.Machine());
    return {};
}

} // namespace

CCodeSigner::Command CCodeSigner::BuildCommand(bool sha256, const std::string& path, const std::string& signedPath,
                                               const std::string& passwordFile) const {
    const CCodeSigningSettings& s = m_settings;
    Command command;
    auto add = [&](const std::string& argument, const std::string& logged) {
        command.arguments.push_back(argument);
        command.logged.push_back(logged);
    };
    auto option = [&](const char* name, const std::string& value) {
        add(name, name);
        add(value, value);
    };
    if (AsciiUpperCase(s.CodeSignLocation).find("SIGNTOOL.EXE") != std::string::npos)
        add("sign", "sign");

    const bool sha1Own = s.CodeSignSHA1CertificateToUse == 1;
    const std::string& extra = sha256 ? s.CodeSignArgumentsSHA256 : s.CodeSignArgumentsSHA1;
    const std::string& certificate =
        sha256 || !sha1Own ? s.CodeSignCertificateFileSHA256 : s.CodeSignCertificateFileSHA1;
    // A password the user put into the arguments is passed on, but never logged.
    bool secretNext = false;
    for (const std::string& word : SplitWindowsArguments(extra)) {
        add(word, secretNext ? std::string("****") : word);
        secretNext = IsPasswordSwitch(word);
    }
    if (!certificate.empty())
        option("-pkcs12", certificate);
    if (!passwordFile.empty()) {
        add("-readpass", "-readpass");
        add(passwordFile, "****");
    }
    if (sha256) {
        if (!certificate.empty())
            option("-h", "sha256");
        if (!s.CodeSignTimeStampURLSHA256.empty())
            option("-ts", s.CodeSignTimeStampURLSHA256);
    } else {
        // The tool's own digest is SHA-256; a SHA-1 signature asks for SHA-1.
        if (!certificate.empty())
            option("-h", "sha1");
        if (!s.CodeSignTimeStampURLSHA1.empty())
            option("-t", s.CodeSignTimeStampURLSHA1);
    }
    if (!s.CodeSignDescription.empty())
        option("-n", s.CodeSignDescription);
    if (!s.CodeSignDescriptionURL.empty())
        option("-i", s.CodeSignDescriptionURL);
    if (sha256 && s.CodeSignWithSHA1 && !certificate.empty())
        add("-nest", "-nest");
    // The tool writes the signed copy to a file of its own, which then replaces the original.
    option("-in", path);
    option("-out", signedPath);
    return command;
}

int CCodeSigner::CheckCertificate(const std::string& file, const std::string& arguments) {
    if (!file.empty()) {
        if (!FileExists(file)) {
            m_builder->ReportError("Code signing certificate file does not exist: " + file + "\r\n", kErrCertificate);
            return kErrCertificate;
        }
    } else if (arguments.empty()) {
        m_builder->ReportError("Code signing certificate not defined.\r\n", kErrCertificate);
        return kErrCertificate;
    }
    return 0;
}

int CCodeSigner::SignFile(const std::string& path) {
    const CCodeSigningSettings& s = m_settings;
    if (!s.CodeSignSetups)
        return 0;
    int result = 0;
    if (!s.CodeSignWithSHA256 && !s.CodeSignWithSHA1) {
        m_builder->ReportError("Code signing is enabled but SHA-256 and SHA-1 signing are both disabled.\r\n",
                               kErrNoDigest);
        result = kErrNoDigest;
    }
    if (!FileExists(s.CodeSignLocation)) {
        m_builder->ReportError("Code sign tool executable does not exist: " + s.CodeSignLocation + "\r\n",
                               kErrToolMissing);
        return kErrToolMissing;
    }
    if (result)
        return result;
    if (s.CodeSignWithSHA256)
        if (int rc = CheckCertificate(s.CodeSignCertificateFileSHA256, s.CodeSignArgumentsSHA256))
            return rc;
    if (s.CodeSignWithSHA1 && s.CodeSignSHA1CertificateToUse == 1)
        if (int rc = CheckCertificate(s.CodeSignCertificateFileSHA1, s.CodeSignArgumentsSHA1))
            return rc;
    if (!FileExists(path)) {
        m_builder->ReportError("Code sign output file does not exist: " + path + "\r\n", kErrFileMissing);
        return kErrFileMissing;
    }
    if (s.CodeSignWithSHA1) {
        m_builder->OutputLine("> Signing with SHA-1...");
        if (int rc = Run(false, path))
            return rc;
    }
    if (s.CodeSignWithSHA256) {
        m_builder->OutputLine("> Signing with SHA-256...");
        if (int rc = Run(true, path))
            return rc;
    }
    return 0;
}

int CCodeSigner::Run(bool sha256, const std::string& path) {
    const CCodeSigningSettings& s = m_settings;
    const std::string& reference = sha256 || s.CodeSignSHA1CertificateToUse != 1
                                       ? s.CodeSignCertificatePasswordSHA256
                                       : s.CodeSignCertificatePasswordSHA1;
    // The password reaches the tool through a file only its owner may read, never on its
    // command line, and the file is gone when the run is over (before its folder, when the run
    // made one for it).
    CPrivateFolder passwordFolder;
    CPrivateFile passwordFile;
    if (!reference.empty()) {
        std::string password, error;
        if (!CCertificatePassword::Resolve(reference, password, error)) {
            m_builder->ReportError("Code signing certificate password could not be read: " + error + "\r\n",
                                   kErrCertificate);
            return kErrCertificate;
        }
        // The build's own temporary folder, else (signing outside a build) a folder of this
        // signing's own in the machine's.
        std::string folder = m_builder->GetTempBuildFolder();
        int created = 0;
        std::string cause;
        if (!FolderExists(folder)) {
            CreateFolderPath(GetTempPath());
            created = passwordFolder.Make(GetTempPath(), "vrk-sign");
            folder = passwordFolder.Path();
            if (created != 0)
                cause = WithoutTrailingSeparators(GetTempPath()) + ": " + PrivateFolderError(GetTempPath(), created);
        }
        if (created == 0 && (created = passwordFile.Create(folder, "vrk-sign-", password)) != 0)
            cause = std::strerror(created);
        std::fill(password.begin(), password.end(), '\0');
        if (created != 0) {
            m_builder->ReportError("Code signing password file could not be written: " + cause + "\r\n",
                                   kErrToolFailed);
            return kErrToolFailed;
        }
    }
    const std::string signedPath = path + ".signed";
    Command command = BuildCommand(sha256, path, signedPath, passwordFile.Path());
    m_builder->OutputLine("> Signing command: \"" + s.CodeSignLocation + "\" " + JoinArguments(command.logged));

    // A program that still holds the file (a virus scanner, the packer) gets a few seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(m_lockWaitMs));
    for (int check = 0; check < 10; ++check) {
        bool locked = IsFileLocked(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(m_lockWaitMs));
        if (!locked)
            break;
    }

    RemoveFile(signedPath);
    CSetupBuilderReceiver receiver(m_builder);
    uint32_t exitCode = 0;
    int result = CQNExecute().Execute(receiver, s.CodeSignLocation, JoinArguments(command.arguments), "", &exitCode,
                                      nullptr);
    if (result != 0 || exitCode != 0) {
        RemoveFile(signedPath);
        // A tool ended by a signal is named so, as the packer is; an exit status stays the number.
        const std::string ending = EndedBySignal(result, exitCode) ? ": " + s.CodeSignLocation + ToolEnding(result, exitCode)
                                                                   : std::string();
        m_builder->ReportError("Execute program error executing code signing tool - " + std::to_string(result) +
                                   " (" + std::to_string(exitCode) + ")" + ending + ToolLines(receiver) + "\r\n",
                               kErrToolFailed);
        return kErrToolFailed;
    }
    std::string left = SignedFault(path, signedPath);
    if (left.empty() && m_signedCheck)
        left = m_signedCheck(signedPath);
    if (!left.empty()) {
        RemoveFile(signedPath);
        m_builder->ReportError("Execute program error executing code signing tool - " + std::to_string(result) + " (" +
                                   std::to_string(exitCode) + "): " + s.CodeSignLocation +
                                   ToolEnding(result, exitCode) + " signing " + path + ", but left " + left +
                                   ToolLines(receiver) + "\r\n",
                               kErrToolFailed);
        return kErrToolFailed;
    }
    if (const int moved = RenameFile(signedPath, path); moved != 0) {
        RemoveFile(signedPath);
        m_builder->ReportError("The signed file could not replace " + path + ": " + std::strerror(moved) + "\r\n",
                               kErrToolFailed);
        return kErrToolFailed;
    }
    return 0;
}
