/*
 * Checks what screens with a footer share: the placing of the navigation buttons, the default
 * events and their storage, and the handling of clicks. It ends with the static text screen built
 * on these parts. The screens under test record script runs instead of performing them, and a test
 * canvas counts the requests to close. Layout comes first in the tests of rectangles and clicks,
 * as it sets the rectangles and ties the screen to the canvas. Expected button widths are worked
 * out with the same font and border metrics the platform layer reports.
 */
#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "platform/tests/ArchiveBytes.h"
#include "screens/ScreenCtrlMsg.h"
#include "screens/VRKCtrlButton.h"
#include "screens/VRKCtrlStaticText.h"
#include "screens/VRKProgressScreenBase.h"
#include "screens/VRKScreenStaticText.h"
#include "screens/tests/RecordingPainter.h"
#include "screens/tests/TestScreenParts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Writes down the scripts a preview would run.
template <class Base>
class CRecordingScreen : public Base {
public:
    // Only the title is kept, since it names both the screen and the event, as in "Intro > On
    // Next". The other arguments are dropped.
    void RunPreviewScript(const std::string& title, const std::string&, const std::string&) override {
        m_runs.push_back(title);
    }
    // Titles in the order of the runs, so a test can see sequence and number as well.
    std::vector<std::string> m_runs;
};

class CStaticTextScreen : public CRecordingScreen<CVRKScreenStaticText> {};

// A progress screen as the progress screen types make it.
class CProgressScreen : public CRecordingScreen<CVRKProgressScreenBase> {
public:
    explicit CProgressScreen(int ctrlMessages = 0) {
        // Must be set before CreateDefaults, which decides by it whether the screen gets an On
        // Ctrl Message event.
        m_nHasCtrlMessages = ctrlMessages;
        CreateDefaults();
        m_nType = SCREEN_TYPE_PROGRESSBARS;
        SetName("Progress");
    }
};

// One English message table, selected, with the type's default texts and the given changes.
void AddEnglish(CVRKScreenBase& screen, const std::vector<std::pair<std::string, std::string>>& texts = {}) {
    auto* table = screen.GetLanguages().AddTail(new CVRKLanguageFile);
    table->m_language.m_strName = "English";
    table->m_language.m_nPrimary = 9;
    // The defaults go in first so that the given texts replace them; the other way round, the
    // changes could be lost.
    screen.PutDefaultMessages(table->m_messages);
    for (const auto& [id, text] : texts)
        CVRKScreenBase::SetMessageInList(table->m_messages, id, text);
    // Selecting the table is what makes a layout or a paint take its texts from it.
    screen.GetLanguageManager().SetSelectedLanguage(table);
}

CRect RectOf(CVRKScreenBase& screen, int id) {
    const CVRKCtrlBase* control = screen.FindControl(id);
    // A missing control gives a rectangle of -1 values, so the comparison fails with a readable
    // message where a null pointer would crash the test.
    return control ? control->GetRect() : CRect{-1, -1, -1, -1};
}

std::vector<std::string> EventNames(CVRKScreenBase& screen) {
    std::vector<std::string> names;
    for (const auto& event : screen.GetEvents())
        names.push_back(event->m_strName);
    return names;
}

// A text of N characters of the GUI font and the width a footer button needs for it.
std::string TextOfWidth(int need) {
    const CFontSpec font = GetSystemMetrics().GetDefaultGuiFont();
    std::string text;
    // One character is added at a time until the need reaches the wanted width. The result can
    // overshoot by part of a character, so a test that wants the exact width must ask NeedOf.
    while (GetTextMetrics().GetTextWidth(font, text) + 2 * GetSystemMetrics().GetBorderHeight() + 20 < need)
        text += 'x';
    return text;
}

int NeedOf(const std::string& text) {
    // Text width plus two borders plus 20: the same sum as in TextOfWidth, and the two have to
    // stay in step.
    return GetTextMetrics().GetTextWidth(GetSystemMetrics().GetDefaultGuiFont(), text) +
           2 * GetSystemMetrics().GetBorderHeight() + 20;
}

struct Laid {
    CTestCanvas canvas;
    // The expected coordinates below follow from this client size: the right edge of the buttons
    // at 482 is 15 short of 497, and their bottom at 349 is 13 short of 362.
    Laid() { canvas.m_client = {0, 0, 497, 362}; }
};

} // namespace

TEST(NavigationFooter, ButtonsShareOneWidthAnchoredRightWithHelpLeft) {
    struct Row {
        const char* why;
        std::string nextText;
        int width;
    };
    const std::string wide = TextOfWidth(150);
    const std::string medium = TextOfWidth(100);
    // The widest need among the buttons sets the width for all of them, held between 90 and the
    // cap. The cap is a whole-number division: 437 / 4 gives 109.
    const Row rows[] = {
        {"short texts", "Next >", 90},
        {"one text of 150 px caps every button at (497 - 60) / 4", wide, 109},
        {"a need between 90 and the cap is the width", medium, NeedOf(medium)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CStaticTextScreen screen;
        AddEnglish(screen, {{"IDS_CTRL_BUTTON_NEXT", row.nextText}});
        Laid laid;
        screen.Layout(&laid.canvas, 0, {}, {0, 0});
        // Buttons are counted from the right edge x with gaps of 10. For a width of 109, Cancel
        // takes 373 to 482, Next 254 to 363 and Back 135 to 244, while Help runs from 15 to 124 on
        // the left.
        const int w = row.width, x = 482;
        EXPECT_EQ(RectOf(screen, NAV_BUTTON_CANCEL), CRect(x - w, 324, x, 349));
        EXPECT_EQ(RectOf(screen, NAV_BUTTON_NEXT), CRect(x - 2 * w - 10, 324, x - w - 10, 349));
        EXPECT_EQ(RectOf(screen, NAV_BUTTON_BACK), CRect(x - 3 * w - 20, 324, x - 2 * w - 20, 349));
        EXPECT_EQ(RectOf(screen, NAV_BUTTON_HELP), CRect(15, 324, 15 + w, 349));
        // The text itself stays whole even when the button is too narrow for it.
        EXPECT_EQ(static_cast<CVRKCtrlButton*>(screen.FindControl(NAV_BUTTON_NEXT))->GetText(), row.nextText);
    }
}

TEST(NavigationFooter, ExactRectanglesOfTheDefaultScreenAndMissingButtons) {
    CStaticTextScreen screen;
    AddEnglish(screen);
    Laid laid;
    screen.Layout(&laid.canvas, 0, {}, {0, 0});
    // The same places as in the test above, here as plain numbers for the smallest width of 90, so
    // that a slip in the formula there cannot hide a wrong layout.
    EXPECT_EQ(RectOf(screen, NAV_BUTTON_CANCEL), CRect(392, 324, 482, 349));
    EXPECT_EQ(RectOf(screen, NAV_BUTTON_NEXT), CRect(292, 324, 382, 349));
    EXPECT_EQ(RectOf(screen, NAV_BUTTON_BACK), CRect(192, 324, 282, 349));
    EXPECT_EQ(RectOf(screen, NAV_BUTTON_HELP), CRect(15, 324, 105, 349));
    // Without a canvas there is nothing to measure against, and the result is 0.
    EXPECT_EQ(screen.MeasureNavigationButtons(nullptr), 0);

    // A missing button is skipped; a long Back text still widens the others.
    const std::string wide = TextOfWidth(150);
    CStaticTextScreen without;
    AddEnglish(without, {{"IDS_CTRL_BUTTON_BACK", wide}});
    // After the removal the next control slides into position i and is passed over. That does not
    // matter here, because only one control has this ID.
    for (size_t i = 0; i < without.GetControls().GetCount(); ++i)
        if (without.GetControls()[i]->GetID() == NAV_BUTTON_NEXT)
            without.GetControls().RemoveAt(i);
    without.Layout(&laid.canvas, 0, {}, {0, 0});
    // Back keeps its own place at 135 to 244; the gap left by Next is not closed up.
    EXPECT_EQ(RectOf(without, NAV_BUTTON_CANCEL), CRect(482 - 109, 324, 482, 349));
    EXPECT_EQ(RectOf(without, NAV_BUTTON_BACK), CRect(482 - 3 * 109 - 20, 324, 482 - 2 * 109 - 20, 349));
}

TEST(NavigationFooter, ProgressCancelIsMeasuredByItsOwnText) {
    struct Row {
        std::string text;
        int width;
    };
    const std::string medium = TextOfWidth(100);
    // The limits of 90 and 109 hold for this screen too, although its Cancel button is measured
    // alone.
    const Row rows[] = {{"Cancel", 90}, {medium, NeedOf(medium)}, {TextOfWidth(150), 109}};
    for (const Row& row : rows) {
        CProgressScreen screen;
        AddEnglish(screen, {{"IDS_CTRL_BUTTON_CANCEL", row.text}});
        Laid laid;
        screen.Layout(&laid.canvas, 0, {}, {0, 0});
        EXPECT_EQ(RectOf(screen, NAV_BUTTON_CANCEL), CRect(482 - row.width, 324, 482, 349)) << row.text;
    }
}

TEST(NavigationEvents, DefaultEventsFollowTheBaseAndTheMode) {
    CStaticTextScreen screen;
    // The order is part of the expectation, as EventNames returns the events in list order.
    EXPECT_EQ(EventNames(screen), (std::vector<std::string>{"On Preload", "On Back", "On Next", "On Cancel", "On Help",
                                                            "On Ctrl Message"}));
    EXPECT_EQ(screen.FindEvent("On Next")->m_strScript, "Screen.Next();");
    EXPECT_EQ(screen.FindEvent("On Cancel")->m_strScript, "if g_ConfirmSetupAbort() then\r\n\tApplication.Exit();\r\nend");
    EXPECT_EQ(screen.FindEvent("On Ctrl Message")->m_strArgs, "number e_CtrlID, number e_MsgID, table e_Details");

    CProgressScreen progress;
    EXPECT_EQ(EventNames(progress), (std::vector<std::string>{"On Preload", "On Start", "On Finish", "On Cancel"}));
    // Both events get a script so that the mode switch can show the difference: On Preload exists
    // in both modes, On Start only in mode 0.
    progress.FindEvent("On Start")->m_strScript = "start();";
    progress.FindEvent("On Preload")->m_strScript = "preload();";
    // The switch drops On Start and On Finish and appends On Progress, while On Preload and On
    // Cancel stay in place.
    progress.SetWhileInstallingMode(1);
    EXPECT_EQ(EventNames(progress), (std::vector<std::string>{"On Preload", "On Cancel", "On Progress"}));
    EXPECT_EQ(progress.FindEvent("On Preload")->m_strScript, "preload();") << "a kept event keeps its script";
    EXPECT_EQ(progress.FindEvent("On Progress")->m_strArgs,
              "number e_Stage, string e_CurrentItemText, number e_CurrentItemPct, number e_StagePct");
    // Switching back does not restore what was dropped: the script "start();" is gone for good,
    // and the new event is empty.
    progress.SetWhileInstallingMode(0);
    EXPECT_EQ(progress.FindEvent("On Start")->m_strScript, "") << "On Start came back new";

    // The same mode as before, but with control messages asked for, which adds one event at the
    // end.
    CProgressScreen reporting(1);
    EXPECT_EQ(EventNames(reporting),
              (std::vector<std::string>{"On Preload", "On Start", "On Finish", "On Cancel", "On Ctrl Message"}));
}

TEST(NavigationEvents, AnExtraEventSurvivesTheXmlReaderUntilTheNextRebuild) {
    CStaticTextScreen screen;
    screen.SetName("Intro");
    // On Exit is not among the type's default events, so its presence tells whether a reader kept
    // the stored list or rebuilt it.
    screen.GetEvents().AddTail(new CQNEvent("On Exit", "exit();", ""));
    CQNXMLDocument doc;
    doc.AddElement("Screens");
    screen.WriteXML(doc, 1);

    CStaticTextScreen read;
    CQNXMLDocument in;
    // The reader must stand on the Screens root before ReadXML looks for the screen inside it.
    ASSERT_TRUE(in.SetDocument(doc.GetDoc()) && in.FindElement());
    ASSERT_TRUE(read.ReadXML(in, 1));
    ASSERT_NE(read.FindEvent("On Exit"), nullptr);

    CStaticTextScreen loaded;
    // The source is the screen that still has On Exit, so its absence afterwards comes from the
    // loading.
    LoadObject(loaded, StoreObject(read));
    EXPECT_EQ(loaded.FindEvent("On Exit"), nullptr) << "loading an archive rebuilds the default events";
    EXPECT_NE(loaded.FindEvent("On Next"), nullptr);
    // An explicit rebuild has the same effect on the screen read from XML, which had kept the
    // event until now.
    read.CreateDefaults();
    EXPECT_EQ(read.FindEvent("On Exit"), nullptr);
}

TEST(NavigationEvents, ProgressRecordPrecedesTheBaseRecordAndRestoresTheMode) {
    CProgressScreen screen;
    screen.SetWhileInstallingMode(1);
    const std::vector<uint8_t> bytes = StoreObject(screen);
    CArchiveBytes expected;
    // Two ints of value 1 come before everything the base class writes, so a loader has to read
    // them first.
    expected.I32(1).I32(1);
    std::vector<uint8_t> base;
    {
        // The archive lives only inside this block, so it is finished with the buffer before the
        // bytes are appended below.
        CArchive ar(base, CArchive::store);
        // Naming the base class turns off the virtual call. Without it the progress screen's own
        // Serialize would run and its two ints would be in the base bytes as well.
        screen.CVRKScreenBase::Serialize(ar);
    }
    expected.Append(base);
    EXPECT_EQ(bytes, expected.Bytes());

    CProgressScreen loaded;
    // The fresh screen starts in mode 0, so both the flag and the event list must have come from
    // the record.
    EXPECT_EQ(LoadObject(loaded, bytes), 0u);
    EXPECT_EQ(loaded.IsWhileInstallingMode(), 1);
    EXPECT_EQ(EventNames(loaded), (std::vector<std::string>{"On Preload", "On Cancel", "On Progress"}));

    CQNXMLDocument doc;
    doc.AddElement("Screens");
    screen.WriteXML(doc, 1);
    EXPECT_NE(doc.GetDoc().find("<IsWhileInstallingMode>1</IsWhileInstallingMode>"), std::string::npos);
    CProgressScreen read;
    CQNXMLDocument in;
    // As with the archive, the screen read here starts in mode 0 and has to change its events on
    // the way.
    ASSERT_TRUE(in.SetDocument(doc.GetDoc()) && in.FindElement());
    ASSERT_TRUE(read.ReadXML(in, 1));
    EXPECT_EQ(read.IsWhileInstallingMode(), 1);
    EXPECT_EQ(EventNames(read), (std::vector<std::string>{"On Preload", "On Cancel", "On Progress"}))
        << "a saved screen always has exactly its mode's events";
}

TEST(NavigationMessages, FooterClicksRunTheirEventsAndCloseOnlyWhereTheyShould) {
    struct Row {
        int control;
        int message;
        const char* run; // the event run, or empty
        // How many close requests the canvas should have counted after the one message.
        int closes;
        // Whether the message is handed on to the general On Ctrl Message event.
        bool ctrlMessageRuns;
    };
    // Next, Back and Cancel run their event and close, while Help runs its event and leaves the
    // screen open. Something other than a click runs no footer event. From Next it is passed on to
    // On Ctrl Message, from Cancel it is not. Control 121 is not a footer button, so even its
    // click is passed on.
    const Row rows[] = {
        {NAV_BUTTON_NEXT, CTRLMSG_CLICKED, "Intro > On Next", 1, false},
        {NAV_BUTTON_BACK, CTRLMSG_CLICKED, "Intro > On Back", 1, false},
        {NAV_BUTTON_CANCEL, CTRLMSG_CLICKED, "Intro > On Cancel", 1, false},
        {NAV_BUTTON_HELP, CTRLMSG_CLICKED, "Intro > On Help", 0, false},
        {NAV_BUTTON_CANCEL, CTRLMSG_TEXT_CHANGED, "", 0, false},
        {NAV_BUTTON_NEXT, CTRLMSG_TEXT_CHANGED, "", 0, true},
        {121, CTRLMSG_CLICKED, "", 0, true},
    };
    for (const Row& row : rows) {
        CStaticTextScreen screen;
        screen.SetName("Intro");
        Laid laid;
        // Needed before the message is sent, since the screen closes through the canvas it was
        // laid out on. The screen has no language table here; the clicks do not depend on one.
        screen.Layout(&laid.canvas, 0, {}, {0, 0});
        CScreenCtrlMsg message(row.control, row.message);
        screen.OnCtrlMessage(&message);
        std::vector<std::string> expected;
        // An empty string in the row means that no footer event is expected to run.
        if (*row.run)
            expected.push_back(row.run);
        if (row.ctrlMessageRuns)
            expected.push_back("Intro > On Ctrl Message");
        EXPECT_EQ(screen.m_runs, expected) << row.control << "/" << row.message;
        EXPECT_EQ(laid.canvas.m_closes, row.closes) << row.control << "/" << row.message;
    }

    CStaticTextScreen silent;
    // This canvas serves the silent screen and the progress screen after it. Its count must still
    // be 0 when the second begins, as the final check expects a total of 1.
    Laid laid;
    silent.Layout(&laid.canvas, 0, {}, {0, 0});
    // The events are taken away after the layout, so the buttons and the canvas are there and only
    // the script is missing.
    silent.GetEvents().RemoveAll();
    CScreenCtrlMsg next(NAV_BUTTON_NEXT, CTRLMSG_CLICKED);
    silent.OnCtrlMessage(&next);
    EXPECT_EQ(laid.canvas.m_closes, 0) << "without its event a button neither runs nor closes";

    CProgressScreen progress;
    progress.Layout(&laid.canvas, 0, {}, {0, 0});
    CScreenCtrlMsg other(NAV_BUTTON_CANCEL, CTRLMSG_SCROLLED);
    progress.OnCtrlMessage(&other);
    // The message counts as handled although no script runs for it; the list of runs checked below
    // holds the click alone.
    EXPECT_EQ(other.m_nHandled, 1);
    CScreenCtrlMsg cancel(NAV_BUTTON_CANCEL, CTRLMSG_CLICKED);
    progress.OnCtrlMessage(&cancel);
    EXPECT_EQ(progress.m_runs, std::vector<std::string>{"Progress > On Cancel"});
    EXPECT_EQ(laid.canvas.m_closes, 1);
}

TEST(StaticTextScreen, NewScreenHasItsControlsAndShowsItsDefaultTexts) {
    CStaticTextScreen screen;
    EXPECT_EQ(screen.GetType(), SCREEN_TYPE_STATICTEXT);
    std::vector<int> ids;
    for (const auto& control : screen.GetControls())
        ids.push_back(control->GetID());
    // The list order of the controls is fixed here, with the navigation buttons ahead of the body
    // and the heading.
    EXPECT_EQ(ids, (std::vector<int>{103, 101, 100, 102, 200, 300}));
    auto* heading = static_cast<CVRKCtrlStaticText*>(screen.FindControl(STATIC_TEXT_HEADING));
    EXPECT_EQ(heading->IsHeading(), 1);
    EXPECT_EQ(heading->GetPrefixProcessing(), 0);
    EXPECT_EQ(static_cast<CVRKCtrlButton*>(screen.FindControl(NAV_BUTTON_NEXT))->GetFTButton(), 1);
    EXPECT_EQ(screen.FindControl(NAV_BUTTON_NEXT)->GetTabOrder(), -10);

    CObjectList<CVRKLanguageMap> languages;
    auto* english = languages.AddTail(new CVRKLanguageMap);
    english->m_strName = "English";
    english->m_nPrimary = 9;
    english->m_nDefault = 1;
    // Builds the screen's message tables from the language list, this time without the AddEnglish
    // helper, so the default texts have to come from the screen itself.
    screen.UpdateLanguages(&languages);
    // There is no table to select before UpdateLanguages has run, so this call must follow it.
    screen.GetLanguageManager().SetSelectedLanguage(screen.GetLanguages()[0]);
    Laid laid;
    screen.Layout(&laid.canvas, 0, {}, {0, 0});
    CRecordingPainter painter;
    screen.Paint(&laid.canvas, painter, {0, 0});
    std::vector<std::string> texts;
    for (const auto& text : painter.m_texts)
        texts.push_back(text.text);
    // The texts are searched for, not compared as a list, because the button texts are painted as
    // well and the order is not at issue.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Title"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Your text goes here."), texts.end());
    EXPECT_EQ(static_cast<CVRKCtrlButton*>(screen.FindControl(NAV_BUTTON_BACK))->GetText(), "< Back");
}

TEST(StaticTextScreen, BodyStandsUnderTheHeadingOrTakesTheWholeArea) {
    std::string tall;
    // 400 words wrap over far more lines than the area can hold, which forces the heading to be
    // cut at the area's bottom.
    for (int i = 0; i < 400; ++i)
        tall += "Words ";
    struct Row {
        const char* why;
        std::string heading;
        bool visible;
    };
    const Row rows[] = {{"one line", "Title", true}, {"taller than the area", tall, true}, {"hidden", "Title", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CStaticTextScreen screen;
        AddEnglish(screen, {{"IDS_CTRL_HEADINGTEXT_BODY", row.heading}});
        // Has to be set before the layout, which leaves out a hidden heading and starts the body
        // at the top of the area.
        screen.FindControl(STATIC_TEXT_HEADING)->SetVisible(row.visible);
        Laid laid;
        screen.Layout(&laid.canvas, 0, {}, {0, 0});
        const CRect area = screen.GetControlAreaRect();
        const CRect heading = RectOf(screen, STATIC_TEXT_HEADING), body = RectOf(screen, STATIC_TEXT_BODY);
        // The hidden heading is never placed and keeps its empty rectangle, so the measuring below
        // does not apply to it.
        if (!row.visible) {
            EXPECT_EQ(body, area);
            EXPECT_EQ(heading, CRect(0, 0, 0, 0));
            continue;
        }
        auto* text = static_cast<CVRKCtrlStaticText*>(screen.FindControl(STATIC_TEXT_HEADING));
        // A copy is measured because the call may change the rectangle, and it must start with the
        // area's width for the lines to wrap as on the screen.
        CRect measured = area;
        const int height = GetTextMetrics().CalcTextRect(text->GetFont(&screen), measured, row.heading,
                                                         DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        // The heading is as high as its wrapped text but never reaches below the area.
        EXPECT_EQ(heading, CRect(area.left, area.top, area.right, std::min(area.top + height, area.bottom)));
        EXPECT_EQ(body, CRect(area.left, heading.bottom + 5, area.right, area.bottom));
        if (row.heading == tall) {
            EXPECT_EQ(heading.bottom, area.bottom);
            // The gap of 5 is added even when the heading fills the area, so the body's top lies 5
            // below its own bottom. Code that uses this rectangle has to cope with a height of -5.
            EXPECT_EQ(body.top, area.bottom + 5);
        }
    }
}
