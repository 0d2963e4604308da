#include "common/MappedFile.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

// Only a file that starts with the signature is mapped; the others say why they were not, and
// a name in the wrong letter case still finds its file.
TEST(MappedFile, MapsOnlyFilesThatStartWithTheSignature) {
    CTempFolder t;
    t.Write("Program.exe", "MZ and the rest of an image");
    t.Write("notes.txt", "plain text");
    t.Write("short.bin", "M");
    t.Write("empty.bin");
    struct Case {
        const char* name;
        int status;
    } cases[] = {
        {"Program.exe", CMappedFile::kMapped},   {"PROGRAM.EXE", CMappedFile::kMapped},
        {"notes.txt", CMappedFile::kOtherKind},  {"short.bin", CMappedFile::kOtherKind},
        {"empty.bin", CMappedFile::kOtherKind},  {"missing.exe", CMappedFile::kCannotOpen},
        {"", CMappedFile::kCannotOpen},
    };
    for (const Case& c : cases) {
        CMappedFile file;
        EXPECT_EQ(file.OpenStartingWith(t / c.name, "MZ"), c.status) << c.name;
        EXPECT_EQ(file.GetStatus(), c.status) << c.name;
        if (c.status == CMappedFile::kMapped) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetView()), file.GetSize()),
                      "MZ and the rest of an image");
        } else {
            EXPECT_EQ(file.GetView(), nullptr) << c.name;
        }
    }
}
