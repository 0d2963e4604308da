#include "importers/registry/ui/ImportRegFileCommand.h"

#include "importers/registry/ImportREGFile.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CCollect : public CScriptTextSink {
public:
    void InsertTextAtCaret(const std::string& text) override { all += text; }
    std::string all;
};

TEST(ImportRegFileCommand, ImportsOrSaysWhyNot) {
    CTempFolder temp;
    CTestPrompt prompt;
    CCollect sink;
    EXPECT_TRUE(RunImportRegFileCommand(nullptr, sink, temp.Write("a.reg", "REGEDIT4\r\n[HKEY_USERS\\K]\r\n")));
    EXPECT_NE(sink.all.find("Registry.CreateKey(HKEY_USERS,\"K\");"), std::string::npos);
    EXPECT_TRUE(prompt.Messages().empty());

    EXPECT_FALSE(RunImportRegFileCommand(nullptr, sink, temp.Write("b.reg", "nothing\r\nhere\r\n")));
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text, "Failed to import REG file:\r\nCould not identify .REG file format.");
    EXPECT_EQ(prompt.Messages()[0].caption, "Error");
}

} // namespace
