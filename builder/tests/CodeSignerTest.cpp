/*
 * Checks how code signing turns settings into command lines, keeps the stored password out of
 * arguments and log, and treats the file when a tool fails. Two tests only build commands and
 * compare word lists; the others call SignFile with a builder that records its lines, and run
 * either small scripts or the real osslsigncode. The recording script notes its runs in
 * tool-runs.txt, so a test can count them, or see from the missing file that nothing ran. Tests
 * that get as far as the tool need a ScopedPassword, because Settings gives the password only as a
 * reference to an environment variable.
 */
#include "builder/tests/RuntimeFixture.h"

#include "builder/CodeSigner.h"
#include "common/QNExecute.h"
#include "platform/ShellFolders.h"
#include "testsupport/NameForms.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {

// The dollar signs, quotes, blanks and the option-like end would come out changed, or as extra
// arguments, if a shell or an argument splitter ever handled this text.
const char kPassword[] = "pa$$ \"word\" -nest";

// A signing tool that records, per run, its arguments and what the password file held and
// its mode, fails a run whose arguments hold FAILWORD, and else signs by running SIGNING (by
// default a copy of -in to -out, which it finds in $in and $out).
std::string WriteRecordingTool(const CTempFolder& t, const std::string& failWord = "never-used",
                               const std::string& signing = "cp \"$in\" \"$out\"") {
    const std::string record = t / "tool-runs.txt";
    // The loop keeps the word after each of the three options. The run is recorded before the fail
    // word is looked for, so a failed run leaves its record too, and the password file is read at
    // once because it is gone after the signing. Blanks around the arguments and the fail word
    // make it match whole words only: "sha1" matches in "-h sha1 -in". The signing command comes
    // last, so its exit status is the script's.
    std::string script = "#!/bin/bash\n"
                         "record='" + record + "'\n"
                         "in=; out=; pass=\n"
                         "args=(\"$@\")\n"
                         "for ((i = 0; i < ${#args[@]}; i++)); do\n"
                         "  case \"${args[i]}\" in\n"
                         "    -in) in=${args[i+1]} ;; -out) out=${args[i+1]} ;; -readpass) pass=${args[i+1]} ;;\n"
                         "  esac\n"
                         "done\n"
                         "{ echo RUN; printf '[%s]\\n' \"$@\";\n"
                         "  if [ -n \"$pass\" ]; then echo \"PASS=$(cat \"$pass\") MODE=$(stat -c %a \"$pass\")\"; fi; } >> \"$record\"\n"
                         "echo signing output\n"
                         "case \" $* \" in *\" " + failWord + " \"*) exit 1 ;; esac\n"
                         + signing + "\n";
    const std::string tool = t / "tools/signer";
    t.Write("tools/signer", script);
    // The signer starts the tool by its path, which takes the execute permission.
    chmod(tool.c_str(), 0755);
    return tool;
}

// Both digests are on but only the SHA-256 certificate is set, which the SHA-1 signature then
// shares. The password field holds a reference: the text after "env:" is the name of the variable
// to read.
CCodeSigningSettings Settings(const std::string& tool, const std::string& certificate) {
    CCodeSigningSettings s;
    s.CodeSignSetups = 1;
    s.CodeSignLocation = tool;
    s.CodeSignWithSHA1 = 1;
    s.CodeSignWithSHA256 = 1;
    s.CodeSignCertificateFileSHA256 = certificate;
    s.CodeSignCertificatePasswordSHA256 = "env:VRK_TEST_SIGN_PASSWORD";
    return s;
}

// Holds the password in the environment for the length of a test. It must be in scope when
// SignFile runs. The destructor also runs when an ASSERT leaves the test early, and it removes the
// variable instead of putting back an earlier value.
class ScopedPassword {
public:
    explicit ScopedPassword(const char* value) { setenv("VRK_TEST_SIGN_PASSWORD", value, 1); }
    ~ScopedPassword() { unsetenv("VRK_TEST_SIGN_PASSWORD"); }
};

} // namespace

// Each row changes its own copy of the full settings and compares the whole argument list, so a
// missing, extra or moved word fails it. The paths are only text here.
TEST(CodeSignerCommandTest, FieldsBecomeArgumentsInTheOrderOfTheRows) {
    CCodeSigningSettings s;
    s.CodeSignLocation = "/opt/tools/osslsigncode";
    // Though the rows ask for one digest at a time, this matters to the SHA-256 command: it gets
    // -nest because a SHA-1 signature goes before it.
    s.CodeSignWithSHA1 = 1;
    s.CodeSignCertificateFileSHA256 = "/certs/my cert.p12";
    s.CodeSignCertificateFileSHA1 = "/certs/old.p12";
    // The two timestamp fields go to different options: this one to -ts, the SHA-1 one to -t.
    s.CodeSignTimeStampURLSHA256 = "http://ts.example/rfc3161";
    s.CodeSignTimeStampURLSHA1 = "http://ts.example/authenticode";
    // Quotes and a text that looks like a password option must stay inside one argument, and the
    // log must show them unmasked.
    s.CodeSignDescription = "My \"Setup\" -pass x";
    s.CodeSignDescriptionURL = "https://example.com";
    // These come before the other options and belong to SHA-256 alone, so the SHA-1 rows expect
    // neither word.
    s.CodeSignArgumentsSHA256 = "-comm -ph";
    using Args = std::vector<std::string>;
    struct Row {
        const char* why;
        std::function<void(CCodeSigningSettings&)> change;
        bool sha256;
        Args arguments;
    } rows[] = {
        {"SHA-256 with every field", [](CCodeSigningSettings&) {}, true,
         {"-comm", "-ph", "-pkcs12", "/certs/my cert.p12", "-readpass", "/run/pw", "-h", "sha256", "-ts",
          "http://ts.example/rfc3161", "-n", "My \"Setup\" -pass x", "-i", "https://example.com", "-nest", "-in",
          "/f/setup.exe", "-out", "/f/setup.exe.signed"}},
        {"SHA-1 with certificate choice 0 signs with the SHA-256 certificate", [](CCodeSigningSettings&) {}, false,
         {"-pkcs12", "/certs/my cert.p12", "-readpass", "/run/pw", "-h", "sha1", "-t", "http://ts.example/authenticode",
          "-n", "My \"Setup\" -pass x", "-i", "https://example.com", "-in", "/f/setup.exe", "-out",
          "/f/setup.exe.signed"}},
        {"SHA-1 with certificate choice 1 uses its own certificate",
         [](CCodeSigningSettings& c) { c.CodeSignSHA1CertificateToUse = 1; c.CodeSignDescription.clear();
                                       // An empty field drops its option together with its value,
                                       // so only the certificate, the password file and the digest
                                       // are left before the file names.
                                       c.CodeSignDescriptionURL.clear(); c.CodeSignTimeStampURLSHA1.clear(); },
         false, {"-pkcs12", "/certs/old.p12", "-readpass", "/run/pw", "-h", "sha1", "-in", "/f/setup.exe", "-out",
                 "/f/setup.exe.signed"}},
        {"only extra arguments: no digest option and no nesting",
         [](CCodeSigningSettings& c) { c.CodeSignCertificateFileSHA256.clear(); c.CodeSignTimeStampURLSHA256.clear();
                                       // Without a certificate the -h option goes as well, and the
                                       // user's own arguments have to choose the digest; the
                                       // password file is still passed.
                                       c.CodeSignDescription.clear(); c.CodeSignDescriptionURL.clear(); },
         true, {"-comm", "-ph", "-readpass", "/run/pw", "-in", "/f/setup.exe", "-out", "/f/setup.exe.signed"}},
        {"a tool named signtool.exe in any case gets the verb",
         [](CCodeSigningSettings& c) { c.CodeSignLocation = "/w/SignTool.EXE"; c.CodeSignWithSHA1 = 0;
                                       // With SHA-1 off there is no earlier signature to keep, so
                                       // -nest is not expected here.
                                       c.CodeSignArgumentsSHA256.clear(); c.CodeSignTimeStampURLSHA256.clear();
                                       c.CodeSignDescription.clear(); c.CodeSignDescriptionURL.clear(); },
         true, {"sign", "-pkcs12", "/certs/my cert.p12", "-readpass", "/run/pw", "-h", "sha256", "-in",
                "/f/setup.exe", "-out", "/f/setup.exe.signed"}},
    };
    for (const Row& r : rows) {
        CCodeSigningSettings settings = s;
        r.change(settings);
        CCodeSigner::Command command =
            CCodeSigner(nullptr, settings).BuildCommand(r.sha256, "/f/setup.exe", "/f/setup.exe.signed", "/run/pw");
        EXPECT_EQ(command.arguments, r.arguments) << r.why;
        Args logged = r.arguments;
        // The log differs from the arguments in one word: "-readpass /run/pw" becomes "-readpass
        // ****". Testing i + 1 against the size keeps the write inside the list should the option
        // ever come last.
        for (size_t i = 0; i + 1 < logged.size(); ++i)
            if (logged[i] == "-readpass")
                logged[i + 1] = "****";
        EXPECT_EQ(command.logged, logged) << r.why;
    }
}

// Users may put a password among their own arguments, and the tool must get it unchanged while the
// log shows asterisks. The option is matched whole and in any letter case: -PASS hides its value,
// but /fd and -passin do not. Quoted words count as one value, so "two words" becomes a single
// ****, and a -pass at the very end has nothing to hide.
TEST(CodeSignerCommandTest, APasswordInTheArgumentsIsPassedButNeverLogged) {
    using Args = std::vector<std::string>;
    struct Row {
        const char* arguments;
        Args passed;
        Args logged;
    } rows[] = {
        {"-pass ArgPw#9999 -comm", {"-pass", "ArgPw#9999", "-comm"}, {"-pass", "****", "-comm"}},
        {"-readpass /keys/pw.txt", {"-readpass", "/keys/pw.txt"}, {"-readpass", "****"}},
        {"/p \"two words\" /fd sha256", {"/p", "two words", "/fd", "sha256"}, {"/p", "****", "/fd", "sha256"}},
        {"-PASS Secret", {"-PASS", "Secret"}, {"-PASS", "****"}},
        {"-comm -pass", {"-comm", "-pass"}, {"-comm", "-pass"}},
        {"-passin x -ph", {"-passin", "x", "-ph"}, {"-passin", "x", "-ph"}},
    };
    for (const Row& r : rows) {
        CCodeSigningSettings settings;
        settings.CodeSignLocation = "/opt/tools/osslsigncode";
        settings.CodeSignArgumentsSHA256 = r.arguments;
        const CCodeSigner::Command command =
            CCodeSigner(nullptr, settings).BuildCommand(true, "/f/setup.exe", "/f/setup.exe.signed", "");
        // With no certificate and an empty password file name, these four words are all that
        // follows the user's own, in the log too.
        const Args tail = {"-in", "/f/setup.exe", "-out", "/f/setup.exe.signed"};
        Args passed = r.passed, logged = r.logged;
        passed.insert(passed.end(), tail.begin(), tail.end());
        logged.insert(logged.end(), tail.begin(), tail.end());
        EXPECT_EQ(command.arguments, passed) << r.arguments;
        EXPECT_EQ(command.logged, logged) << r.arguments;
    }
}

// Each row compares both the code returned and the complete list of lines, so an extra message
// fails it as well. In the second row two faults are reported and the code is that of the later
// one, 4300. No password is set here and no row expects a complaint about it, since these checks
// end the signing first.
TEST_F(RuntimeTest, SettingsAreCheckedBeforeAnythingRuns) {
    const std::string tool = WriteRecordingTool(m_t);
    const std::string file = m_t.Write("setup.exe", "MZ");
    const std::string certificate = m_t.Write("cert.p12", "x");
    struct Row {
        const char* why;
        std::function<void(CCodeSigningSettings&)> change;
        int result;
        std::vector<std::string> lines;
    } rows[] = {
        {"signing off", [](CCodeSigningSettings& c) { c.CodeSignSetups = 0; }, 0, {}},
        {"no digest, tool missing too",
         [](CCodeSigningSettings& c) { c.CodeSignWithSHA1 = c.CodeSignWithSHA256 = 0; c.CodeSignLocation = "/no/tool"; },
         4300,
         {"Error 4306: Code signing is enabled but SHA-256 and SHA-1 signing are both disabled.\r\n",
          "Error 4300: Code sign tool executable does not exist: /no/tool\r\n"}},
        {"no digest", [](CCodeSigningSettings& c) { c.CodeSignWithSHA1 = c.CodeSignWithSHA256 = 0; }, 4306,
         {"Error 4306: Code signing is enabled but SHA-256 and SHA-1 signing are both disabled.\r\n"}},
        {"certificate missing", [&](CCodeSigningSettings& c) { c.CodeSignCertificateFileSHA256 = m_t / "none.p12"; },
         4301, {"Error 4301: Code signing certificate file does not exist: " + (m_t / "none.p12") + "\r\n"}},
        {"neither certificate nor arguments", [](CCodeSigningSettings& c) { c.CodeSignCertificateFileSHA256.clear(); },
         4301, {"Error 4301: Code signing certificate not defined.\r\n"}},
        {"SHA-1 certificate checked only when it is used",
         [](CCodeSigningSettings& c) { c.CodeSignWithSHA256 = 0; c.CodeSignSHA1CertificateToUse = 1; }, 4301,
         {"Error 4301: Code signing certificate not defined.\r\n"}},
        {"file to sign missing", [&](CCodeSigningSettings&) { std::filesystem::remove(file); }, 4303,
         {"Error 4303: Code sign output file does not exist: " + file + "\r\n"}},
    };
    // The last row's change deletes the file to be signed, so a row added after it would run
    // without that file.
    for (const Row& r : rows) {
        CCodeSigningSettings settings = Settings(tool, certificate);
        r.change(settings);
        CRecordingBuilder builder(true, &Doc());
        EXPECT_EQ(CCodeSigner(&builder, settings).SignFile(file), r.result) << r.why;
        EXPECT_EQ(builder.m_lines, r.lines) << r.why;
    }
    EXPECT_FALSE(std::filesystem::exists(m_t / "tool-runs.txt")) << "the tool never ran";
}

// The password reaches the tool only through a private file, also when the file to sign and the
// temporary folder are named with letters above 127 (program text; the host's UTF-8 beside it).
TEST_F(RuntimeTest, ThePasswordReachesTheToolOnlyThroughAPrivateFile) {
    ScopedPassword password(kPassword);
    const std::string tool = WriteRecordingTool(m_t);
    const std::string certificate = m_t.Write("cert.p12", "x");
    for (const CNameForms& name : {kPlainName, kAccentedName}) {
        const std::string folder = name.text, hostFolder = name.host;
        // The temporary root is given in the program's form of the name while the folder is made
        // under the host's form, so signing works only if the one is converted to the other.
        CPlatformRoots roots = GetPlatformRoots();
        roots.temp = m_t / folder + "/tmp";
        SetPlatformRoots(roots);
        m_t.MakeFolder(hostFolder + "/tmp");
        const std::string file = m_t / folder + "/setup.exe";
        const std::string hostFile = m_t.Write(hostFolder + "/setup.exe", "MZ unsigned");
        // The tool appends to its record. Without this the second name would find the first one's
        // runs too, and count four passwords instead of two.
        std::filesystem::remove(m_t / "tool-runs.txt");
        CRecordingBuilder builder(true, &Doc());
        CCodeSigner signer(&builder, Settings(tool, certificate));
        signer.SetLockWait(0);
        ASSERT_EQ(signer.SignFile(file), 0) << folder << "\n" << builder.LastLine();

        const std::string runs = ReadFileText(m_t / "tool-runs.txt");
        // If "[sha1]" is missing, find gives npos, which is less than nothing, and the check
        // fails.
        EXPECT_LT(runs.find("[sha1]"), runs.find("[sha256]")) << "SHA-1 first";
        // Each run read the password from a file only its owner could read; no argument held it.
        size_t at = 0, passes = 0;
        // Cuts out each PASS line up to its line end, then moves on by the five characters of
        // "PASS=" so that the next search does not find the same line again.
        while ((at = runs.find("PASS=", at)) != std::string::npos) {
            EXPECT_EQ(runs.substr(at, runs.find('\n', at) - at), std::string("PASS=") + kPassword + " MODE=600");
            at += 5;
            ++passes;
        }
        // One run for each digest, and each had a password file to read.
        EXPECT_EQ(passes, 2u);
        // The script writes each argument in brackets, so a password passed as an argument would
        // show as "[pa$$"; the PASS lines have no bracket and do not match.
        EXPECT_EQ(runs.find(std::string("[") + kPassword), std::string::npos);
        for (const auto& line : builder.m_lines)
            EXPECT_EQ(line.find("pa$$"), std::string::npos) << line;
        EXPECT_TRUE(builder.HasLineStarting("> Signing command: \"" + tool + "\" -pkcs12 "));
        // The SHA-1 command is the second line logged, and even the path of the password file is
        // masked in it.
        EXPECT_NE(builder.m_lines[1].find(" -readpass **** -h sha1 "), std::string::npos) << builder.m_lines[1];
        EXPECT_NE(runs.find("[-in]\n[" + hostFile + "]\n"), std::string::npos) << runs;
        // The password files are gone, and the signed copy replaced the file.
        EXPECT_NE(runs.find("[-readpass]\n[" + (m_t / hostFolder) + "/tmp/vrk-sign_0/vrk-sign-"), std::string::npos)
            << runs;
        // An empty folder shows that the vrk-sign_0 subfolder went along with the password files
        // in it.
        EXPECT_TRUE(std::filesystem::is_empty(m_t / hostFolder + "/tmp")) << folder;
        EXPECT_FALSE(std::filesystem::exists(hostFile + ".signed")) << folder;
        // The recording tool signs by copying, so the text is the same after both runs.
        EXPECT_EQ(ReadFileText(hostFile), "MZ unsigned");
    }
}

// The fail word "sha1" makes the first run exit with 1. A file with only one of its two signatures
// must not pass for signed, so the signing ends there.
TEST_F(RuntimeTest, ASha1FailureSkipsTheSha256Signature) {
    ScopedPassword password(kPassword);
    const std::string tool = WriteRecordingTool(m_t, "sha1");
    const std::string file = m_t.Write("setup.exe", "MZ");
    CRecordingBuilder builder(true, &Doc());
    CCodeSigner signer(&builder, Settings(tool, m_t.Write("cert.p12", "x")));
    signer.SetLockWait(0);
    EXPECT_EQ(signer.SignFile(file), 4304);
    const std::string runs = ReadFileText(m_t / "tool-runs.txt");
    // The record begins with RUN at offset 0; searching from 1 finds a second run, if there was
    // one.
    EXPECT_EQ(runs.find("RUN", 1), std::string::npos) << runs;
    // The 0 stands in the errors here whenever the tool could be started, and the number in
    // brackets is its exit status. The tool's "signing output" is not quoted, as it went to
    // standard output.
    EXPECT_EQ(builder.LastLine(), "Error 4304: Execute program error executing code signing tool - 0 (1)\r\n");
    EXPECT_FALSE(builder.HasLine("> Signing with SHA-256..."));
    EXPECT_FALSE(std::filesystem::exists(file + ".signed"));
}

// A tool ended by a signal is named as the packer's error names it, after the numbers; its
// words come as text, UTF-8 read as such and control characters written as escapes.
TEST_F(RuntimeTest, ASigningToolEndedByASignalIsNamedSo) {
    ScopedPassword password(kPassword);
    const std::string tool = m_t / "tools/killed";
    // In the shell $$ is the script's own process number, so it kills itself after writing. The
    // octal pair 303 274 is a u with two dots in UTF-8, and 033 is the escape character.
    m_t.Write("tools/killed", "#!/bin/sh\nprintf 'Signatur ung\\303\\274ltig \\033[1mfett\\033[0m\\n' >&2\nkill -KILL $$\n");
    chmod(tool.c_str(), 0755);
    const std::string file = m_t.Write("setup.exe", "MZ");
    CRecordingBuilder builder(true, &Doc());
    CCodeSigner signer(&builder, Settings(tool, m_t.Write("cert.p12", "x")));
    signer.SetLockWait(0);
    EXPECT_EQ(signer.SignFile(file), 4304);
    // 137 is 128 + 9, the shell's way of giving an end by signal 9. The two UTF-8 bytes arrive as
    // the single byte FC, and the escape character as the four visible characters \x1B.
    EXPECT_EQ(builder.LastLine(), "Error 4304: Execute program error executing code signing tool - 0 (137): " + tool +
                                      " was ended by signal 9 (SIGKILL, Killed)\r\n> Signatur ung\xFCltig "
                                      "\\x1B[1mfett\\x1B[0m\r\n");
    EXPECT_EQ(ReadFileText(file), "MZ");
}

// A tool that ends well has not always signed: what it leaves replaces the file it was given
// only when it is no shorter and, for a program, a program of the same kind and machine. Else
// the tool is named with what it left, and the file stays as it was.
TEST_F(RuntimeTest, ASigningToolThatEndsWellWithTheWrongFileFailsByName) {
    ScopedPassword password(kPassword);
    // A real program is needed here, since the kind and machine of the result are compared with
    // those of the file given.
    const std::string engine = m_t / "engine.exe";
    ASSERT_EQ(DecipherEngine("x86", engine), 0);
    const std::vector<uint8_t> unsigned_ = ReadFileBytes(engine);
    const std::string size = std::to_string(unsigned_.size());
    // Another program, padded to the engine's length, so that only its kind tells it apart.
    auto padded = [&](const std::string& program) {
        // The output is as long as the other program and the engine together, so it can never fail
        // for being too short.
        return "{ cat '" + program + "'; head -c " + size + " /dev/zero; } > \"$out\"";
    };
    // The rows go through the checks in turn. Half an engine still starts like the right program,
    // so its length alone gives it away. The line put in front of the copy makes it 14 bytes
    // longer, so that one passes for length but no longer starts as a program. The last row also
    // writes to standard error, and that text must follow the message.
    struct Row {
        std::string signing;
        std::string left; // after "but left "
    } rows[] = {
        {": > \"$out\"", "an empty file where it was given " + size + " bytes"},
        {"head -c 1000 \"$in\" > \"$out\"", "1000 bytes where it was given " + size + " bytes"},
        {"head -c " + std::to_string(unsigned_.size() / 2) + " \"$in\" > \"$out\"",
         std::to_string(unsigned_.size() / 2) + " bytes where it was given " + size + " bytes"},
        {"{ echo 'not a program'; cat \"$in\"; } > \"$out\"", "no program image where it was given one"},
        {padded(RuntimeFile("x86", "lua5.1.dll")), "a DLL where it was given a program"},
        {padded(RuntimeFile("x64", "w32wiz.da1")), "a program for x64 where it was given one for i386"},
        {"echo 'the tool says: signed' >&2; : > \"$out\"",
         "an empty file where it was given " + size + " bytes\r\n> the tool says: signed"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.signing);
        // The signing command is the script's last, so these runs exit with 0 and the failure can
        // come only from looking at the output file.
        const std::string tool = WriteRecordingTool(m_t, "never-used", r.signing);
        CRecordingBuilder builder(true, &Doc());
        CCodeSigner signer(&builder, Settings(tool, m_t.Write("cert.p12", "x")));
        signer.SetLockWait(0);
        EXPECT_EQ(signer.SignFile(engine), 4304);
        EXPECT_EQ(builder.LastLine(), "Error 4304: Execute program error executing code signing tool - 0 (0): " +
                                          tool + " ended with exit status 0 signing " + engine + ", but left " +
                                          r.left + "\r\n");
        EXPECT_FALSE(builder.HasLine("> Signing with SHA-256...")) << "the first failure ends the signing";
        EXPECT_TRUE(ReadFileBytes(engine) == unsigned_) << "the engine stays as it was";
        // The rejected output must not stay beside the engine.
        EXPECT_FALSE(std::filesystem::exists(engine + ".signed"));
    }
}

// The variable is removed first, in case the environment the tests run in has one of that name.
TEST_F(RuntimeTest, APasswordReferenceThatCannotBeReadStopsBeforeTheToolRuns) {
    unsetenv("VRK_TEST_SIGN_PASSWORD");
    const std::string tool = WriteRecordingTool(m_t);
    CRecordingBuilder builder(true, &Doc());
    CCodeSigner signer(&builder, Settings(tool, m_t.Write("cert.p12", "x")));
    signer.SetLockWait(0);
    EXPECT_EQ(signer.SignFile(m_t.Write("setup.exe", "MZ")), 4301);
    // Finding the text at position 0 means the line starts with it; the reason after it is left
    // open.
    EXPECT_EQ(builder.LastLine().rfind("Error 4301: Code signing certificate password could not be read: ", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(m_t / "tool-runs.txt"));
}

// Makes a self-signed certificate and its PKCS#12 file under the password.
bool MakeCertificate(const CTempFolder& t, const std::string& password) {
    std::string out, err;
    // Starts as a failure, so a run that never sets an exit status does not count as a success.
    uint32_t code = 1;
    CQNExecute run;
    // With -nodes the key is written without a passphrase, so the export below can read it without
    // asking for one. The certificate is valid for two days, enough as each test makes its own.
    if (run.ExecuteToStrings(&out, &err, "openssl",
                             "req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=vrkdesign-test -keyout " +
                                 QuoteWindowsArgument(t / "key.pem") + " -out " + QuoteWindowsArgument(t / "cert.pem"),
                             "", &code, nullptr) != 0 ||
        code != 0)
        return false;
    // openssl reads the export password from this file, which keeps its quotes and blanks off the
    // command line.
    t.Write("p12pass.txt", password);
    return run.ExecuteToStrings(&out, &err, "openssl",
                                "pkcs12 -export -in " + QuoteWindowsArgument(t / "cert.pem") + " -inkey " +
                                    QuoteWindowsArgument(t / "key.pem") + " -out " +
                                    QuoteWindowsArgument(t / "cert.p12") + " -passout " +
                                    QuoteWindowsArgument("file:" + (t / "p12pass.txt")),
                                "", &code, nullptr) == 0 &&
           code == 0;
}

// The self-signed certificate is its own issuer, so it serves as the trusted root. True takes both
// a started tool and exit status 0.
bool Verifies(const CTempFolder& t, const std::string& file, std::string& output) {
    std::string err;
    uint32_t code = 1;
    int rc = CQNExecute().ExecuteToStrings(&output, &err, "osslsigncode",
                                           "verify -CAfile " + QuoteWindowsArgument(t / "cert.pem") + " -in " +
                                               QuoteWindowsArgument(file),
                                           "", &code, nullptr);
    // Joined so that callers can search one text, whichever stream the tool wrote to.
    output += err;
    return rc == 0 && code == 0;
}

TEST_F(RuntimeTest, TheEngineSignedWithBothDigestsVerifies) {
    ScopedPassword password(kPassword);
    ASSERT_TRUE(MakeCertificate(m_t, kPassword));
    const std::string engine = m_t / "engine.exe";
    ASSERT_EQ(DecipherEngine("x64", engine), 0);
    CRecordingBuilder builder(true, &Doc());
    // The real tool, with a real certificate, so this also shows that the argument order is one it
    // accepts.
    CCodeSigningSettings settings = Settings("/usr/bin/osslsigncode", m_t / "cert.p12");
    settings.CodeSignDescription = "vrkdesign test";
    CCodeSigner signer(&builder, settings);
    signer.SetLockWait(0);
    ASSERT_EQ(signer.SignFile(engine), 0) << builder.LastLine();
    std::string output;
    EXPECT_TRUE(Verifies(m_t, engine, output)) << output;
    // Both digests must be listed: had the second signature replaced the first instead of being
    // nested beside it, SHA1 would be missing.
    EXPECT_NE(output.find("Message digest algorithm  : SHA1\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Message digest algorithm  : SHA256\n"), std::string::npos) << output;
    // Read only now, because signing replaced the file. In a signed program the security directory
    // of the image points to the signature, so its size cannot be zero.
    std::vector<uint8_t> signedBytes = ReadFileBytes(engine);
    CPEImage image;
    ASSERT_TRUE(image.Parse(signedBytes.data(), signedBytes.size()));
    EXPECT_NE(image.GetDirectory(CPEImage::kDirectorySecurity).size, 0u);
}

// A wrong password: the real tool fails, and its own reason comes with the error, which goes
// wherever errors go (standard error, the window's list), not only into the log.
TEST_F(RuntimeTest, AFailedSigningGivesTheToolsReasonWithTheError) {
    ASSERT_TRUE(MakeCertificate(m_t, kPassword));
    // The certificate was made under the other password, and the signer reads the variable only in
    // SignFile, so the tool gets one that does not open it.
    ScopedPassword password("not the password");
    const std::string file = m_t.Write("setup.exe", "MZ unsigned");
    CRecordingBuilder builder(true, &Doc());
    CCodeSigner signer(&builder, Settings("/usr/bin/osslsigncode", m_t / "cert.p12"));
    signer.SetLockWait(0);
    EXPECT_EQ(signer.SignFile(file), 4304);
    const std::string error = builder.LastLine();
    // 255 is the exit status of the real tool; its own words follow on lines of their own, each
    // after "> ".
    EXPECT_EQ(error.rfind("Error 4304: Execute program error executing code signing tool - 0 (255)\r\n> ", 0), 0u)
        << error;
    EXPECT_NE(error.find("\r\n> Failed to parse PKCS#12 file: " + (m_t / "cert.p12") + " (Wrong password?)\r\n"),
              std::string::npos)
        << error;
    // This part comes from the OpenSSL library, so the whole of the tool's message is passed on,
    // not just its first line.
    EXPECT_NE(error.find("mac verify failure"), std::string::npos) << error;
    // Quoting the tool must not bring the password into the error.
    EXPECT_EQ(error.find("not the password"), std::string::npos);
    EXPECT_EQ(ReadFileText(file), "MZ unsigned");
}
