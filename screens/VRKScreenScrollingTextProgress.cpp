/*
 * Builds and lays out a progress screen of three controls: a static text at the top, another at
 * the bottom and a scrolling text as the body. The constructor adds them through CreateDefaults,
 * and PutDefaultMessages supplies the messages their texts come from. Layout finds them again by
 * ID, renews the texts and leaves the placing to LayoutTextBands. The body is the exception: once
 * it holds text of its own, Layout no longer replaces it.
 */
#include "screens/VRKScreenScrollingTextProgress.h"

#include "screens/ScreenTextBands.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlScrollingText.h"
#include "screens/VRKCtrlStaticText.h"
#include "screens/VRKScreenListBox.h"
#include "screens/VRKScreenScrollingText.h"

VRK_IMPLEMENT_SERIAL(CVRKScreenScrollingTextProgress, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {
constexpr const char* kTopMessageID = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS";
constexpr const char* kBottomMessageID = "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS";
constexpr const char* kBodyMessageID = "IDS_CTRL_SCROLLTEXT_BODY";
} // namespace

CVRKScreenScrollingTextProgress::CVRKScreenScrollingTextProgress() {
    CVRKScreenScrollingTextProgress::CreateDefaults();
}

CVRKScreenBase* CVRKScreenScrollingTextProgress::Create(bool whileInstalling) {
    auto* screen = new CVRKScreenScrollingTextProgress;
    screen->SetWhileInstallingMode(whileInstalling ? 1 : 0);
    return screen;
}

void CVRKScreenScrollingTextProgress::Serialize(CArchive& ar) {
    CVRKProgressScreenBase::Serialize(ar);
    // No branch depends on the version, but it must still be read so that the archive stands at
    // the start of whatever follows this record.
    int32_t version = 1;
    if (ar.IsStoring())
        ar << version;
    else
        ar >> version;
}

void CVRKScreenScrollingTextProgress::CreateDefaults() {
    CVRKProgressScreenBase::CreateDefaults();
    m_nType = SCREEN_TYPE_SCROLLINGTEXTPROGRESS;
    const auto addText = [this](int id, int tabOrder, const char* messageID) {
        auto* text = new CVRKCtrlStaticText;
        text->SetID(id);
        text->SetHeading(0);
        text->SetPrefixProcessing(0);
        text->SetTabOrder(tabOrder);
        text->SetText(GetExpandedMessage(messageID));
        AddControl(text);
    };
    addText(BAND_TEXT_TOP, 1, kTopMessageID);
    CVRKCtrlScrollingText* body = CVRKScreenScrollingText::AddScrollingText(*this);
    // AddScrollingText gives the control tab order 1, which the top text already has, so the body
    // is moved to 2, between the two texts.
    body->SetTabOrder(2);
    addText(BAND_TEXT_BOTTOM, 3, kBottomMessageID);
}

void CVRKScreenScrollingTextProgress::PutDefaultMessages(CObjectList<CVRKMessageID>& messages) {
    CVRKProgressScreenBase::PutDefaultMessages(messages);
    SetMessageInList(messages, kTopMessageID, "Performing Actions: ");
    SetMessageInList(messages, kBottomMessageID, "");
    SetMessageInList(messages, kBodyMessageID, "");
}

void CVRKScreenScrollingTextProgress::Layout(CScreenCanvas* canvas, int designMode, const CRect& rect,
                                             CPoint origin) {
    CVRKProgressScreenBase::Layout(canvas, designMode, rect, origin);
    if (!canvas || !canvas->IsWindow())
        return;
    auto* top = dynamic_cast<CVRKCtrlStaticText*>(FindControl(BAND_TEXT_TOP));
    auto* bottom = dynamic_cast<CVRKCtrlStaticText*>(FindControl(BAND_TEXT_BOTTOM));
    auto* body = dynamic_cast<CVRKCtrlScrollingText*>(FindControl(kScreenScrollingTextID));
    // A cast gives null both for a missing control and for one of another type under the same ID;
    // either way the controls keep their texts and places.
    if (!top || !bottom || !body)
        return;
    top->SetPrefixProcessing(0);
    bottom->SetPrefixProcessing(0);
    // What the setup already wrote into the text stays. A screen made before it had message
    // tables holds the message ID, which is no text of the setup's.
    if (body->GetText().empty() || body->GetText() == kBodyMessageID)
        body->SetText(GetExpandedMessage(kBodyMessageID));
    top->SetText(GetExpandedMessage(kTopMessageID));
    bottom->SetText(GetExpandedMessage(kBottomMessageID));
    LayoutTextBands(*this, canvas, *top, *bottom, *body);
}
