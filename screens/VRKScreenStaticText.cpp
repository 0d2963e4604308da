/*
 * Runs a screen with a heading and a body text under it. CreateDefaults adds both controls, and
 * each Layout fills them again from their messages, so a text set directly on a control lasts only
 * until the next layout. The heading's measured height decides where the body begins, and a hidden
 * heading leaves the whole area to the body.
 */
#include "screens/VRKScreenStaticText.h"

#include "platform/TextMetrics.h"
#include "screens/ScreenCrtrMeasure.h"
#include "screens/VRKCtrlStaticText.h"

#include <algorithm>

VRK_IMPLEMENT_SERIAL(CVRKScreenStaticText, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {
constexpr const char* kBodyMessageID = "IDS_CTRL_STATICTEXT_BODY";
constexpr const char* kHeadingMessageID = "IDS_CTRL_HEADINGTEXT_BODY";
// The gap between the heading and the body.
constexpr int kBodyGap = 5;
} // namespace

CVRKScreenStaticText::CVRKScreenStaticText() { CVRKScreenStaticText::CreateDefaults(); }

CVRKScreenBase* CVRKScreenStaticText::Create(bool) { return new CVRKScreenStaticText; }

void CVRKScreenStaticText::CreateDefaults() {
    CVRKScreenNavigateBtnsBase::CreateDefaults();
    m_nType = SCREEN_TYPE_STATICTEXT;
    const auto add = [this](int id, int heading, int tabOrder, const char* messageID) {
        auto* text = new CVRKCtrlStaticText;
        text->SetID(id);
        text->SetHeading(heading);
        text->SetPrefixProcessing(0);
        text->SetTabOrder(tabOrder);
        text->SetText(GetExpandedMessage(messageID));
        AddControl(text);
    };
    // The body comes first in the tab order although it stands below the heading.
    add(STATIC_TEXT_BODY, 0, 1, kBodyMessageID);
    add(STATIC_TEXT_HEADING, 1, 2, kHeadingMessageID);
}

void CVRKScreenStaticText::PutDefaultMessages(CObjectList<CVRKMessageID>& messages) {
    CVRKScreenNavigateBtnsBase::PutDefaultMessages(messages);
    SetMessageInList(messages, kBodyMessageID, "Your text goes here.");
    SetMessageInList(messages, kHeadingMessageID, "Title");
}

void CVRKScreenStaticText::Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) {
    CVRKScreenNavigateBtnsBase::Layout(canvas, designMode, rect, origin);
    auto* body = dynamic_cast<CVRKCtrlStaticText*>(FindControl(STATIC_TEXT_BODY));
    auto* heading = dynamic_cast<CVRKCtrlStaticText*>(FindControl(STATIC_TEXT_HEADING));
    if (!body || !heading)
        return;
    body->SetPrefixProcessing(0);
    heading->SetPrefixProcessing(0);
    // The texts are set before the measuring below, which reads the heading's text back from the
    // control.
    body->SetText(GetExpandedMessage(kBodyMessageID));
    heading->SetText(GetExpandedMessage(kHeadingMessageID));

    const CRect& area = m_controlAreaRect;
    // A hidden heading takes no room, not even the gap, and its rectangle is emptied so that it
    // keeps no place from an earlier layout.
    if (!heading->IsVisible()) {
        body->SetRect(area);
        heading->SetRect(CRect{0, 0, 0, 0});
        return;
    }
    // This matches the prefix processing switched off above: an ampersand is measured as the plain
    // character it is shown as.
    unsigned flags = DT_NOPREFIX;
    if (m_nRightToLeft)
        flags |= DT_RIGHT | DT_RTLREADING;
    const int height =
        CScreenCrtrMeasure().GetTextHeight(canvas, heading->GetFont(this), area, heading->GetText(), flags);
    // A heading taller than the area is cut at its bottom edge. In an area from 0 to 200, a height
    // of 24 puts the heading at 0 to 24 and the body at 29 to 200.
    heading->SetRect({area.left, area.top, area.right, std::min(area.top + height, area.bottom)});
    body->SetRect({area.left, heading->GetRect().bottom + kBodyGap, area.right, area.bottom});
}
