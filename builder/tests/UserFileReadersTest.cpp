// Every reader of a file that a user names, given a named pipe in its place: each refuses it at
// once with its reason, where waiting for a writer would hold the build (or the window) for ever.
#include "builder/ResourceReplace.h"
#include "builder/tests/ContentsFixture.h"
#include "common/ISImageEx.h"
#include "common/ImageFileType.h"
#include "common/QNIniFile.h"
#include "common/QNTextFile.h"
#include "model/base/VRKLanguageFile.h"
#include "platform/FileDescriptor.h"
#include "platform/PrivateProfile.h"
#include "screens/VRKCtrlScrollingText.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Compared as a whole string, so a reader that wraps this reason in words of its own must have
// them stripped in its row first.
constexpr const char* kFifoReason = "Not a regular file (a FIFO)";

// Runs the read on a thread of its own. A read still waiting after a few seconds fails the test
// and is then let go: opening the pipe for writing and closing it again gives it its end.
bool ReadsWithoutWaiting(const std::string& fifo, const std::function<void()>& read) {
    // The launch policy is needed: without it the library may defer the read until get(), and
    // wait_for would then report deferred, not ready, without having timed anything.
    auto running = std::async(std::launch::async, read);
    if (running.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        // get() also rethrows whatever the read threw, so an exception surfaces in the test
        // instead of being lost with the thread.
        running.get();
        return true;
    }
    // O_NONBLOCK keeps the test itself from hanging here: with no reader on the pipe the open
    // fails at once and gives -1, where a blocking open would wait for one.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0)
        ::close(writer);
    // The read must have ended before this returns, because it writes to locals of the caller that
    // it holds by reference.
    running.get();
    return false;
}

TEST(UserFileReaders, EachRefusesANamedPipeAtOnceWithItsReason) {
    CTempFolder temp;
    const std::string fifo = temp / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string executable = temp.Write("setup.exe", "MZ");

    struct Row {
        const char* reader;
        // Reads the path: true when the reader refused it; the reason it gave, where it gives one.
        std::function<bool(const std::string&, std::string&)> refuses;
    };
    const Row rows[] = {
        {"a picture (screen, theme and background images)",
         [](const std::string& path, std::string&) {
             std::vector<uint8_t> bytes;
             // The row leaves the reason empty, so only the error code is judged and the
             // comparison of reasons further down is skipped.
             return ReadWholeFile(path, bytes) == imagekit::IS_ERR_FILE_OPEN;
         }},
        {"the image object",
         [](const std::string& path, std::string&) {
             CISImageEx image;
             return image.LoadFile(path, true, IS_TYPE_NONE, 0) == imagekit::IS_ERR_FILE_OPEN;
         }},
        {"an icon of the setup executable",
         [&executable](const std::string& path, std::string& reason) {
             const bool refused = ReplaceIconResource(executable, path, 1, reason) == kResourceReadFailed;
             // Keeps what follows the last ": ", so that a message such as "a: b: Not a regular
             // file (a FIFO)" is cut to its last part. The expected reason holds no ": " itself
             // and so survives whole.
             reason = reason.substr(reason.rfind(": ") + 2);
             return refused;
         }},
        {"a script or a global include",
         [](const std::string& path, std::string& reason) {
             std::string text;
             return ReadTextFileToString(path, text, &reason) == 2;
         }},
        {"a language file",
         [](const std::string& path, std::string& reason) {
             CVRKLanguageFile table;
             return !LoadLanguageFile(path, &table, &reason);
         }},
        {"an unattended build's constants file",
         [](const std::string& path, std::string& reason) {
             CQNIniFile file;
             file.SetFileName(path, false);
             std::vector<std::pair<std::string, std::string>> pairs;
             // Failing is not enough: a reader that reported an error but had already handed over
             // some pairs would not count as refusing.
             return !file.ReadSectionKeyValues("Constants", "", &pairs, &reason) && pairs.empty();
         }},
        {"a settings file, which is never written over",
         [](const std::string& path, std::string&) {
             // The read has no error to return, so getting the default "none" back stands for the
             // refusal; the write has to report failure as well.
             return vrk::GetPrivateProfileString("S", "k", "none", path) == "none" &&
                    !vrk::WritePrivateProfileString("S", "k", "v", path);
         }},
        {"a licence or scrolling text",
         [](const std::string& path, std::string&) {
             std::string text;
             return CVRKCtrlScrollingText::ReadTextFile(path, text) == CVRKCtrlScrollingText::kReadCannotOpen;
         }},
        {"the one way of opening them",
         [](const std::string& path, std::string& reason) {
             std::string bytes;
             // errno is looked at directly after the call, before anything else can change it; &&
             // guarantees that order.
             return !ReadRegularFile(path, bytes, reason) && errno == EINVAL;
         }},
    };
    for (const Row& row : rows) {
        bool refused = false;
        std::string reason;
        // Both results are written on the other thread and read here without a lock, which holds
        // because ReadsWithoutWaiting calls get() on either way out.
        EXPECT_TRUE(ReadsWithoutWaiting(fifo, [&] { refused = row.refuses(fifo, reason); }))
            << row.reader << " waited for a writer";
        EXPECT_TRUE(refused) << row.reader;
        // Rows whose reader gives no reason leave the string empty and are judged by the refusal
        // alone.
        if (!reason.empty()) {
            EXPECT_EQ(reason, kFifoReason) << row.reader;
        }
    }
    // The path is looked at again after all rows: a writer that had swapped the pipe for a regular
    // file would show here, even if it had reported failure.
    struct stat st {};
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "nothing was written in the pipe's place";
}

TEST(UserFileReaders, ABuildWithANamedPipeForItsBackgroundImageFailsInsteadOfWaiting) {
    CTempFolder temp;
    const std::string fifo = temp / "back.bmp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    CContentsBuilder builder;
    CMainWindowSettings& window = builder.m_ProjectData.MainWindow;
    window.ShowBackGroundWindow = 1;
    window.WindowAppearance = 2;
    window.ImageFile = fifo;
    int result = 0;
    const std::string build = temp.MakeFolder("build");
    // The qualified name calls the base's own step directly, passing over any override in
    // CContentsBuilder.
    EXPECT_TRUE(ReadsWithoutWaiting(fifo, [&] { result = builder.CSetupBuilderBase::CollectImages(build); }));
    // The starting value 0 cannot pass for this code, so the step must really have run and failed.
    EXPECT_EQ(result, 2057) << builder.LastLine();
    EXPECT_EQ(builder.m_ImageFiles, std::vector<std::string>()) << "nothing converted";
}

} // namespace
