/*
 * Checks how combo, edit and radio records turn into XML and archive bytes and back again. Small
 * helpers put one record below a root element, list its children, or read it back, so that a test
 * can compare the text with a literal field list. The XML tests cover defaults, reordered or
 * missing children and a full round trip. The archive test builds the expected bytes by hand,
 * compares them with a stored record, then loads them into a new record under two version numbers.
 */
#include "screenedit/ComboElement.h"
#include "screenedit/EditElement.h"
#include "screenedit/RadioElement.h"

#include "common/QNXMLDocument.h"
#include "platform/tests/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The children of the document's first element below the root, name and text, in order.
std::vector<std::pair<std::string, std::string>> Children(const std::string& xml) {
    CQNXMLDocument doc;
    // Two steps reach the record: the first finds the root, the second its first child. A failed
    // EXPECT_TRUE records the failure but does not leave the function, so the list is then built
    // from wherever the document stands.
    EXPECT_TRUE(doc.SetDocument(xml) && doc.FindElement() && doc.FindChildElement());
    // Entering the record's element makes its fields the children that the loop walks; without
    // this step the loop would look for the record's siblings.
    doc.EnterElement();
    std::vector<std::pair<std::string, std::string>> children;
    while (doc.FindChildElement())
        children.emplace_back(doc.GetChildElementName(), doc.GetChildElementText());
    return children;
}

// The root has to be added before the record writes itself, because Children and ReadOne both look
// for the record one level below the root.
template <class R> std::string WriteOne(const R& record) {
    CQNXMLDocument doc;
    doc.AddElement("Clipboard");
    EXPECT_EQ(record.WriteXML(doc), 1);
    return doc.GetDoc();
}

// Reads the record from the first element under the root of the text.
template <class R> int ReadOne(R& record, const std::string& xml) {
    // The document is left standing at the record's element without entering it, so ReadXML can
    // check the element's name itself and answer 0 for a foreign one.
    CQNXMLDocument doc;
    EXPECT_TRUE(doc.SetDocument(xml) && doc.FindElement() && doc.FindChildElement());
    return record.ReadXML(doc);
}

using Fields = std::vector<std::pair<std::string, std::string>>;

TEST(ElementRecordsTest, ADefaultRecordWritesNoNumberAndClearFlags) {
    // Variable occurs twice in the combo form, after Caption and after Items. That is why Fields
    // is an ordered list of pairs: a map would lose the second one and the order.
    EXPECT_EQ(Children(WriteOne(CComboElement())),
              (Fields{{"ID", "-99"}, {"Enabled", "0"}, {"Visible", "0"}, {"Sorted", "0"}, {"Caption", ""},
                      {"Variable", ""}, {"DefaultText", ""}, {"Items", ""}, {"Variable", ""}, {"Lines", "0"},
                      {"ComboType", "0"}}));
    EXPECT_EQ(Children(WriteOne(CEditElement())),
              (Fields{{"ID", "-99"}, {"Enabled", "0"}, {"ShowButton", "0"}, {"ButtonText", ""}, {"Visible", "0"},
                      {"DefaultText", ""}, {"LabelText", ""}, {"Mask", ""}, {"Placeholder", ""}, {"Variable", ""},
                      {"InputStyle", "0"}, {"Alignment", "0"}, {"StartNewRow", "0"}, {"Columns", "0"}}));
    EXPECT_EQ(Children(WriteOne(CRadioElement())),
              (Fields{{"ID", "-99"}, {"Enabled", "0"}, {"Visible", "0"}, {"Caption", ""}}));
}

TEST(ElementRecordsTest, ReadingTakesFirstChildrenInAnyOrderAndKeepsMissingFields) {
    CComboElement combo;
    // A value other than the default 0, so that a read that resets missing fields would show up in
    // the check of m_nLines below.
    combo.m_nLines = 3;
    // Children out of order, Variable twice (the first counts), no Lines, a byte beyond 255.
    EXPECT_EQ(ReadOne(combo, "<C><ComboBox><Variable>First</Variable><ID>4</ID><Sorted>257</Sorted>"
                             "<Variable>Second</Variable><Items>IDS_ITEMS</Items></ComboBox></C>"),
              1);
    // The first Variable stands before ID and the second after Sorted, so neither the position nor
    // a later duplicate decides the value.
    EXPECT_EQ(combo.m_strVariable, "First");
    EXPECT_EQ(combo.m_nID, 4);
    // 257 comes back as 1, which is 257 - 256, the part that fits in one byte.
    EXPECT_EQ(combo.m_bSorted, 1);
    EXPECT_EQ(combo.m_strItems, "IDS_ITEMS");
    EXPECT_EQ(combo.m_nLines, 3);

    CEditElement edit;
    EXPECT_EQ(ReadOne(edit, "<C><EditField><StartNewRow>1</StartNewRow><Columns>2</Columns>"
                            "<Mask>IDS_M</Mask></EditField></C>"),
              1);
    EXPECT_EQ(edit.m_nStartNewRow, 1);
    EXPECT_EQ(edit.m_nColumns, 2);
    EXPECT_EQ(edit.m_strMask, "IDS_M");
    // The text has no ID child, so the record keeps the -99 it was constructed with.
    EXPECT_EQ(edit.m_nID, -99);

    // Another element is not read.
    CRadioElement radio;
    EXPECT_EQ(ReadOne(radio, "<C><ComboBox><ID>2</ID></ComboBox></C>"), 0);
    EXPECT_EQ(radio.m_nID, -99);
    // This record was filled by the first read. A refused element must leave it as it was, so ID
    // stays 4 and does not become the radio button's 2.
    EXPECT_EQ(ReadOne(combo, "<C><RadioButton><ID>2</ID></RadioButton></C>"), 0);
    EXPECT_EQ(combo.m_nID, 4);
    EXPECT_EQ(ReadOne(radio, "<C><RadioButton><ID>2</ID><Caption>IDS_R</Caption></RadioButton></C>"), 1);
    EXPECT_EQ(radio.m_nID, 2);
    EXPECT_EQ(radio.m_strCaption, "IDS_R");
}

// Every field set to a value of its own: the XML form names each field with its own value, and
// reading that form into a fresh record gives back the same record (compared by archive form).
TEST(ElementRecordsTest, EveryFieldTravelsUnderItsOwnNameThroughTheXMLForm) {
    // Visible stays 0 between Enabled 1 and Sorted 1, the order in which the form lists them, so a
    // flag written under its neighbour's name shows.
    CComboElement combo;
    combo.m_nID = 4;
    combo.m_bEnabled = 1;
    combo.m_bSorted = 1;
    combo.m_strCaption = "IDS_CAPTION";
    combo.m_strVariable = "Choice";
    combo.m_strDefaultText = "IDS_DEFAULT";
    combo.m_strItems = "IDS_ITEMS";
    combo.m_nLines = 7;
    // A negative value shows that the sign survives the way through text, as "-2".
    combo.m_nComboType = -2;
    CEditElement edit;
    edit.m_nID = 12;
    edit.m_bShowButton = 1;
    edit.m_strButtonText = "IDS_BUTTON";
    edit.m_bVisible = 1;
    edit.m_strDefaultText = "IDS_DEFAULT";
    edit.m_strLabelText = "IDS_LABEL";
    edit.m_strMask = "IDS_MASK";
    edit.m_strPlaceholder = "IDS_PLACEHOLDER";
    edit.m_strVariable = "Serial";
    edit.m_nInputStyle = 2;
    edit.m_nAlignment = 1;
    edit.m_nStartNewRow = 1;
    edit.m_nColumns = 3;
    CRadioElement radio;
    // 0 is a real ID here, distinct from the default -99, so it must be written and read back like
    // other numbers.
    radio.m_nID = 0;
    radio.m_bEnabled = 1;
    radio.m_strCaption = "IDS_RADIO";

    // One row per record type. The XML and archive bytes are made while the table is built, and
    // the loop then needs to know nothing of the record's class.
    const struct {
        const char* name;
        std::string xml;
        Fields children;
        // Reads the XML into a new record of the row's own class and returns its archive bytes,
        // which gives the three classes one comparable result.
        std::function<std::vector<uint8_t>(const std::string&)> readBack;
        std::vector<uint8_t> stored;
    } cases[] = {
        {"combo", WriteOne(combo),
         {{"ID", "4"}, {"Enabled", "1"}, {"Visible", "0"}, {"Sorted", "1"}, {"Caption", "IDS_CAPTION"},
          {"Variable", "Choice"}, {"DefaultText", "IDS_DEFAULT"}, {"Items", "IDS_ITEMS"}, {"Variable", "Choice"},
          {"Lines", "7"}, {"ComboType", "-2"}},
         [](const std::string& xml) {
             CComboElement r;
             EXPECT_EQ(ReadOne(r, xml), 1);
             return StoreObject(r);
         },
         StoreObject(combo)},
        {"edit", WriteOne(edit),
         {{"ID", "12"}, {"Enabled", "0"}, {"ShowButton", "1"}, {"ButtonText", "IDS_BUTTON"}, {"Visible", "1"},
          {"DefaultText", "IDS_DEFAULT"}, {"LabelText", "IDS_LABEL"}, {"Mask", "IDS_MASK"},
          {"Placeholder", "IDS_PLACEHOLDER"}, {"Variable", "Serial"}, {"InputStyle", "2"}, {"Alignment", "1"},
          {"StartNewRow", "1"}, {"Columns", "3"}},
         [](const std::string& xml) {
             CEditElement r;
             EXPECT_EQ(ReadOne(r, xml), 1);
             return StoreObject(r);
         },
         StoreObject(edit)},
        {"radio", WriteOne(radio),
         {{"ID", "0"}, {"Enabled", "1"}, {"Visible", "0"}, {"Caption", "IDS_RADIO"}},
         [](const std::string& xml) {
             CRadioElement r;
             EXPECT_EQ(ReadOne(r, xml), 1);
             return StoreObject(r);
         },
         StoreObject(radio)},
    };
    for (const auto& c : cases) {
        // This check against literal names is needed beside the round trip: if writing and reading
        // both swapped two names, the round trip alone would still succeed.
        EXPECT_EQ(Children(c.xml), c.children) << c.name;
        EXPECT_EQ(c.readBack(c.xml), c.stored) << c.name;
    }
}

// A record with every field set, its archive form written field by field, and a check that a
// record read back has the fields.
struct SArchiveCase {
    const char* name;
    // Returns the record as its base class, owned by the caller, so that the loop can store
    // different classes in the same way.
    std::function<std::unique_ptr<CObject>()> make;
    // Takes the version because it is the leading number of the archive form; the field bytes
    // behind it are the same for different versions.
    std::function<std::vector<uint8_t>(int32_t version)> bytes;
    // The checks cast to the row's class without testing the type, so they may only be given an
    // object of the class that make creates.
    std::function<bool(const CObject&)> same;
};

TEST(ElementRecordsTest, ArchiveFormsFollowTheFieldOrderAndIgnoreTheVersion) {
    const SArchiveCase cases[] = {
        {"combo",
         [] {
             auto r = std::make_unique<CComboElement>();
             r->m_nID = 3;
             r->m_bEnabled = 1;
             r->m_bSorted = 1;
             r->m_strCaption = "IDS_CTRL_STATICTEXT_LABEL_04";
             r->m_strVariable = "Choice";
             r->m_strDefaultText = "IDS_CTRL_COMBOBOX_04_DEFAULT";
             r->m_strItems = "IDS_CTRL_COMBOBOX_04_ITEMS";
             r->m_nLines = 7;
             r->m_nComboType = 1;
             return std::unique_ptr<CObject>(std::move(r));
         },
         [](int32_t version) {
             // The version and ID come first, then Enabled, Visible and Sorted as one byte each.
             // Variable is stored once here, although the XML form carries it twice.
             return CArchiveBytes()
                 .I32(version).I32(3).Byte(1).Byte(0).Byte(1)
                 .Str("IDS_CTRL_STATICTEXT_LABEL_04").Str("Choice")
                 .Str("IDS_CTRL_COMBOBOX_04_DEFAULT").Str("IDS_CTRL_COMBOBOX_04_ITEMS")
                 .I32(7).I32(1)
                 .Bytes();
         },
         [](const CObject& o) {
             const auto& r = static_cast<const CComboElement&>(o);
             return r.m_nID == 3 && r.m_bEnabled == 1 && r.m_bVisible == 0 && r.m_bSorted == 1 &&
                    r.m_strVariable == "Choice" && r.m_strItems == "IDS_CTRL_COMBOBOX_04_ITEMS" && r.m_nLines == 7 &&
                    r.m_nComboType == 1;
         }},
        {"edit",
         [] {
             auto r = std::make_unique<CEditElement>();
             r->m_nID = 31;
             r->m_bShowButton = 1;
             r->m_strButtonText = "IDS_CTRL_BUTTON_32";
             r->m_bVisible = 1;
             r->m_strDefaultText = "IDS_CTRL_EDIT_32";
             r->m_strLabelText = "IDS_CTRL_STATICTEXT_LABEL_32";
             r->m_strMask = "IDS_CTRL_EDIT_MASK_32";
             r->m_strPlaceholder = "IDS_CTRL_EDIT_MASK_PLACE_HOLDER_32";
             r->m_strVariable = "Serial";
             r->m_nInputStyle = 2;
             r->m_nAlignment = 1;
             r->m_nStartNewRow = 1;
             r->m_nColumns = 4;
             return std::unique_ptr<CObject>(std::move(r));
         },
         [](int32_t version) {
             // The button's text sits between the ShowButton and Visible bytes, so the flags are
             // not in one run as in the combo. StartNewRow takes a single byte between the
             // four-byte Alignment and Columns; a wider one would shift Columns.
             return CArchiveBytes()
                 .I32(version).I32(31).Byte(0).Byte(1).Str("IDS_CTRL_BUTTON_32").Byte(1)
                 .Str("IDS_CTRL_EDIT_32").Str("IDS_CTRL_STATICTEXT_LABEL_32").Str("IDS_CTRL_EDIT_MASK_32")
                 .Str("IDS_CTRL_EDIT_MASK_PLACE_HOLDER_32").Str("Serial")
                 .I32(2).I32(1).Byte(1).I32(4)
                 .Bytes();
         },
         [](const CObject& o) {
             const auto& r = static_cast<const CEditElement&>(o);
             return r.m_nID == 31 && r.m_bEnabled == 0 && r.m_bShowButton == 1 && r.m_bVisible == 1 &&
                    r.m_strPlaceholder == "IDS_CTRL_EDIT_MASK_PLACE_HOLDER_32" && r.m_strVariable == "Serial" &&
                    r.m_nInputStyle == 2 && r.m_nAlignment == 1 && r.m_nStartNewRow == 1 && r.m_nColumns == 4;
         }},
        {"radio",
         [] {
             auto r = std::make_unique<CRadioElement>();
             r->m_nID = 0;
             r->m_bVisible = 1;
             r->m_strCaption = "IDS_CTRL_RADIO_BUTTON_01";
             return std::unique_ptr<CObject>(std::move(r));
         },
         [](int32_t version) {
             return CArchiveBytes().I32(version).I32(0).Byte(0).Byte(1).Str("IDS_CTRL_RADIO_BUTTON_01").Bytes();
         },
         [](const CObject& o) {
             const auto& r = static_cast<const CRadioElement&>(o);
             return r.m_nID == 0 && r.m_bEnabled == 0 && r.m_bVisible == 1 && r.m_strCaption == "IDS_CTRL_RADIO_BUTTON_01";
         }},
    };
    for (const SArchiveCase& c : cases) {
        const std::unique_ptr<CObject> record = c.make();
        // Storing writes version 1, whatever the loop below loads.
        EXPECT_EQ(StoreObject(*record), c.bytes(1)) << c.name;
        // Both versions carry identical fields, so a reader that took a different layout for
        // version 2 would fail the field check.
        for (int32_t version : {1, 2}) {
            // The record's runtime class supplies the creator, so the new object has the class
            // that the row's check casts to. The unique_ptr takes over the raw pointer it returns.
            const std::unique_ptr<CObject> loaded(record->GetRuntimeClass()->m_pfnCreateObject());
            EXPECT_EQ(LoadObject(*loaded, c.bytes(version)), 0u) << c.name;
            EXPECT_TRUE(c.same(*loaded)) << c.name << " version " << version;
        }
    }
}

} // namespace
