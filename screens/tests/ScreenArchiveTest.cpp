/*
 * Checks the byte record a screen writes to an archive and what a screen becomes when it reads
 * one. Fill gives a screen known content, StoreObject turns it into bytes, and ExpectedBytes
 * builds the same record by hand, field by field, so Fill and ExpectedBytes must change together.
 * The later tests load such bytes into a screen that already has content, cut them short, or give
 * a count that the data cannot meet.
 */
#include "screens/VRKScreenBase.h"
#include "platform/tests/ArchiveBytes.h"
#include "screens/tests/TestScreenParts.h"

#include <gtest/gtest.h>

namespace {

// A screen with one of everything: a control, an event and a message table.
void Fill(CVRKScreenBase& screen) {
    screen.CreateDefaults();
    screen.SetName("Ready");
    screen.SetTemplateName("Tpl");
    screen.SetBannerStyle(0);
    screen.SetOverrideProjTheme(1);
    screen.SetLastEventsPageState(7);
    screen.SetLastPropertyPage(3);
    CVRKCtrlBase* control = screen.AddControl(new CTestCtrl(CTRL_TYPE_BUTTON));
    control->SetID(121);
    control->SetTabOrder(2);
    screen.GetEvents().AddTail(new CQNEvent("On Next", "Screen.Next();", "a"));
    auto* table = screen.GetLanguages().AddTail(new CVRKLanguageFile);
    table->m_language.m_strName = "English";
    table->m_language.m_nPrimary = 9;
    table->m_language.m_nDefault = 1;
    table->m_language.m_secondary = {1};
    table->m_messages.AddTail(new CVRKMessageID("IDS_HEADER_TEXT", "Hi"));
}

// The two page states are parameters because the record holds zeros for them while a project is
// building; the other fields are literals that repeat Fill.
std::vector<uint8_t> ExpectedBytes(const CVRKScreenBase& screen, uint32_t eventsPage, uint32_t propPage) {
    // The style is stored on its own through StoreObject and appended, so this comparison fixes
    // where the style stands in the record, not its inner layout.
    CStyleData style = screen.GetStyle();
    CArchiveBytes b;
    b.I32(1).I32(-1).Str("Ready").I32(0).Str("Tpl").I32(1).I32(int32_t(eventsPage)).I32(int32_t(propPage));
    // Controls: one button record.
    b.Count(1).NewClass("CTestCtrl").I32(1).I32(1).I32(121).I32(1).I32(1).I32(2);
    // Events: version, arguments, name, script.
    b.Count(1).NewClass("CQNEvent").I32(1).Str("a").Str("On Next").Str("Screen.Next();");
    // Message tables: version, the language, the messages.
    b.Count(1).NewClass("CVRKLanguageFile").I32(1);
    // The secondary ids are a count followed by one byte each: {1} becomes Count(1) and Byte(1).
    b.I32(1).Str("English").Str("").I32(0).I32(0).I32(1).I32(9).Count(1).Byte(1);
    b.Count(1).NewClass("CVRKMessageID").I32(1).Str("IDS_HEADER_TEXT").Str("Hi");
    b.Append(StoreObject(style));
    return b.Bytes();
}

} // namespace

TEST(ScreenArchive, RecordFollowsTheFieldOrderAndReadsBackEqual) {
    CVRKScreenBase screen;
    Fill(screen);
    const std::vector<uint8_t> bytes = StoreObject(screen);
    EXPECT_EQ(bytes, ExpectedBytes(screen, 7, 3));

    CVRKScreenBase back;
    LoadObject(back, bytes);
    EXPECT_EQ(back.GetName(), "Ready");
    EXPECT_EQ(back.GetLastPropertyPage(), 3u);
    ASSERT_EQ(back.GetControls().GetCount(), 1u);
    // The back pointer must name the screen that was loaded, not the one that was saved.
    EXPECT_EQ(back.GetControls()[0]->GetScreen(), &back);
    // Storing the loaded screen again compares the whole record at once, including fields without
    // a check of their own above.
    EXPECT_EQ(StoreObject(back), bytes);
}

TEST(ScreenArchive, PageStatesAreZeroWhileBuilding) {
    // The screen is never handed the project; a CTestProject is the current one for as long as it
    // lives.
    CTestProject project;
    project.m_building = true;
    CVRKScreenBase screen;
    Fill(screen);
    EXPECT_EQ(StoreObject(screen), ExpectedBytes(screen, 0, 0));
    EXPECT_EQ(screen.GetLastEventsPageState(), 7u) << "the screen itself keeps them";
}

TEST(ScreenArchive, LoadingReplacesListsAndRebuildsDefaultEvents) {
    class CNextScreen : public CVRKScreenBase {
    public:
        void CreateDefaultEvents() override { AddEventIfMissing("On Next", "", "Screen.Next();"); }
    };
    CVRKScreenBase saved;
    Fill(saved);
    // With no events in the bytes, the "On Next" found after loading can only come from
    // CreateDefaultEvents.
    saved.GetEvents().RemoveAll();
    const std::vector<uint8_t> bytes = StoreObject(saved);

    CNextScreen screen;
    // The edit control and "On Exit" are there to be replaced: if loading appended instead, both
    // counts below would be 2.
    screen.AddControl(new CTestCtrl(CTRL_TYPE_EDIT));
    screen.GetEvents().AddTail(new CQNEvent("On Exit", "", ""));
    LoadObject(screen, bytes);
    ASSERT_EQ(screen.GetControls().GetCount(), 1u);
    EXPECT_EQ(screen.GetControls()[0]->GetType(), CTRL_TYPE_BUTTON);
    ASSERT_EQ(screen.GetEvents().GetCount(), 1u);
    EXPECT_EQ(screen.GetEvents()[0]->m_strName, "On Next");
}

TEST(ScreenArchive, TruncatedRecordRaisesEndOfFile) {
    CVRKScreenBase screen;
    Fill(screen);
    const std::vector<uint8_t> bytes = StoreObject(screen);
    // The cuts are an empty archive, a cut inside the name (10 bytes is two 32-bit numbers and two
    // bytes more), the middle, and one byte short of complete.
    for (size_t cut : {size_t(0), size_t(10), bytes.size() / 2, bytes.size() - 1}) {
        CVRKScreenBase back;
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
        EXPECT_THROW(LoadObject(back, part), CArchiveException) << "cut at " << cut;
    }
}

// In an archive count, 0xFFFF in the 16-bit place says that a 32-bit count follows, here
// 0x7FFFFFFF. No id bytes come after it, so loading has to end in an archive exception.
TEST(ScreenArchive, SubLanguageCountBeyondTheDataIsRefused) {
    // A language whose id count claims far more bytes than the archive holds.
    const std::vector<uint8_t> bytes =
        CArchiveBytes().I32(1).Str("X").Str("").I32(0).I32(0).I32(0).I32(9).U16(0xFFFF).I32(0x7FFFFFFF).Bytes();
    CVRKLanguageMap language;
    EXPECT_THROW(LoadObject(language, bytes), CArchiveException);
}
