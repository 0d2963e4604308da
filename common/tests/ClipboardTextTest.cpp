/*
 * Checks the helpers that put text on the clipboard and read it back, whole, as a limited prefix
 * or as a test for a root element. Most tests go through the fixture's clipboard, which they also
 * fill directly to set up other formats. One test installs a clipboard whose read throws, to see
 * what the user is told. The last one has a callback write XML records and reads them back with
 * the document class.
 */
#include "common/ClipboardText.h"
#include "common/QNXMLDocument.h"
#include "testsupport/InstalledService.h"

#include <gtest/gtest.h>

namespace {

// Every test works on a clipboard of its own.
class ClipboardText : public testing::Test {
protected:
    CTestClipboard m_clipboard;
};

} // namespace

TEST_F(ClipboardText, CopiedTextReadsBackWhole) {
    // The lone byte E9 is not valid UTF-8, so this also shows that the text comes back byte for
    // byte, with no conversion.
    const std::string xml = "<VRK7_CB_FILES>\r\n<File>caf\xE9</File>\r\n</VRK7_CB_FILES>\r\n";
    // Puts another format there first; without it the check that copying empties the clipboard
    // would prove nothing.
    m_clipboard.SetData("OTHER", {1}, true);
    CopyTextToClipboard(xml);
    EXPECT_EQ(GetClipboardText(), xml);
    EXPECT_FALSE(m_clipboard.HasFormat("OTHER")) << "copying empties the clipboard first";
}

TEST_F(ClipboardText, RootTagMustBeCompleteWithinTheFirst72Bytes) {
    // The declaration with its line end takes 45 bytes and the start tag 15, so the tag ends at
    // byte 60 and fits. With 40 spaces between them it ends at byte 100. In the rows of spaces, 57
    // + 15 is exactly 72 and 58 + 15 is 73.
    const std::string decl = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n";
    struct Row {
        std::string text;
        const char* name;
        bool has;
        const char* why;
    } rows[] = {
        {"<VRK7_CB_FILES><File/></VRK7_CB_FILES>", "VRK7_CB_FILES", true, "plain root"},
        {"<vrk7_cb_files></vrk7_cb_files>", "VRK7_CB_FILES", true, "case is ignored"},
        {decl + "<VRK7_CB_FILES></VRK7_CB_FILES>", "VRK7_CB_FILES", true, "short declaration fits"},
        {decl + std::string(40, ' ') + "<VRK7_CB_FILES></VRK7_CB_FILES>", "VRK7_CB_FILES", false,
         "tag ends after byte 72"},
        {std::string(72 - 15, ' ') + "<VRK7_CB_FILES>", "VRK7_CB_FILES", true, "tag ends exactly at byte 72"},
        {std::string(72 - 14, ' ') + "<VRK7_CB_FILES>", "VRK7_CB_FILES", false, "one byte too far"},
        {"<VRK7_CB_FILES count=\"2\"></VRK7_CB_FILES>", "VRK7_CB_FILES", false, "attributes do not match"},
        {"<VRK7_CB_FILES_X></VRK7_CB_FILES_X>", "VRK7_CB_FILES", false, "longer name is another element"},
        {"<VRK7_CB_SCREENS/>", "VRK7_CB_SCREENS", false, "empty-element form is not a start tag"},
    };
    for (const Row& row : rows) {
        CopyTextToClipboard(row.text);
        EXPECT_EQ(ClipboardTextHasElement(row.name), row.has) << row.why;
    }
}

namespace {

// A clipboard whose text another process holds and whose transfer breaks off.
class CBrokenTransferClipboard : public CMemoryClipboard {
public:
    std::string GetText() override { throw CClipboardTextLost("5 of 9 bytes arrived."); }
};

} // namespace

TEST(ClipboardTextLost, AUserIsToldAndNothingIsUsed) {
    CInstalled<CClipboard, CBrokenTransferClipboard> clipboard;
    CTestPrompt prompt;
    // There is matching text on the clipboard, so the empty result below comes from the lost
    // transfer and not from an empty clipboard.
    clipboard.SetText("<VRK7_CB_FILES></VRK7_CB_FILES>", true);
    EXPECT_EQ(GetClipboardText(), "");
    ASSERT_EQ(prompt.Messages().size(), 1u);
    // The message is the exception's own text, a blank line and the sentence about pasting.
    EXPECT_EQ(prompt.Messages()[0].text, "5 of 9 bytes arrived.\n\nNothing was pasted.");
    EXPECT_EQ(prompt.Messages()[0].type, unsigned(MB_OK | MB_ICONEXCLAMATION));
}

TEST_F(ClipboardText, NoTextGivesEmptyResultsAndFalse) {
    EXPECT_EQ(GetClipboardText(), "");
    EXPECT_FALSE(ClipboardTextHasElement("VRK7_CB_FILES"));
    m_clipboard.SetData("Bitmap", {0x42, 0x4D}, true);
    EXPECT_EQ(GetClipboardText(), "") << "a clipboard holding only other data";
    EXPECT_FALSE(ClipboardTextHasElement("VRK7_CB_FILES"));
}

TEST_F(ClipboardText, PrefixIsLimitedTo1024Bytes) {
    CopyTextToClipboard(std::string(2000, 'x'));
    // Asking for more than 1024 bytes gives nothing at all, even though the clipboard holds 2000;
    // the request is not cut down to the limit.
    EXPECT_EQ(GetClipboardTextPrefix(2000), "");
    EXPECT_EQ(GetClipboardTextPrefix(1024).size(), 1024u);
    CopyTextToClipboard("ab");
    EXPECT_EQ(GetClipboardTextPrefix(72), "ab");
    // The text ends at its first NUL byte, the prefix too.
    CopyTextToClipboard(std::string("ab\0<VRK7_CB_FILES>", 18));
    // The 18 bytes are "ab", a NUL and the 15-byte tag. The tag lies within the first 72 bytes but
    // behind the NUL, so it does not count.
    EXPECT_EQ(GetClipboardTextPrefix(72), "ab");
    EXPECT_FALSE(ClipboardTextHasElement("VRK7_CB_FILES"));
}

// Records copied are read back in order under their root; a copy of nothing leaves what the
// clipboard held.
TEST_F(ClipboardText, CopiedRecordsReadBackUnderTheirRoot) {
    // The callback writes the records below the root and returns how many there are. That number
    // decides whether the clipboard is touched: the second callback returns 0 and the old text
    // stays.
    CopyRecordsToClipboard("VRK7_CB_FILES", [](CXMLOutput out) {
        out.AddChild("File", "caf\xE9 & <co>");
        out.Open("File", {{"Kind", "2"}});
        out.AddChild("Name", "b.txt");
        out.Close();
        return 2;
    });
    EXPECT_TRUE(ClipboardTextHasElement("VRK7_CB_FILES"));
    CQNXMLDocument doc(GetClipboardText());
    ASSERT_TRUE(doc.FindElement("VRK7_CB_FILES"));
    ASSERT_TRUE(doc.FindChildElement("File"));
    EXPECT_EQ(doc.GetChildElementText(), "caf\xE9 & <co>");
    // The search goes on from the child found before, so the same call now reaches the second
    // File.
    ASSERT_TRUE(doc.FindChildElement("File"));
    EXPECT_EQ(doc.GetChildAttribute("Kind"), "2");
    // Name is a child of the second File, so the document has to step into that element before it
    // can be found.
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindChildElement("Name"));
    EXPECT_EQ(doc.GetChildElementText(), "b.txt");

    CopyTextToClipboard("kept");
    CopyRecordsToClipboard("VRK7_CB_FILES", [](CXMLOutput) { return 0; });
    EXPECT_EQ(GetClipboardText(), "kept");
}
