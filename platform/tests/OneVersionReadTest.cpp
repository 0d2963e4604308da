// A file read whole is one version of it: one that another program writes in place while it is
// read is read again and comes back whole, and one that is still being written after a few reads
// is refused, saying so.
#include "platform/FileDescriptor.h"
#include "platform/FileFaults.h"
#include "platform/OpenedFile.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

namespace {

// Writes TEXT over the file PATH in place, as an editor that does not rename does.
void WriteInPlace(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

struct ScopedReadHook {
    explicit ScopedReadHook(std::function<void(const std::string&)> hook) { vrk::SetFileReadHook(std::move(hook)); }
    ~ScopedReadHook() { vrk::SetFileReadHook({}); }
};

} // namespace

TEST(OneVersionRead, AFileWrittenInPlaceWhileItIsReadIsReadAgainWholeOrRefused) {
    CTempFolder t;
    const std::string path = t.Write("settings.ini", "[a]\nx=1\n");
    {
        std::atomic<int> reads = 0;
        const ScopedReadHook hook([&](const std::string& read) {
            if (read == path && ++reads == 1)
                WriteInPlace(path, "[a]\nx=2\ny=3\n");
        });
        std::string bytes, reason;
        ASSERT_TRUE(ReadRegularFile(path, bytes, reason)) << reason;
        EXPECT_EQ(bytes, "[a]\nx=2\ny=3\n") << "the version written meanwhile, whole";
    }
    {
        std::atomic<int> writes = 0;
        const ScopedReadHook hook([&](const std::string& read) {
            if (read == path)
                WriteInPlace(path, std::string(size_t(++writes), 'x'));
        });
        std::string bytes = "kept", reason;
        EXPECT_FALSE(ReadRegularFile(path, bytes, reason));
        EXPECT_EQ(errno, EAGAIN);
        EXPECT_EQ(reason, "The file changed while it was read: another program is writing it");
        EXPECT_EQ(bytes, "kept");
    }
}

// A file read in parts through one open: a new file renamed over its name meanwhile leaves the
// parts the old file's; the file written in place is seen.
TEST(OneVersionRead, PartsReadThroughOneOpenAreOfTheFileOpened) {
    CTempFolder t;
    const std::string path = t.Write("p.xml", "first version");
    COpenedFile file;
    std::string reason;
    ASSERT_TRUE(file.Open(path, reason)) << reason;
    char head[5] = {};
    ASSERT_EQ(file.ReadAt(head, 5, 0), 5);
    t.Write("other.xml", "second version, longer");
    std::filesystem::rename(t / "other.xml", path);
    std::string rest;
    ASSERT_TRUE(file.ReadRest(5, rest, reason)) << reason;
    EXPECT_EQ(std::string(head, 5) + rest, "first version");
    EXPECT_TRUE(file.IsUnchanged());

    WriteInPlace(path, "third");
    COpenedFile again;
    ASSERT_TRUE(again.Open(path, reason)) << reason;
    WriteInPlace(path, "fourth, longer");
    EXPECT_FALSE(again.IsUnchanged());
    EXPECT_EQ(again.ChangedWhileReadText(),
              path + " changed while it was read: another program wrote to it meanwhile, so what was read is no one "
                     "version of it, and none of it is kept. Open it again once that program is done.");
}
