// Certificate passwords of code signing are secrets: the project file, "Preferences.xml" and
// every archive form (undo snapshots, the build copy, the setup's configuration file) hold
// only a reference that says where the password is, never the password itself.
//
// A reference is one of
//   "env:NAME"   the password is the value of the environment variable NAME (for unattended
//                builds on build servers);
//   "file:PATH"  the password is the first line of the file PATH, which should be readable by
//                its owner only;
//   ""           no password.
// A password typed by the user, or found in a file written by an older version (which kept it
// Base64-encoded), is stored in a private password file of the per-user store folder and
// replaced by a "file:" reference to it.
#pragma once

#include <string>

class CCertificatePassword {
public:
    static constexpr const char* ENV_PREFIX = "env:";
    static constexpr const char* FILE_PREFIX = "file:";

    // Stores the password in a private file (folder mode 0700, file mode 0600) named after a
    // digest of the password, so storing the same password again reuses its file. Returns the
    // "file:" reference, or an empty text with the reason in error when it cannot be written.
    // An empty password gives an empty reference.
    static std::string Store(const std::string& password, std::string& error);

    // Reads the password a reference names. False with the reason in error when the variable
    // is not set, the file cannot be read or the text is no reference. An empty reference
    // gives an empty password and true.
    static bool Resolve(const std::string& reference, std::string& password, std::string& error);

    static bool IsReference(const std::string& text);

    // The folder that receives stored passwords: the one set, else "Passwords" in the
    // per-user data folder ($XDG_DATA_HOME/Quentara/Varkona/9.0).
    static void SetStoreFolder(const std::string& folder);
    static std::string GetStoreFolder();
};
