/*
 * Checks how the version texts and the icon of a build configuration get into a setup launcher,
 * and what happens when they can't. Most cases copy a launcher into the test's folder, run
 * CResourceStamper or ReplaceIconResource over the copy, then read the file back and compare its
 * resources or its raw bytes. CRecordingBuilder collects the log lines, so a case can check the
 * result code and its message together. The icon cases start from small well-formed icons and
 * alter their directories, so that each refusal has one known cause. Refused input is mostly
 * checked twice, by its message and by a launcher whose bytes have not changed.
 */
#include "builder/tests/RuntimeFixture.h"

#include "builder/ResourceReplace.h"
#include "builder/ResourceStamper.h"
#include "builder/config/BuildConfig.h"
#include "common/QNGetFileVersionInfo.h"
#include "platform/ByteOrder.h"
#include "testsupport/MemoryCeiling.h"

#include <functional>


// The four parts are packed in pairs, the first of each pair in the upper 16 bits: "1.2" gives
// high 0x00010002 and low 0. In the third row 65537 is 0x10001 and keeps 1, and 70000 keeps 4464
// (0x1170), so low is 0x00031170.
TEST(VersionRecordTest, VersionTextsSplitIntoFourSixteenBitParts) {
    struct Row {
        const char* text;
        uint32_t high, low;
        const char* why;
    } rows[] = {
        {"1.2", 0x00010002, 0, "missing parts count as 0"},
        {"1.2.3.4.5", 0x00010002, 0x00030004, "only the first four parts count"},
        {"65537.2.3.70000", 0x00010002, 0x00030000 | (70000 & 0xFFFF), "a part keeps its low 16 bits"},
        {"7b.x.3", 0x00070000, 0x00030000, "a part counts its leading digits only"},
        {"", 0, 0, "no text gives 0.0.0.0"},
    };
    for (const Row& r : rows) {
        // Both start at 1, so a parser that left its outputs alone for missing parts or an empty
        // text would fail the rows that expect 0.
        uint32_t high = 1, low = 1;
        CVersionRecord::ParseVersion(r.text, high, low);
        EXPECT_EQ(high, r.high) << r.why;
        EXPECT_EQ(low, r.low) << r.why;
    }
}

TEST_F(RuntimeTest, StampedLauncherReadsBackItsVersionTextsAndIcon) {
    const std::string launcher = m_t / "setup.exe";
    std::filesystem::copy_file(RuntimeFile("x86", "w32wiz.da1"), launcher);
    const std::vector<uint8_t> icon = MakeIcon({16, 32});
    WriteFileBytes(m_t / "custom.ico", icon);

    CBuildConfig config;
    config.StampResources = 1;
    config.ResourceFileVersion = "1.2";
    config.ResourceProductVersion = "3.4.5.6";
    config.ResourceCompanyName = "Acme Software";
    // Longer than kTextLimit on purpose: the text read back below has to be cut to exactly that
    // many characters, not dropped or refused.
    config.ResourceComments = std::string(300, 'c');
    config.UseCustomIcon = 1;
    config.CustomIconFile = m_t / "custom.ico";
    CRecordingBuilder builder(true, &Doc());
    ASSERT_EQ(CResourceStamper(&builder, config, false).StampResources(launcher), 0);
    // A stamp that succeeds adds nothing to the build log.
    EXPECT_TRUE(builder.m_lines.empty());

    EXPECT_EQ(CQNGetFileVersionInfo().GetFileVersion(launcher), "1.2.0.0");
    EXPECT_EQ(CQNGetFileVersionInfo().GetProductVersion(launcher), "3.4.5.6");
    CVersionRecord record;
    ReadVersionResource(launcher, record);
    EXPECT_EQ(record.CompanyName, "Acme Software");
    EXPECT_EQ(record.Comments, std::string(CVersionRecord::kTextLimit, 'c'));
    EXPECT_EQ(record.InternalName, "vk_rt");
    EXPECT_EQ(record.OriginalFilename, "w32wiz.da1") << "the launcher's own file name is kept";

    // Group 101 now lists both images, each stored as an icon resource of the number it names.
    const std::vector<uint8_t> file = ReadFileBytes(launcher);
    // Resource type 14 is an icon group and type 3 a single icon image. A group has a 6-byte
    // header with the image count at offset 4, then 14 bytes for each image with the image's
    // resource number at offset 12 of the entry, here at 18 and 32. An icon file's own entries
    // take 16 bytes, because they end in a 4-byte file offset instead of that 2-byte number.
    const std::vector<uint8_t> group = ResourceData(file, 14, 101);
    ASSERT_EQ(group.size(), 6u + 2 * 14);
    EXPECT_EQ(ReadLE<uint16_t>(group.data() + 4), 2);
    for (int i = 0; i < 2; ++i) {
        const uint16_t id = ReadLE<uint16_t>(group.data() + 6 + 14 * i + 12);
        const uint8_t size = i == 0 ? 16 : 32;
        EXPECT_EQ(group[6 + 14 * i], size);
        EXPECT_EQ(ResourceData(file, 3, id), std::vector<uint8_t>(40u + size, size));
    }
    // Adding resources rewrites part of the executable, so the whole result must still parse as
    // one.
    CPEImage image;
    ASSERT_TRUE(image.Parse(file.data(), file.size()));
}

// With neither the version stamp nor the custom icon switched on, success has to mean the same
// bytes, not merely an equivalent launcher.
TEST_F(RuntimeTest, NothingAskedLeavesTheLauncherAsItWas) {
    const std::string launcher = m_t / "setup.exe";
    std::filesystem::copy_file(RuntimeFile("x64", "w32wiz.da1"), launcher);
    CBuildConfig config;
    CRecordingBuilder builder(true, &Doc());
    EXPECT_EQ(CResourceStamper(&builder, config, false).StampResources(launcher), 0);
    EXPECT_EQ(ReadFileBytes(launcher), ReadFileBytes(RuntimeFile("x64", "w32wiz.da1")));
}

// The rows pair two failures, an icon file that can't be read (1) and a target that is no
// executable (2), with both settings of the preference. The preference turns 4100 into 0 and the
// error line into warning 7401; the cause at the end of the line stays the same.
TEST_F(RuntimeTest, AFailedStampIsAnErrorOrWithTheSuppressingPreferenceAWarning) {
    struct Row {
        bool stampVersion;
        bool badExecutable;
        bool suppress;
        int result;
        const char* line;
    } rows[] = {
        {false, false, false, 4100, "Error 4100: Failed to resource stamp setup runtime (1) Cannot read "},
        {false, false, true, 0, "Warning 7401: Warning: Failed to resource stamp setup runtime. (1) Cannot read "},
        {true, true, false, 4100, "Error 4100: Failed to resource stamp setup runtime. (2) Not an executable: "},
        {true, true, true, 0, "Warning 7401: Warning: Failed to resource stamp setup runtime. (2) Not an executable: "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const std::string target = m_t / "target.exe";
        // The previous row left its target here, and copy_file throws when the destination already
        // exists.
        std::filesystem::remove(target);
        if (r.badExecutable)
            m_t.Write("target.exe", "MZ but nothing more");
        else
            std::filesystem::copy_file(RuntimeFile("x86", "w32wiz.da1"), target);
        const std::vector<uint8_t> before = ReadFileBytes(target);
        CBuildConfig config;
        config.StampResources = r.stampVersion;
        // Just one of the two stamps is on in each row, so the failure can have only one source.
        // The missing icon's path is set in every row but matters only where the icon is on.
        config.UseCustomIcon = !r.stampVersion;
        config.CustomIconFile = m_t / "missing.ico";
        CRecordingBuilder builder(true, &Doc());
        EXPECT_EQ(CResourceStamper(&builder, config, r.suppress).StampResources(target), r.result);
        ASSERT_EQ(builder.m_lines.size(), 1u);
        // rfind with position 0 tests for a prefix. The rows stop before the part of the message
        // that depends on the test's folder.
        EXPECT_EQ(builder.m_lines[0].rfind(r.line, 0), 0u) << builder.m_lines[0];
        EXPECT_EQ(ReadFileBytes(target), before) << "a failed stamp leaves the file as it was";
    }
}

// A custom icon ticked with its file left empty names the setting, not an empty file name.
TEST_F(RuntimeTest, ACustomIconWithoutAFileNamesTheSetting) {
    const std::string target = m_t / "target.exe";
    // The target is a good launcher, so the empty icon setting is the only thing that can fail.
    std::filesystem::copy_file(RuntimeFile("x86", "w32wiz.da1"), target);
    CBuildConfig config;
    config.UseCustomIcon = true;
    CRecordingBuilder builder(true, &Doc());
    EXPECT_EQ(CResourceStamper(&builder, config, false).StampResources(target), 4100);
    ASSERT_EQ(builder.m_lines.size(), 1u);
    EXPECT_EQ(builder.m_lines[0],
              "Error 4100: Failed to resource stamp setup runtime (1) The build setting \"Use a "
              "custom icon\" is on, but no icon file is set.");
}

TEST_F(RuntimeTest, AnIconFileThatIsNoIconIsRefused) {
    const std::string launcher = m_t / "setup.exe";
    std::filesystem::copy_file(RuntimeFile("x86", "w32wiz.da1"), launcher);
    // A well-formed icon of one image with its last byte removed, so the directory promises one
    // byte more than the file holds.
    std::vector<uint8_t> cut = MakeIcon({16});
    cut.resize(cut.size() - 1);
    // An empty file, a bare 6-byte header whose type field is 2 (a cursor, where an icon has 1),
    // and the icon cut short.
    const std::vector<std::vector<uint8_t>> bad = {{}, {0, 0, 2, 0, 1, 0}, cut};
    for (const auto& icon : bad) {
        WriteFileBytes(m_t / "bad.ico", icon);
        // Declared inside the loop, so a text left by an earlier row can't satisfy the check that
        // this one explains itself.
        std::string error;
        EXPECT_EQ(ReplaceIconResource(launcher, m_t / "bad.ico", 101, error), kResourceBadIcon) << icon.size();
        EXPECT_FALSE(error.empty());
    }
}

namespace {

// Rewrites only the directory entry and moves no image bytes, so an entry can be made to claim
// anything. The file stores the size first, at offset 8 of the 16-byte entry, then the offset at
// 12; for index 1 these are bytes 30 and 34. The entry must already be in the vector, as nothing
// checks the index.
void SetImage(std::vector<uint8_t>& icon, size_t index, uint32_t offset, uint32_t size) {
    WriteLE<uint32_t>(icon.data() + 6 + 16 * index + 8, size);
    WriteLE<uint32_t>(icon.data() + 6 + 16 * index + 12, offset);
}

// A 1 MB icon file whose directory lists 65,535 images; each image as PLACE gives it.
std::vector<uint8_t> FullDirectory(const std::function<void(std::vector<uint8_t>&, size_t)>& place) {
    std::vector<uint8_t> icon = MakeIcon(std::vector<uint8_t>(65535, 16));
    // The directory alone takes 6 + 16 * 65535 = 1,048,566 bytes, so a file of 1,048,576 has room
    // for just 10 bytes behind it. The images MakeIcon laid out are cut off, and PLACE then gives
    // every entry a new range.
    icon.resize(1 << 20);
    for (size_t i = 0; i < 65535; ++i)
        place(icon, i);
    return icon;
}

} // namespace

// An icon directory is believed only as far as the file holds it: an image that overlaps
// another or the directory, runs past the end or has no bytes names the file and the image, and
// refusing it costs no more memory than the file. The first hostile file is 1 MB of 65,535
// images, each the whole file from its first byte: copied as listed, 64 GB.
TEST_F(RuntimeTest, AnIconDirectoryThatAsksMoreThanItsFileHoldsIsRefusedByName) {
    const std::vector<uint8_t> two = MakeIcon({16, 32});
    // The offsets are read from the directory entries, at bytes 18 and 34, so the rows below don't
    // depend on where MakeIcon puts the images.
    const uint32_t first = ReadLE<uint32_t>(two.data() + 6 + 12), second = ReadLE<uint32_t>(two.data() + 22 + 12);
    // Each row alters its own copy of the two-image icon, so no change carries over to the next.
    auto changed = [&two](const std::function<void(std::vector<uint8_t>&)>& change) {
        std::vector<uint8_t> icon = two;
        change(icon);
        return icon;
    };
    const uint32_t twoSize = uint32_t(two.size());
    const struct {
        const char* what;
        std::vector<uint8_t> icon;
        std::string reason;  // empty: the icon is taken
    } rows[] = {
        {"65,535 images, each the whole file from offset 0",
         FullDirectory([](std::vector<uint8_t>& icon, size_t i) { SetImage(icon, i, 0, 1 << 20); }),
         "Image 1 starts inside the directory."},
        {"65,535 images, each the rest of the file behind the directory",
         FullDirectory([](std::vector<uint8_t>& icon, size_t i) {
             // All entries claim the same last 10 bytes: inside the file and clear of the
             // directory, so only the overlap is wrong.
             SetImage(icon, i, 6 + 16 * 65535, (1 << 20) - (6 + 16 * 65535));
         }),
         "Images 1 and 2 overlap."},
        {"65,535 images in a directory the file cuts short", {0, 0, 1, 0, 0xFF, 0xFF, 0, 0},
         "The directory of 65535 images is cut short: the file holds 8 bytes."},
        {"a second image that starts inside the first",
         changed([&](std::vector<uint8_t>& icon) { SetImage(icon, 1, first + 40, 40 + 32); }),
         "Images 1 and 2 overlap."},
        {"a first image that ends inside the second, listed after it",
         changed([&](std::vector<uint8_t>& icon) {
             // Image 1 covers 56 bytes from second + 1 and ends inside the 72 bytes of image 2. It
             // comes first in the directory but later in the file, so comparing each image only
             // with the end of the one listed before it would miss this.
             SetImage(icon, 0, second + 1, 40 + 16);
             SetImage(icon, 1, second, 40 + 32);
         }),
         "Images 1 and 2 overlap."},
        {"an image one byte past the end",
         changed([&](std::vector<uint8_t>& icon) { SetImage(icon, 1, second, twoSize - second + 1); }),
         "Image 2 runs past the end of the file: " + std::to_string(twoSize - second + 1) + " bytes at offset " +
             std::to_string(second) + " of a file of " + std::to_string(twoSize) + " bytes."},
        {"an image whose end lies beyond 4 GB",
         changed([&](std::vector<uint8_t>& icon) { SetImage(icon, 0, 0xFFFFFFF0u, 0x20); }),
         "Image 1 runs past the end of the file: 32 bytes at offset 4294967280 of a file of " +
             std::to_string(twoSize) + " bytes."},
        {"an image with no bytes", changed([&](std::vector<uint8_t>& icon) { SetImage(icon, 1, second, 0); }),
         "Image 2 has no bytes."},
        {"a directory that lists no image", {0, 0, 1, 0, 0, 0}, "The directory lists no image."},
        {"images stored in the other order, a gap between them",
         changed([&](std::vector<uint8_t>& icon) {
             // Keeps the directory alone; the images are then put back as the second, 100 zero
             // bytes, the first. Neither the order nor the gap is a reason for refusal.
             icon.resize(first);
             icon.insert(icon.end(), two.begin() + second, two.end());
             icon.resize(icon.size() + 100, 0);
             // The offset is the file's length at this moment, so this must run before the first
             // image's bytes are appended there.
             SetImage(icon, 0, uint32_t(icon.size()), second - first);
             SetImage(icon, 1, first, twoSize - second);
             icon.insert(icon.end(), two.begin() + first, two.begin() + second);
         }),
         ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = m_t / "custom.ico";
        WriteFileBytes(path, row.icon);
        const std::string launcher = m_t / "setup.exe";
        std::filesystem::remove(launcher);
        std::filesystem::copy_file(RuntimeFile("x86", "w32wiz.da1"), launcher);
        const std::vector<uint8_t> original = ReadFileBytes(launcher);

        // Beside the 1 MB files and the launcher, nothing is allocated for what the directories
        // ask: a reader that believed them fails here, not by exhausting the machine.
        const CCeilingRun run = RunUnderMemoryCeiling(64, [&] {
            CBuildConfig config;
            config.UseCustomIcon = 1;
            config.CustomIconFile = path;
            CRecordingBuilder builder(true, &Doc());
            // Result code and log lines are joined into one string, so a single comparison below
            // covers both. A clean success is exactly "0"; even a warning would change it.
            std::string outcome = std::to_string(CResourceStamper(&builder, config, false).StampResources(launcher));
            for (const std::string& line : builder.m_lines)
                outcome += "\n" + line;
            return outcome;
        });
        ASSERT_EQ(run.failure, "");
        if (row.reason.empty()) {
            EXPECT_EQ(run.value, "0");
            const std::vector<uint8_t> file = ReadFileBytes(launcher);
            const std::vector<uint8_t> group = ResourceData(file, 14, 101);
            ASSERT_EQ(group.size(), 6u + 2 * 14);
            for (int i = 0; i < 2; ++i) {
                const uint8_t size = i == 0 ? 16 : 32;
                // The group must follow the directory's order, 16 then 32, although the file
                // stores the images the other way round.
                EXPECT_EQ(ResourceData(file, 3, ReadLE<uint16_t>(group.data() + 6 + 14 * i + 12)),
                          std::vector<uint8_t>(40u + size, size));
            }
            continue;
        }
        EXPECT_EQ(run.value, "4100\nError 4100: Failed to resource stamp setup runtime (3) Icon could not be read: " +
                                 path + " :: " + row.reason);
        EXPECT_EQ(ReadFileBytes(launcher), original) << "a refused icon leaves the launcher as it was";
    }
}

// An icon may hold as many images as its directory can list: the launcher's resource tree then
// holds more entries than any fixed cap would allow, no more than its file. One of more images
// than the launcher has numbers left for is refused by the icon's name, not by that of the
// build's temporary copy of the launcher, which is gone once the build ends.
TEST_F(RuntimeTest, AnIconOfTheMostImagesADirectoryListsGoesInOrIsRefusedByItsName) {
    const std::string path = m_t / "many.ico";
    WriteFileBytes(path, MakeIcon(std::vector<uint8_t>(65535, 1)));
    // Carries the name of a build's temporary setup file, so the check at the end can look for
    // that name in the message.
    const std::string launcher = m_t / "QNDATA.ARC";
    std::filesystem::copy_file(RuntimeFile("x86", "w32wiz.da1"), launcher);
    CBuildConfig config;
    config.UseCustomIcon = 1;
    config.CustomIconFile = path;
    {
        CRecordingBuilder builder(true, &Doc());
        ASSERT_EQ(CResourceStamper(&builder, config, false).StampResources(launcher), 0) << builder.LastLine();
        const std::vector<uint8_t> group = ResourceData(ReadFileBytes(launcher), 14, 101);
        ASSERT_EQ(group.size(), 6u + 65535 * 14);
        EXPECT_EQ(ReadLE<uint16_t>(group.data() + 4), 65535);
    }

    // An image numbered near the top leaves numbers for fewer images than the icon holds.
    std::filesystem::remove(launcher);
    // A fresh copy, so that the 65,535 images of the first part don't use up the numbers.
    std::filesystem::copy_file(RuntimeFile("x86", "w32wiz.da1"), launcher);
    std::vector<uint8_t> file = ReadFileBytes(launcher);
    CPEImage::Resource high;
    high.type = CPEImage::ResourceId::Number(3);
    // Resource numbers have 16 bits, so only 535 lie above this one, 65001 to 65535. The image is
    // added on its own, with no group that lists it.
    high.name = CPEImage::ResourceId::Number(65000);
    high.language = 1033;
    high.data.assign(41, 1);
    ASSERT_TRUE(CPEImage::SetResource(file, high));
    // The altered launcher is now the starting point, and the last check compares against these
    // bytes rather than the original runtime file.
    WriteFileBytes(launcher, file);
    CRecordingBuilder builder(true, &Doc());
    EXPECT_EQ(CResourceStamper(&builder, config, false).StampResources(launcher), 4100);
    // Only the start is compared, because the rest of the message goes on to the number of images
    // there was room for.
    const std::string start = "Error 4100: Failed to resource stamp setup runtime (3) Icon could not be used: " + path +
                              " :: it holds 65535 images, more than the ";
    EXPECT_EQ(builder.LastLine().substr(0, start.size()), start);
    EXPECT_EQ(builder.LastLine().find("QNDATA"), std::string::npos) << builder.LastLine();
    EXPECT_EQ(ReadFileBytes(launcher), file);
}

// Many small images go in with one rewrite of the resources: set one at a time, each rewrite
// would copy all those before it.
TEST_F(RuntimeTest, AnIconOfThirtyThousandImagesGoesInAtOnce) {
    const std::string launcher = m_t / "setup.exe";
    std::filesystem::copy_file(RuntimeFile("x64", "w32wiz.da1"), launcher);
    // Each image is 41 bytes, 1.2 MB together. Set one at a time, with each rewrite copying those
    // already in, they would cost about 18 GB of copying.
    WriteFileBytes(m_t / "many.ico", MakeIcon(std::vector<uint8_t>(30000, 1)));
    std::string error;
    ASSERT_EQ(ReplaceIconResource(launcher, m_t / "many.ico", 101, error), 0) << error;
    const std::vector<uint8_t> file = ReadFileBytes(launcher);
    const std::vector<uint8_t> group = ResourceData(file, 14, 101);
    ASSERT_EQ(group.size(), 6u + 30000 * 14);
    // The first and last images stand for the rest, which spares 30,000 lookups in the resource
    // tree.
    for (size_t i : {size_t(0), size_t(29999)})
        EXPECT_EQ(ResourceData(file, 3, ReadLE<uint16_t>(group.data() + 6 + 14 * i + 12)), std::vector<uint8_t>(41, 1));
}
