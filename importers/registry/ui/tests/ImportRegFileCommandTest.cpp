/*
 * Runs the command on small files written to a temporary folder, with an explicit path so that no
 * file dialog opens. The sink shows what reached the editor, and the test prompt records the
 * messages.
 */
#include "importers/registry/ui/ImportRegFileCommand.h"

#include "importers/registry/ImportREGFile.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts the inserts besides joining their text, because the joined text alone would not show
// whether the lines came in one piece.
class CCollect : public CScriptTextSink {
public:
    void InsertTextAtCaret(const std::string& text) override {
        all += text;
        ++inserts;
    }
    std::string all;
    int inserts = 0;
};

TEST(ImportRegFileCommand, ImportsOrSaysWhyNot) {
    CTempFolder temp;
    CTestPrompt prompt;
    CCollect sink;
    EXPECT_TRUE(RunImportRegFileCommand(nullptr, sink, temp.Write("a.reg", "REGEDIT4\r\n[HKEY_USERS\\K]\r\n")));
    EXPECT_NE(sink.all.find("Registry.CreateKey(HKEY_USERS,\"K\");"), std::string::npos);
    EXPECT_EQ(sink.inserts, 1) << "the editor takes the import as one insert";
    EXPECT_TRUE(prompt.Messages().empty());

    // A failure inside the sections keeps the lines written before it.
    sink = CCollect();
    // The first section is valid and the second names an unknown root, so the import fails after
    // it has already produced output.
    EXPECT_FALSE(RunImportRegFileCommand(
        nullptr, sink, temp.Write("c.reg", "REGEDIT4\r\n[HKEY_USERS\\A]\r\n\"v\"=\"1\"\r\n[HKEY_NOWHERE\\B]\r\n")));
    EXPECT_NE(sink.all.find("Registry.SetValue(HKEY_USERS,\"A\",\"v\",\"1\",REG_SZ);"), std::string::npos) << sink.all;
    EXPECT_EQ(sink.inserts, 1);
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_NE(prompt.Messages()[0].text.find("HKEY_NOWHERE"), std::string::npos);

    EXPECT_FALSE(RunImportRegFileCommand(nullptr, sink, temp.Write("b.reg", "nothing\r\nhere\r\n")));
    // The prompt still holds the message of the previous failure, so this one is the second.
    ASSERT_EQ(prompt.Messages().size(), 2u);
    EXPECT_EQ(prompt.Messages()[1].text, "Failed to import REG file:\r\nCould not identify .REG file format.");
    EXPECT_EQ(prompt.Messages()[1].caption, "Error");
}

} // namespace
