/*
 * Turns a certificate password into a text reference and back. Store writes the password to a file
 * in the store folder and returns a reference to that path; Resolve follows such a reference, or
 * one naming an environment variable, to the password. Both clear the error text first and fill it
 * on failure. The folder is a shared static that SetStoreFolder overrides; while it is empty, a
 * folder under the per-user data is used.
 */
#include "builder/config/CertificatePassword.h"

#include "common/DirectoryManager.h"
#include "platform/AtomicWrite.h"
#include "platform/FileDescriptor.h"
#include "platform/PathMode.h"
#include "platform/PathSeparators.h"

#include <nettle/sha2.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The directory manager's per-user data folder ($XDG_DATA_HOME/Quentara/Varkona/9.0), beside
// the users' themes and screens; settings live in the configuration folder instead.
constexpr int kUserDataFolder = 6;

// Built on first use, so it is ready even for a call made while another source file's statics are
// being initialized.
std::string& StoreFolder() {
    static std::string folder;
    return folder;
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Only the first 12 of the digest's 32 bytes are used, giving 24 hex digits and a file name of 40
// characters. The same password gives the same name.
std::string DigestName(const std::string& password) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, password.size(), reinterpret_cast<const uint8_t*>(password.data()));
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&ctx, sizeof digest, digest);
    static const char hex[] = "0123456789abcdef";
    std::string name = "certificate-";
    for (int i = 0; i < 12; ++i) {
        name += hex[digest[i] >> 4];
        name += hex[digest[i] & 15];
    }
    return name + ".pwd";
}

} // namespace

void CCertificatePassword::SetStoreFolder(const std::string& folder) {
    StoreFolder() = folder;
}

std::string CCertificatePassword::GetStoreFolder() {
    if (!StoreFolder().empty())
        return StoreFolder();
    const std::string data = GetProgramFolder(kUserDataFolder);
    return data.empty() ? std::string() : data + "/Passwords";
}

// Looks at the prefix alone: a bare "env:" passes here, although Resolve refuses it for lack of a
// name.
bool CCertificatePassword::IsReference(const std::string& text) {
    return text.empty() || StartsWith(text, ENV_PREFIX) || StartsWith(text, FILE_PREFIX);
}

std::string CCertificatePassword::Store(const std::string& password, std::string& error) {
    error.clear();
    if (password.empty())
        return std::string();
    const std::string folder = GetStoreFolder();
    if (folder.empty()) {
        error = "No folder is set for stored certificate passwords.";
        return std::string();
    }
    if (!CreateFolderPath(folder) || !SetPathMode(folder, 0700)) {
        error = "Cannot create the private folder \"" + folder + "\" for certificate passwords.";
        return std::string();
    }
    const std::string path = WithoutTrailingSeparators(folder) + "/" + DigestName(password);
    // The folder is private, so the file is never readable by others, even before chmod.
    const int rc = vrk::WriteFileAtomic(path, password + "\n");
    if (rc != 0 || !SetPathMode(path, 0600)) {
        error = "Cannot write the certificate password file \"" + path + "\": " +
                std::strerror(rc ? rc : errno);
        return std::string();
    }
    return FILE_PREFIX + path;
}

bool CCertificatePassword::Resolve(const std::string& reference, std::string& password,
                                   std::string& error) {
    password.clear();
    error.clear();
    if (reference.empty())
        return true;
    if (StartsWith(reference, ENV_PREFIX)) {
        const std::string name = reference.substr(std::strlen(ENV_PREFIX));
        // An empty name is treated like an unset variable. A variable that is set but empty is
        // accepted and gives an empty password.
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (!value) {
            error = "The environment variable \"" + name +
                    "\" that should hold the certificate password is not set.";
            return false;
        }
        password = value;
        return true;
    }
    if (StartsWith(reference, FILE_PREFIX)) {
        const std::string path = reference.substr(std::strlen(FILE_PREFIX));
        std::string bytes, reason;
        if (!ReadRegularFile(path, bytes, reason) || bytes.empty()) {
            error = "Cannot read the certificate password file \"" + path + "\".";
            return false;
        }
        // Without a line break, find returns npos and the whole text is taken. For
        // "secret\r\nnote" this gives "secret\r", and the step below drops the carriage return
        // left by Windows line ends.
        password = bytes.substr(0, bytes.find('\n'));
        std::fill(bytes.begin(), bytes.end(), '\0');
        if (!password.empty() && password.back() == '\r')
            password.pop_back();
        return true;
    }
    error = "The certificate password setting is neither \"env:NAME\" nor \"file:PATH\".";
    return false;
}
