/*
 * Checks the combo box, edit field and scrolling text controls on their own, without laying out a
 * screen. Each control is set up, written as XML and as archive bytes, and read into a fresh
 * control whose fields are then compared. Further tests cover the messages the controls add to a
 * screen's language tables, the splitting of combo items, and the reading and wrapping of text for
 * the scrolling control. The tables of rows let one loop run the same steps over the different
 * control types through the base class.
 */
#include "common/QNXMLDocument.h"
#include "model/base/VRKLanguageFile.h"
#include "platform/tests/ArchiveBytes.h"
#include "screens/VRKCtrlComboBox.h"
#include "screens/VRKCtrlEditField.h"
#include "screens/VRKCtrlScrollingText.h"
#include "screens/VRKScreenBase.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Writes one control under a Controls root and reads that text into the other, which should be of
// the same type. The returned text is what the first control wrote, so callers can search it.
// After ReadXML the reader must be back on Controls, otherwise a list of several controls could
// not be read one after the other.
std::string RoundTripXml(CVRKCtrlBase& from, CVRKCtrlBase& to) {
    CQNXMLDocument doc;
    doc.AddElement("Controls");
    from.WriteXML(doc, 0);
    CQNXMLDocument in;
    EXPECT_TRUE(in.SetDocument(doc.GetDoc()) && in.FindElement());
    EXPECT_TRUE(to.ReadXML(in));
    EXPECT_EQ(in.GetTagName(), "Controls") << "the reader leaves the control's element";
    return doc.GetDoc();
}

// The steps are chained because each needs the one before: FindElement must reach the root before
// ReadXML can look for the control in it. A false result can therefore come from the parsing as
// well as from the control.
bool ReadControlXml(CVRKCtrlBase& control, const std::string& xml) {
    CQNXMLDocument in;
    return in.SetDocument("<Controls>" + xml + "</Controls>") && in.FindElement() && control.ReadXML(in);
}

// The list keeps the table; the caller gets a pointer that is valid as long as the table stays in
// that list.
CVRKLanguageFile* AddTable(CVRKScreenBase& screen, const std::string& name) {
    auto* table = screen.GetLanguages().AddTail(new CVRKLanguageFile);
    table->m_language.m_strName = name;
    return table;
}

} // namespace

TEST(InputControls, RecordsRoundTripThroughXmlAndArchive) {
    CVRKCtrlComboBox combo;
    combo.SetID(503);
    combo.SetSorted(1);
    combo.SetShowShortcutFolders(1);
    combo.SetPerUser(0);
    combo.SetVariable("Choice");
    combo.SetLines(7);
    combo.SetComboType(2);
    CVRKCtrlEditField edit;
    edit.SetID(822);
    edit.SetTextAlign(2);
    edit.SetRTLReadingOrder(1);
    edit.SetStyle(1);
    edit.SetMode(2);
    edit.SetMaskReturnMode(3);
    edit.SetReadOnly(1);
    edit.SetStartNewRow(0);
    edit.SetSizeColumns(2);
    edit.SetVariable("Serial");
    // The five numbers set here are the reverse of a new control's values, so a field that is lost
    // on the way shows up as its default.
    CVRKCtrlScrollingText text;
    text.SetID(401);
    text.SetIsHTML(1);
    text.SetStyle(0);
    text.SetReadOnly(1);
    text.SetSpecifyType(0);
    text.SetVertScroll(0);
    text.SetVariable("Readme");

    struct Row {
        CVRKCtrlBase* control;
        // Makes a blank control of the row's type; a fresh one is needed for each format so that
        // no value is left over from the other.
        std::function<CVRKCtrlBase*()> make;
        // Casts the base reference without a check, so it may only be given a control made by the
        // same row.
        std::function<bool(CVRKCtrlBase&)> same;
        // One unbroken piece of the XML, which fixes the order of the elements and the line breaks
        // between them.
        const char* elements;
        std::function<void(CArchiveBytes&)> archive; // after the common record
    };
    const Row rows[] = {
        {&combo, [] { return new CVRKCtrlComboBox; },
         [](CVRKCtrlBase& c) {
             auto& b = static_cast<CVRKCtrlComboBox&>(c);
             return b.GetSorted() == 1 && b.GetShowShortcutFolders() == 1 && b.GetPerUser() == 0 &&
                    b.GetVariable() == "Choice" && b.GetLines() == 7 && b.GetComboType() == 2;
         },
         "<Sorted>1</Sorted>\r\n<ShowShortcutFolders>1</ShowShortcutFolders>\r\n<PerUser>0</PerUser>\r\n"
         "<Variable>Choice</Variable>\r\n<Lines>7</Lines>\r\n<ComboType>2</ComboType>",
         [](CArchiveBytes& a) { a.I32(1).I32(1).I32(1).I32(0).Str("Choice").I32(7).I32(2); }},
        {&edit, [] { return new CVRKCtrlEditField; },
         [](CVRKCtrlBase& c) {
             // The vertical and horizontal scroll flags are not set by this test; they appear in
             // the expected XML and bytes with their defaults 1 and 0.
             auto& e = static_cast<CVRKCtrlEditField&>(c);
             return e.GetTextAlign() == 2 && e.GetRTLReadingOrder() == 1 && e.GetStyle() == 1 && e.GetMode() == 2 &&
                    e.GetMaskReturnMode() == 3 && e.GetReadOnly() == 1 && e.GetStartNewRow() == 0 &&
                    e.GetSizeColumns() == 2 && e.GetVariable() == "Serial";
         },
         "<TextAlign>2</TextAlign>\r\n<VertScroll>1</VertScroll>\r\n<HorizScroll>0</HorizScroll>\r\n"
         "<RTLReadingOrder>1</RTLReadingOrder>\r\n<Style>1</Style>\r\n<Mode>2</Mode>\r\n"
         "<MaskReturnMode>3</MaskReturnMode>\r\n<ReadOnly>1</ReadOnly>\r\n<StartNewRow>0</StartNewRow>\r\n"
         "<SizeColumns>2</SizeColumns>\r\n<Variable>Serial</Variable>",
         [](CArchiveBytes& a) {
             // After a leading 1 the numbers follow the order of the XML elements: alignment 2,
             // scroll flags 1 and 0, reading order 1, style 1, mode 2, mask return mode 3,
             // read-only 1, new row 0, columns 2, then the variable.
             a.I32(1).I32(2).I32(1).I32(0).I32(1).I32(1).I32(2).I32(3).I32(1).I32(0).I32(2).Str("Serial");
         }},
        {&text, [] { return new CVRKCtrlScrollingText; },
         [](CVRKCtrlBase& c) {
             // The archive row below follows the same pattern: a leading 1, then the fields in XML
             // order, with the alignment, horizontal scroll and reading order left at 0.
             auto& t = static_cast<CVRKCtrlScrollingText&>(c);
             return t.GetIsHTML() == 1 && t.GetStyle() == 0 && t.GetReadOnly() == 1 && t.GetSpecifyType() == 0 &&
                    t.GetVertScroll() == 0 && t.GetVariable() == "Readme";
         },
         "<IsHTML>1</IsHTML>\r\n<TextAlign>0</TextAlign>\r\n<VertScroll>0</VertScroll>\r\n"
         "<HorizScroll>0</HorizScroll>\r\n<RTLReadingOrder>0</RTLReadingOrder>\r\n<Style>0</Style>\r\n"
         "<ReadOnly>1</ReadOnly>\r\n<SpecifyType>0</SpecifyType>\r\n<Variable>Readme</Variable>",
         [](CArchiveBytes& a) { a.I32(1).I32(1).I32(0).I32(0).I32(0).I32(0).I32(0).I32(1).I32(0).Str("Readme"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control->GetType());
        std::unique_ptr<CVRKCtrlBase> fromXml(row.make());
        const std::string xml = RoundTripXml(*row.control, *fromXml);
        EXPECT_NE(xml.find(row.elements), std::string::npos) << xml;
        EXPECT_TRUE(row.same(*fromXml));

        const std::vector<uint8_t> bytes = StoreObject(*row.control);
        // A plain base control with the same type and ID gives the common part of the record. This
        // works only while the derived controls leave the other common fields as the base sets
        // them; a different default there would make the bytes differ.
        CVRKCtrlBase base(row.control->GetType());
        base.SetID(row.control->GetID());
        CArchiveBytes expected;
        expected.Append(StoreObject(base));
        row.archive(expected);
        EXPECT_EQ(bytes, expected.Bytes());
        std::unique_ptr<CVRKCtrlBase> fromArchive(row.make());
        EXPECT_EQ(LoadObject(*fromArchive, bytes), 0u);
        EXPECT_TRUE(row.same(*fromArchive));
    }
}

TEST(InputControls, ScrollingTextKeepsDefaultsAndReadsButNeverWritesAFilePath) {
    CVRKCtrlScrollingText bare;
    // Only type and ID are given, so the values below are the ones a control has when its elements
    // are missing.
    ASSERT_TRUE(ReadControlXml(bare, "<Control><Type>3</Type><ID>400</ID></Control>"));
    EXPECT_EQ(bare.GetStyle(), 1);
    EXPECT_EQ(bare.GetVertScroll(), 1);
    EXPECT_EQ(bare.GetSpecifyType(), 1);
    EXPECT_EQ(bare.GetIsHTML(), 0);
    EXPECT_EQ(bare.GetReadOnly(), 0);
    EXPECT_FALSE(bare.HasPendingFilePath());

    CVRKCtrlScrollingText old;
    ASSERT_TRUE(ReadControlXml(old, "<Control><Type>3</Type><ID>400</ID><FilePath>C:\\eula.txt</FilePath></Control>"));
    EXPECT_TRUE(old.HasPendingFilePath());
    EXPECT_EQ(old.GetFilePath(), "C:\\eula.txt");
    CVRKCtrlScrollingText copy;
    // Writing leaves the path out but does not use it up: it is still pending for the call below.
    EXPECT_EQ(RoundTripXml(old, copy).find("FilePath"), std::string::npos);
    // Taking the path hands it over once and clears the pending state.
    EXPECT_EQ(old.TakePendingFilePath(), "C:\\eula.txt");
    EXPECT_FALSE(old.HasPendingFilePath());
}

TEST(InputControls, ComboItemsComeFromLinesAndSortByBytes) {
    CVRKCtrlComboBox combo;
    combo.SetItemsFromText("b\r\nB\r\na");
    EXPECT_EQ(combo.GetItems(), (std::vector<std::string>{"b", "B", "a"}));
    // The flag is set before the text is given again, and the items checked are those of the
    // second call.
    combo.SetSorted(1);
    combo.SetItemsFromText("b\r\nB\r\na");
    // Byte order puts capitals first: B is 0x42, a is 0x61 and b is 0x62. An order that ignores
    // case would put a first.
    EXPECT_EQ(combo.GetItems(), (std::vector<std::string>{"B", "a", "b"}));
    combo.SetSorted(0);
    combo.SetItemsFromText("A;;1\r\n");
    // Double semicolons have no meaning as a separator here and stay in the item.
    EXPECT_EQ(combo.GetItems(), (std::vector<std::string>{"A;;1", ""})) << "a final line break gives an empty item";
    combo.SetItemsFromText("");
    // An empty text gives no item at all, unlike the empty line after a final line break.
    EXPECT_TRUE(combo.GetItems().empty());
    EXPECT_EQ(CVRKCtrlComboBox::DroppedHeight(4, {16, 18, 2}), 90);
}

TEST(InputControls, ControlsAddAndRemoveTheirOwnMessagesInEveryLanguage) {
    CVRKScreenBase screen;
    AddTable(screen, "English");
    AddTable(screen, "German");
    CVRKCtrlComboBox combo;
    // The IDs 503, 822 and 401 all lead to message names with the number 02, which the expected
    // names below spell out.
    combo.SetID(503);
    CVRKCtrlEditField edit;
    edit.SetID(822);
    CVRKCtrlScrollingText text;
    text.SetID(401);
    struct Row {
        CVRKCtrlBase* control;
        std::vector<std::pair<std::string, std::string>> messages;
    };
    // The second value is the text a new message starts with. Two are not empty: the mask's place
    // holder is a single space and the scrolling text has a sample sentence.
    const Row rows[] = {
        {&combo, {{"IDS_CTRL_COMBOBOX_02_DEFAULT", ""}, {"IDS_CTRL_COMBOBOX_02_ITEMS", ""}}},
        {&edit, {{"IDS_CTRL_EDIT_02", ""}, {"IDS_CTRL_EDIT_MASK_02", ""}, {"IDS_CTRL_EDIT_MASK_PLACE_HOLDER_02", " "}}},
        {&text,
         {{"IDS_CTRL_SCROLLTEXT_BODY_02", "Insert your text here..."}, {"IDS_CTRL_SCROLLTEXT_FILE_02", ""}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control->GetType());
        // The controls are never added to the screen; they reach its language tables through the
        // pointer passed here.
        row.control->InitMessages(&screen);
        for (const auto& table : screen.GetLanguages())
            for (const auto& [id, text] : row.messages) {
                // In this loop text is the expected message text and hides the control of the same
                // name.
                const CVRKMessageID* message = table->FindMessage(id);
                ASSERT_TRUE(message) << id << " in " << table->m_language.m_strName;
                EXPECT_EQ(message->m_strText, text) << id;
            }
        // Removal must clear the tables of both languages, not just the first one.
        row.control->RemoveMessages(&screen);
        for (const auto& table : screen.GetLanguages())
            for (const auto& message : row.messages)
                EXPECT_FALSE(table->FindMessage(message.first)) << message.first;
    }
}

TEST(InputControls, TextFilesAreReadUpToTenMebibytesAndZeroBytesAloneAreLeftOut) {
    CTempFolder folder;
    const uint64_t limit = CVRKCtrlScrollingText::kMaxFileSize;
    // A zero byte just before a piece boundary and one inside the next piece.
    std::string withZeros = std::string(8190, 'a') + '\0' + "bc" + '\0' + "de";
    struct Row {
        std::string name;
        std::string contents;
        int result;
        std::string text;
    };
    // A file of exactly the limit is read with result 0, and one byte more gives 3.
    const Row rows[] = {
        {"limit.txt", std::string(limit, 'x'), 0, std::string(limit, 'x')},
        {"over.txt", std::string(limit + 1, 'x'), 3, ""},
        {"zeros.txt", withZeros, 0, std::string(8190, 'a') + "bcde"},
        {"empty.txt", "", 0, ""},
    };
    for (const Row& row : rows) {
        // The filler shows that a successful read replaces the old text, even when the file is
        // empty. After another result the text is not looked at.
        std::string text = "unchanged";
        EXPECT_EQ(CVRKCtrlScrollingText::ReadTextFile(folder.Write(row.name, row.contents), text), row.result)
            << row.name;
        if (row.result == 0) {
            // Comparing inside EXPECT_TRUE keeps a failure from printing mebibytes of text; the
            // size is reported instead.
            EXPECT_TRUE(text == row.text) << row.name << ": " << text.size() << " bytes";
        }
    }
    std::string text;
    // A missing file gives 1 and a folder in place of a file gives 2, so callers can tell these
    // apart from the size limit's 3.
    EXPECT_EQ(CVRKCtrlScrollingText::ReadTextFile(folder / "missing.txt", text), 1);
    EXPECT_EQ(CVRKCtrlScrollingText::ReadTextFile(folder.MakeFolder("sub"), text), 2);
    std::string backslashed = folder.Write("dir/b.txt", "via backslash");
    // Every separator is turned round, including those of the temporary folder's path, so the
    // whole path must be understood with backslashes.
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    EXPECT_EQ(CVRKCtrlScrollingText::ReadTextFile(backslashed, text), 0);
    EXPECT_EQ(text, "via backslash");
}

TEST(InputControls, HtmlFormWrapsOnlyTextsWithoutAnHtmlTag) {
    // The tag is recognised in any case and at any place in the text, and such a text is returned
    // as it is. A shorter tag such as <htm> does not count, so that text is wrapped between html
    // lines.
    const std::pair<std::string, std::string> rows[] = {
        {"<HtMl><body>x</body></HtMl>", "<HtMl><body>x</body></HtMl>"},
        {"see <html>", "see <html>"},
        {"Plain words", "<html>\r\nPlain words\r\n</html>"},
        {"<htm>", "<html>\r\n<htm>\r\n</html>"},
    };
    for (const auto& [text, html] : rows)
        EXPECT_EQ(CVRKCtrlScrollingText::MakeHtml(text), html);
}
