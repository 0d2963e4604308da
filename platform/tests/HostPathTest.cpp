// File names of program text (code page 1252) reach files whose names on disk are UTF-8, and
// names read back from a folder become program text or are listed to be refused by name.
#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/FileOperations.h"
#include "platform/HostPath.h"
#include "platform/UniqueFile.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace {

// Checks with EXPECT_TRUE because ASSERT_TRUE returns without a value and so cannot stand in a
// function that returns a string. A failed conversion marks the test as failed, but the caller
// still goes on with whatever the text holds.
std::string Text(const std::string& utf8) {
    std::string text;
    EXPECT_TRUE(Utf8ToText(utf8, text)) << utf8;
    return text;
}

} // namespace

TEST(HostPath, PathsOfProgramTextReachFilesNamedInUtf8) {
    CTempFolder temp;
    // The literal is split before the "e" because a hex escape takes every hex digit that follows
    // it: "\x9Fe" would be read as one escape, not as the byte 9F and a letter.
    const std::string folder = temp.MakeFolder("Stra\xC3\x9F" "e \xE2\x82\xAC");
    temp.Write("Stra\xC3\x9F" "e \xE2\x82\xAC/caf\xC3\xA9 & co.txt", "bytes");
    // The same file in program text: the e acute is the one byte E9 here and the two bytes C3 A9
    // on disk, so the calls below find it only if they convert the path.
    const std::string path = Text(folder) + "/caf\xE9 & co.txt";

    CFindData data;
    ASSERT_TRUE(GetFindData(path, data));
    EXPECT_EQ(data.name, "caf\xE9 & co.txt");
    EXPECT_EQ(data.size, 5u);
    EXPECT_TRUE(FileExists(path));
    // Only the ASCII letters differ in case; the E9 byte is the same in both spellings.
    EXPECT_EQ(ResolveCase(Text(folder) + "/CAF\xE9 & CO.TXT"), path) << "found without regard to case";
    std::string bytes, reason;
    ASSERT_TRUE(ReadRegularFile(path, bytes, reason)) << reason;
    EXPECT_EQ(bytes, "bytes");

    std::string made;
    // The descriptor comes back open and is the caller's to close; the name chosen comes back in
    // the last argument, as program text.
    const int fd = CreateUniqueFile(Text(folder) + "/new-", ".part", made);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_TRUE(FileExists(made)) << "the name given back is the file made";
    EXPECT_TRUE(DeleteFileAnyCase(made));
    EXPECT_TRUE(DeleteFileAnyCase(path));
    // Asks the disk by the UTF-8 name, so the removal is proved without the conversion under test.
    EXPECT_FALSE(std::filesystem::exists(temp / "Stra\xC3\x9F" "e \xE2\x82\xAC/caf\xC3\xA9 & co.txt"));
}

TEST(HostPath, ANameTheTextCannotHoldIsListedToBeRefusedNeverChanged) {
    CTempFolder temp;
    struct Row {
        const char* why;
        std::string onDisk;
        std::string listedAs;
        // The first character the text cannot hold, or 0 when the whole name converts. The
        // Cyrillic row has three such characters and expects the first, 0x416.
        char32_t unheld;
    };
    const Row rows[] = {
        {"held", "caf\xC3\xA9.txt", "caf\xE9.txt", 0},
        {"euro sign, held as byte 80", "\xE2\x82\xAC.txt", "\x80.txt", 0},
        {"Cyrillic", "\xD0\x96\xD1\x83\xD0\xBA.txt", "<U+0416><U+0443><U+043A>.txt", 0x416},
        {"emoji", "\xF0\x9F\x98\x80.txt", "<U+01F600>.txt", 0x1F600},
        {"not UTF-8", "bad\xFF.txt", "bad<FF>.txt", CTextConversionFault::kNotUtf8},
    };
    // Each file holds its own reason as its content, so the size expected further down is the
    // length of that string.
    for (const Row& row : rows)
        temp.Write(row.onDisk, row.why);
    const std::vector<CFindData> found = FindFiles(temp.Path() + "/*.txt");
    ASSERT_EQ(found.size(), std::size(rows));
    for (const Row& row : rows) {
        // Looked up by name, so the test does not depend on the order in which the folder is
        // listed.
        const auto entry = std::find_if(found.begin(), found.end(),
                                        [&](const CFindData& data) { return data.name == row.listedAs; });
        ASSERT_NE(entry, found.end()) << row.why;
        EXPECT_EQ(entry->unheldCharacter, row.unheld) << row.why;
        EXPECT_EQ(entry->size, std::string(row.why).size()) << row.why << ": its vitals are read all the same";
    }
    EXPECT_EQ(UnheldNameMessage("/p/<U+0416>.txt", 0x416),
              "The name of \"/p/<U+0416>.txt\" holds U+0416, which the project's text cannot hold");
    EXPECT_EQ(UnheldNameMessage("/p/bad<FF>.txt", CTextConversionFault::kNotUtf8),
              "The name of \"/p/bad<FF>.txt\" is not UTF-8, so the project's text cannot hold it");
}
