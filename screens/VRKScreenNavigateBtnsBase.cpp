/*
 * Builds the wizard footer, sizes it to its texts and turns clicks into preview events. One table,
 * kFooterButtons, feeds the creation of the buttons, their default messages and the lookup from
 * control ID to message ID. Layout gives the buttons one common width, taken from the widest text,
 * and refreshes their texts from the selected language. OnCtrlMessage runs the matching event and
 * then passes the message on to the base.
 */
#include "screens/VRKScreenNavigateBtnsBase.h"

#include "platform/SystemMetrics.h"
#include "screens/ScreenCrtrMeasure.h"
#include "screens/ScreenCtrlMsg.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlButton.h"

#include <algorithm>

VRK_IMPLEMENT_SERIAL(CVRKScreenNavigateBtnsBase, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

// The id is the control ID and also the key by which FooterMessageID finds the row; the text is
// the default for new message tables.
struct FooterButton {
    int id;
    const char* messageID;
    const char* text;
    int tabOrder;
};

// In the order the buttons join the control list.
const FooterButton kFooterButtons[] = {
    {NAV_BUTTON_HELP, "IDS_CTRL_BUTTON_HELP", "Help", 75},
    {NAV_BUTTON_BACK, "IDS_CTRL_BUTTON_BACK", "< Back", 76},
    {NAV_BUTTON_NEXT, "IDS_CTRL_BUTTON_NEXT", "Next >", -10},
    {NAV_BUTTON_CANCEL, "IDS_CTRL_BUTTON_CANCEL", "Cancel", -9},
};

} // namespace

// An unknown ID gives an empty string and not null, because the callers turn the result into a
// std::string, which must not be built from a null pointer.
const char* CVRKScreenNavigateBtnsBase::FooterMessageID(int id) {
    for (const FooterButton& button : kFooterButtons)
        if (button.id == id)
            return button.messageID;
    return "";
}

// The text set here is that of the language selected now; Layout sets it again, so a change of
// language shows at the next layout.
CVRKCtrlButton* CVRKScreenNavigateBtnsBase::AddFooterButton(int id, int tabOrder) {
    auto* button = new CVRKCtrlButton;
    button->SetID(id);
    button->SetFTButton(1);
    button->SetTabOrder(tabOrder);
    button->SetText(GetExpandedMessage(FooterMessageID(id)));
    AddControl(button);
    return button;
}

void CVRKScreenNavigateBtnsBase::CreateDefaults() {
    CVRKScreenBase::CreateDefaults();
    for (const FooterButton& button : kFooterButtons)
        AddFooterButton(button.id, button.tabOrder);
}

// Events that exist keep their scripts, and events outside the final list are dropped. A new event
// therefore has to be entered twice, as an addition and in that list, or it is removed again at
// once.
void CVRKScreenNavigateBtnsBase::CreateDefaultEvents() {
    static const char* const kArgs = "number e_CtrlID, number e_MsgID, table e_Details";
    AddEventIfMissing("On Preload", "", "");
    AddEventIfMissing("On Back", "", "Screen.Back();");
    AddEventIfMissing("On Next", "", "Screen.Next();");
    AddEventIfMissing("On Cancel", "", "if g_ConfirmSetupAbort() then\r\n\tApplication.Exit();\r\nend");
    AddEventIfMissing("On Help", "", "");
    AddEventIfMissing("On Ctrl Message", kArgs, "");
    RemoveEventsNotIn({"On Preload", "On Back", "On Next", "On Cancel", "On Help", "On Ctrl Message"});
}

void CVRKScreenNavigateBtnsBase::PutDefaultMessages(CObjectList<CVRKMessageID>& messages) {
    CVRKScreenBase::PutDefaultMessages(messages);
    for (const FooterButton& button : kFooterButtons)
        SetMessageInList(messages, button.messageID, button.text);
}

// CalcTextRect changes the rectangle it gets, so it works on a copy. A text 60 pixels wide with a
// border height of 1 needs 60 + 2 + 20 = 82.
int CVRKScreenNavigateBtnsBase::MeasureFooterButton(CScreenCanvas* canvas, CVRKCtrlButton& button,
                                                    const CVRKScreenBase& screen, const CRect& footer,
                                                    const std::string& text) {
    CRect measured = footer;
    CScreenCrtrMeasure().CalcTextRect(canvas, button.GetFont(&screen), measured, text, 0);
    return measured.Width() + 2 * GetSystemMetrics().GetBorderHeight() + 20;
}

// A need of 82 gives the minimum of 90. A need of 120 in a footer 500 wide is capped at (500 - 60)
// / 4 = 110; the 60 covers the two side margins of 15 and three gaps of 10.
int CVRKScreenNavigateBtnsBase::FooterButtonWidth(int need, int footerWidth) {
    return need < kFooterButtonMinWidth ? kFooterButtonMinWidth : std::min(need, (footerWidth - 60) / 4);
}

// Centres the buttons vertically: a footer from 400 to 445 gives 400 + (45 - 25) / 2 = 410.
int CVRKScreenNavigateBtnsBase::FooterButtonTop() const {
    return m_footerRect.top + (m_footerRect.Height() - kFooterButtonHeight) / 2;
}

// Measures the messages and not the buttons' current texts, because Layout needs the width before
// it sets the new texts.
int CVRKScreenNavigateBtnsBase::MeasureNavigationButtons(CScreenCanvas* canvas) {
    if (!canvas)
        return 0;
    int widest = 0;
    for (int id : {NAV_BUTTON_CANCEL, NAV_BUTTON_NEXT, NAV_BUTTON_BACK, NAV_BUTTON_HELP})
        if (auto* button = dynamic_cast<CVRKCtrlButton*>(FindControl(id)))
            widest = std::max(widest, MeasureFooterButton(canvas, *button, *this, m_footerRect,
                                                          GetExpandedMessage(FooterMessageID(id))));
    return widest;
}

// The base layout runs first, and the footer rectangle is read after it. Without a canvas window
// the buttons keep their former places and texts.
void CVRKScreenNavigateBtnsBase::Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) {
    CVRKScreenBase::Layout(canvas, designMode, rect, origin);
    if (!canvas || !canvas->IsWindow())
        return;
    const CRect& f = m_footerRect;
    const int w = FooterButtonWidth(MeasureNavigationButtons(canvas), f.Width());
    const int y = FooterButtonTop(), x = FooterRightAnchor();
    // A button the screen does not have is skipped, but its place stays empty: the others do not
    // move up.
    const auto place = [&](int id, const CRect& r) {
        if (auto* button = dynamic_cast<CVRKCtrlButton*>(FindControl(id))) {
            button->StoreRect(r);
            button->SetText(GetExpandedMessage(FooterMessageID(id)));
        }
    };
    const int bottom = y + kFooterButtonHeight;
    // With a footer from 0 to 500 and a width of 90 the anchor is 485: Cancel spans 395 to 485,
    // Next 295 to 385, Back 195 to 285 and Help 15 to 105.
    place(NAV_BUTTON_CANCEL, {x - w, y, x, bottom});
    place(NAV_BUTTON_NEXT, {x - 2 * w - 10, y, x - w - 10, bottom});
    place(NAV_BUTTON_BACK, {x - 3 * w - 20, y, x - 2 * w - 20, bottom});
    place(NAV_BUTTON_HELP, {f.left + 15, y, f.left + 15 + w, bottom});
}

void CVRKScreenNavigateBtnsBase::RunEventAndClose(const char* eventName) {
    if (!FindEvent(eventName))
        return;
    RunPreviewEvent(eventName);
    // Tested after the event has run, so that a window that is gone by then is not closed again.
    if (m_pCanvas && m_pCanvas->IsWindow())
        m_pCanvas->Close();
}

// Next and Back mark a message as handled just for clicks, Cancel and Help for any message of
// theirs. A null message skips the switch but still reaches the base.
void CVRKScreenNavigateBtnsBase::OnCtrlMessage(CScreenCtrlMsg* message) {
    if (message) {
        const bool click = message->m_nMsgID == CTRLMSG_CLICKED;
        switch (message->m_nCtrlID) {
        case NAV_BUTTON_NEXT:
            if (click) {
                message->m_nHandled = 1;
                RunEventAndClose("On Next");
            }
            break;
        case NAV_BUTTON_BACK:
            if (click) {
                message->m_nHandled = 1;
                RunEventAndClose("On Back");
            }
            break;
        case NAV_BUTTON_CANCEL:
            // Cancel ends the preview as it ends the installer, with or without an event.
            message->m_nHandled = 1;
            if (click) {
                RunPreviewEvent("On Cancel");
                if (m_pCanvas && m_pCanvas->IsWindow())
                    m_pCanvas->Close();
            }
            break;
        // Help runs its event and leaves the preview open, unlike the other three buttons.
        case NAV_BUTTON_HELP:
            message->m_nHandled = 1;
            if (click)
                RunPreviewEvent("On Help");
            break;
        default: break;
        }
    }
    CVRKScreenBase::OnCtrlMessage(message);
}
