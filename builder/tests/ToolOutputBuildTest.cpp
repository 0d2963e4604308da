// Whole builds over an earlier setup with a packer or a signing tool that ends well and still
// hands back the wrong thing: an empty, cut or half-written file, a DLL, a program for another
// machine, a setup whose head is gone, a segment cut short behind the build's back. Each build
// fails naming the tool and what it left, and the old setup with its segments stays byte for
// byte as it was.
#include "builder/tests/ArchiveFixture.h"
#include "builder/tests/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadFileText(entry.path().string());
    return files;
}

class ToolOutputBuild : public RuntimeTest {
protected:
    // A project of two files that builds into p/out with the engine packed and the engine and
    // the setup signed by the tools of the Data folder and tools/signer.
    std::string Project() {
        CDesignDoc& doc = Doc();
        doc.DeleteContents();
        doc.m_Preferences.NoUPX = 0;
        EXPECT_TRUE(doc.m_Preferences.Save());
        for (const char* name : {"readme.txt", "data.bin"}) {
            auto* file = new CSetupFileData;
            file->FileName = name;
            const auto bytes = RandomBytes(150000, 1);
            file->FullName = m_t.Write(std::string("source/") + name, std::string(bytes.begin(), bytes.end()));
            file->Dest = "%AppFolder%";
            doc.m_ArchiveFiles.AddTail(file);
        }
        const std::string project = SaveProject("p");
        CCodeSigningSettings& signing = Config().CodeSigning;
        signing.CodeSignSetups = 1;
        signing.CodeSignLocation = Signer();
        signing.CodeSignWithSHA256 = 1;
        signing.CodeSignCertificateFileSHA256 = m_t.Write("cert.p12", "certificate");
        EXPECT_TRUE(doc.OnSaveDocument(project));
        return project;
    }

    CBuildConfig& Config() { return *Doc().m_BuildConfigMgr.FindBuildConfig("Default"); }

    std::string Signer() const { return m_t / "tools/signer"; }
    std::string Packer() const { return DataFolder() + "/upx.exe"; }

    // The packer ends with ENDING, the engine being "$2".
    void WritePacker(const std::string& ending) {
        m_t.Write("bin/Data/upx.exe", "#!/bin/sh\n" + ending + "\n");
        ::chmod(Packer().c_str(), 0755);
    }
    // The signing tool signs the engine by copying it, and the setup (its copy in the build
    // folder, named as the staged setup) by SETUP, with the file it is given in $in and the one to
    // write in $out.
    void WriteSigner(const std::string& setup) {
        m_t.Write("tools/signer", "#!/bin/bash\nargs=(\"$@\")\nfor ((i = 0; i < $#; i++)); do\n"
                                  "  case \"${args[i]}\" in -in) in=${args[i+1]} ;; -out) out=${args[i+1]} ;; esac\n"
                                  "done\ncase \"$in\" in\n  *.vrkpart) " +
                                      setup + " ;;\n  *) cp \"$in\" \"$out\" ;;\nesac\n");
        ::chmod(Signer().c_str(), 0755);
    }

};

TEST_F(ToolOutputBuild, AToolThatEndsWellWithTheWrongFileFailsTheBuildByNameAndTheOldSetupStays) {
    // Another program padded to at least the length it was given, so that only its kind
    // tells it apart.
    auto padded = [&](const std::string& program) {
        return "{ cat '" + program + "'; head -c $(stat -c %s \"$in\") /dev/zero; } > \"$out\"";
    };
    const std::string signerFailed =
        "Error 4304: Execute program error executing code signing tool - 0 (0): " + Signer() +
        " ended with exit status 0 signing ";
    const std::string packerFailed = "Error 4201: Error UPX compression failed - 0 (0): " + Packer() +
                                     " ended with exit status 0 packing ";
    struct Row {
        const char* why;
        bool segmented;
        std::string packer; // empty: the good one
        std::string signer; // empty: the good one
        std::string error;  // the line begins with it...
        std::string left;   // ...and holds this
    } rows[] = {
        {"the signed setup left empty", false, "", ": > \"$out\"", signerFailed,
         ", but left an empty file where it was given "},
        {"the signed setup left empty beside its new segments", true, "", ": > \"$out\"", signerFailed,
         ", but left an empty file where it was given "},
        {"the signed setup half-written", true, "", "head -c $(($(stat -c %s \"$in\") / 2)) \"$in\" > \"$out\"",
         signerFailed, " bytes where it was given "},
        {"a DLL for the signed setup", false, "", padded(RuntimeFile("x86", "lua5.1.dll")), signerFailed,
         ", but left a DLL where it was given a program"},
        {"an x64 program for the signed setup", false, "", padded(RuntimeFile("x64", "w32wiz.da1")), signerFailed,
         ", but left a program for x64 where it was given one for i386"},
        {"the setup's head overwritten", false, "",
         "{ head -c 1024 \"$in\"; head -c $(stat -c %s \"$in\") /dev/zero; } > \"$out\"", signerFailed,
         ", but left the setup's head unreadable where the build put it"},
        {"a segment cut short while the setup is signed", true, "",
         "for f in '" + (m_t / "p/out") + "'/setup.3.*.vrkpart; do truncate -s 10 \"$f\"; done; cp \"$in\" \"$out\"",
         "Error 3020: Error adding file to archive: " + (m_t / "p/out/setup.3") + " (",
         " (read back before it is put in place, the segment holds 10 bytes where the setup's head says 102400); "
         "the old setup stays"},
        {"the packed engine left empty", false, ": > \"$2\"", "", packerFailed,
         ", but left no whole program image: the file is empty"},
        {"a DLL for the packed engine", true, "cp '" + RuntimeFile("x86", "lua5.1.dll") + "' \"$2\"", "", packerFailed,
         ", but left another program than the engine: it is a DLL, not a program (i386)"},
        {"an x64 program for the packed engine", false, "cp '" + RuntimeFile("x64", "w32wiz.da1") + "' \"$2\"", "",
         packerFailed, ", but left another program than the engine: it is a program for x64, not for i386"},
    };
    const std::string project = Project();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Segments of 100 KB: the setup and three segments.
        Config().SegmentSizeMode = row.segmented ? CBuildConfig::SEGMENTS_CUSTOM : CBuildConfig::SEGMENTS_NONE;
        Config().CustomSegSize = 100;
        Config().CustomSegSizeMode = 1;
        ASSERT_TRUE(Doc().OnSaveDocument(project));
        fs::remove_all(m_t / "p/out");
        WritePacker("exit 0");
        WriteSigner("cp \"$in\" \"$out\"");
        std::string said, log;
        ASSERT_EQ(BuildAsCommandLine("p", project, said, log), 0) << log;
        const auto old = FolderFiles(m_t / "p/out");
        ASSERT_EQ(old.size(), row.segmented ? 4u : 1u) << "the old set";

        if (!row.packer.empty())
            WritePacker(row.packer);
        if (!row.signer.empty())
            WriteSigner(row.signer);
        EXPECT_NE(BuildAsCommandLine("p", project, said, log), 0);
        said += log;
        const size_t at = said.find(row.error);
        ASSERT_NE(at, std::string::npos) << said;
        const std::string error = said.substr(at, said.find('\n', at) - at);
        EXPECT_NE(error.find(row.left), std::string::npos) << error;
        EXPECT_NE(log.find("Build failed - 1 errors"), std::string::npos) << log;
        EXPECT_EQ(FolderFiles(m_t / "p/out"), old) << "the old setup and its segments stay as they were";
    }
}

} // namespace
