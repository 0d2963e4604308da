// Files whose names hold characters beyond ASCII, named by a project written in the program's
// 8-bit form and by one written in UTF-8, built unattended as "vrkdesign p.vrk /BUILD" builds
// them. On disk every name is UTF-8. A name the program's text holds builds and the setup
// records it in its 8-bit form; one it cannot hold is refused with the file named, where the
// project is read or where a folder reference finds it, and nothing is built.
#include "builder/config/BuildConfig.h"
#include "builder/tests/ContentsFixture.h"
#include "builder/tests/RuntimeFixture.h"
#include "platform/HostText.h"
#include "testsupport/FileContents.h"
#include "testsupport/SetupHeadReader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct NameRow {
    const char* why;
    std::string name;      // as on disk, UTF-8
    const char* unheld;    // the first character the program's text cannot hold, or nullptr
    std::string inMessage; // how a refusal spells the name
};

const NameRow kNames[] = {
    {"e acute", "caf\xC3\xA9.txt", nullptr, ""},
    {"u umlaut", "M\xC3\xBCller.txt", nullptr, ""},
    {"sharp s", "Stra\xC3\x9F" "e.txt", nullptr, ""},
    {"euro sign, held by code page 1252 only", "Preis \xE2\x82\xAC.txt", nullptr, ""},
    {"ampersand, escaped in the project file", "A & B.txt", nullptr, ""},
    {"Cyrillic", "\xD0\x96\xD1\x83\xD0\xBA.txt", "U+0416", "<U+0416><U+0443><U+043A>.txt"},
    {"CJK", "\xE6\x96\x87\xE4\xBB\xB6.txt", "U+6587", "<U+6587><U+4EF6>.txt"},
    {"emoji", "smile \xF0\x9F\x98\x80.txt", "U+01F600", "smile <U+01F600>.txt"},
};

enum class EForm { Bytes, Utf8 };

constexpr const char* kPlaceholder = "PLACEHOLDER.txt";

class FileNamesBuild : public RuntimeTest {
protected:
    // A project of one file in FOLDER/files, written in FORM. A name the text holds is named
    // directly. One it cannot hold is named by a folder reference in the 8-bit form (it cannot
    // be written there at all) and directly in UTF-8.
    std::string WriteProject(const std::string& folder, const NameRow& row, EForm form) {
        CDesignDoc& doc = Doc();
        doc.DeleteContents();
        // Packing the engine has tests of its own; the unattended run reads the saved setting.
        doc.m_Preferences.NoUPX = 1;
        EXPECT_TRUE(doc.m_Preferences.Save());
        const std::string files = m_t.MakeFolder(folder + "/files");
        m_t.Write(folder + "/files/" + row.name, "the file named " + row.name);
        std::string text;
        EXPECT_EQ(Utf8ToText(row.name, text), row.unheld == nullptr);
        auto* file = new CSetupFileData;
        if (row.unheld && form == EForm::Bytes) {
            delete file;
            file = CSetupFileData::NewFolderReference();
            file->Source = files;
            file->FullName = files;
            file->FileName = "*.txt";
        } else {
            file->FileName = row.unheld ? kPlaceholder : text;
            file->FullName = files + "/" + file->FileName;
        }
        file->Dest = "%AppFolder%";
        doc.m_ArchiveFiles.AddTail(file);
        const std::string project = SaveProject(folder);
        if (form == EForm::Utf8) {
            std::string bytes = ReadFileText(project);
            const std::string declared = "encoding=\"iso-8859-1\"";
            bytes.replace(bytes.find(declared), declared.size(), "encoding=\"UTF-8\"");
            bytes = TextToUtf8(bytes);
            for (size_t at = 0; row.unheld && (at = bytes.find(kPlaceholder, at)) != std::string::npos;)
                bytes.replace(at, std::string(kPlaceholder).size(), row.name);
            WriteFileBytes(project, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        }
        return project;
    }

    // Builds the project as the command line does; what the run said on standard error and in
    // its log comes back in `said`.
    int Build(const std::string& folder, const std::string& project, std::string& said) {
        std::string log;
        const int result = BuildAsCommandLine(folder, project, said, log);
        said += log;
        return result;
    }

    // The setup read back whole: every head entry and every file of the data region against
    // its CRC, and the name the configuration records for the one archive file.
    void ExpectSetupHolds(const std::string& folder, const NameRow& row) {
        const std::string setup = m_t / (folder + "/out/setup.exe");
        CSetupHeadContents head;
        CContentsBuilder reader(&Doc());
        ASSERT_NO_FATAL_FAILURE(ReadSetupConfiguration(setup, head, reader));
        ASSERT_EQ(reader.m_ArchiveFiles.GetCount(), 1u);
        const CSetupFileData& recorded = *reader.m_ArchiveFiles[0];
        std::string text;
        ASSERT_TRUE(Utf8ToText(row.name, text));
        EXPECT_EQ(recorded.FileName, text) << "the setup keeps names in code page 1252";

        std::vector<CSetupDataFile> files(1);
        files[0].storedSize = recorded.CompSize;
        files[0].storeOnly = recorded.StoreOnly != 0;
        files[0].crc = recorded.CRC;
        std::string error;
        ASSERT_TRUE(CSetupHeadReader().ReadDataRegion(setup, head, files, error)) << error;
        EXPECT_EQ(std::string(files[0].data.begin(), files[0].data.end()), "the file named " + row.name);
    }
};

TEST_F(FileNamesBuild, NamesTheTextHoldsBuildInBothFormsAndOthersAreRefusedByName) {
    int n = 0;
    for (const NameRow& row : kNames) {
        for (const EForm form : {EForm::Bytes, EForm::Utf8}) {
            const std::string folder = "case" + std::to_string(n++);
            const char* formName = form == EForm::Bytes ? "iso-8859-1" : "UTF-8";
            SCOPED_TRACE(std::string(row.why) + ", project in " + formName);
            const std::string project = WriteProject(folder, row, form);
            std::string said;
            const int result = Build(folder, project, said);
            EXPECT_EQ(said.find("File missing"), std::string::npos) << said;
            if (!row.unheld) {
                ASSERT_EQ(result, 0) << said;
                ExpectSetupHolds(folder, row);
                continue;
            }
            EXPECT_NE(result, 0);
            EXPECT_NE(said.find(row.unheld), std::string::npos) << said;
            EXPECT_NE(said.find(row.inMessage), std::string::npos) << said;
            EXPECT_FALSE(std::filesystem::exists(m_t / (folder + "/out/setup.exe")));
        }
    }
}

} // namespace
