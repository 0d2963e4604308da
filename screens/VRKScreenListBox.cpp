/*
 * Shows a list box between an instruction text above and another below. CreateDefaults makes the
 * three controls and fills them from the screen's messages; Layout finds them again by ID,
 * refreshes them from the same messages and leaves their placing to LayoutTextBands. The messages
 * are therefore the source of what is shown, and a text set directly on one of these controls
 * lasts only until the next layout.
 */
#include "screens/VRKScreenListBox.h"

#include "screens/ScreenTextBands.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlListBox.h"
#include "screens/VRKCtrlStaticText.h"

VRK_IMPLEMENT_SERIAL(CVRKScreenListBox, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {
constexpr const char* kTopMessageID = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS";
constexpr const char* kBottomMessageID = "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS";
constexpr const char* kListMessageID = "IDS_CTRL_LISTBOX";
} // namespace

CVRKScreenListBox::CVRKScreenListBox() { CVRKScreenListBox::CreateDefaults(); }

CVRKScreenBase* CVRKScreenListBox::Create(bool) { return new CVRKScreenListBox; }

void CVRKScreenListBox::CreateDefaults() {
    CVRKScreenNavigateBtnsBase::CreateDefaults();
    m_nType = SCREEN_TYPE_LISTBOX;
    // Prefix processing is off so that an & in an instruction shows as written instead of marking
    // an access key.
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
    auto* list = new CVRKCtrlListBox;
    list->SetID(LIST_BOX_SCREEN_LIST);
    // Unsorted, so the items keep the order they have in the message.
    list->SetSorted(0);
    list->SetTabOrder(2);
    list->SetItemsFromText(GetExpandedMessage(kListMessageID));
    AddControl(list);
    addText(BAND_TEXT_BOTTOM, 3, kBottomMessageID);
}

void CVRKScreenListBox::PutDefaultMessages(CObjectList<CVRKMessageID>& messages) {
    CVRKScreenNavigateBtnsBase::PutDefaultMessages(messages);
    SetMessageInList(messages, kTopMessageID, "Please select one of the following options:");
    SetMessageInList(messages, kBottomMessageID, "");
    SetMessageInList(messages, kListMessageID, "");
}

// The base must run first, as it computes the control area for the current canvas.
void CVRKScreenListBox::Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) {
    CVRKScreenNavigateBtnsBase::Layout(canvas, designMode, rect, origin);
    if (!canvas || !canvas->IsWindow())
        return;
    auto* top = dynamic_cast<CVRKCtrlStaticText*>(FindControl(BAND_TEXT_TOP));
    auto* bottom = dynamic_cast<CVRKCtrlStaticText*>(FindControl(BAND_TEXT_BOTTOM));
    auto* list = dynamic_cast<CVRKCtrlListBox*>(FindControl(LIST_BOX_SCREEN_LIST));
    // The bands are laid out only as a set: if one control is missing or of another type, none of
    // the three is refreshed or moved.
    if (!top || !bottom || !list)
        return;
    top->SetPrefixProcessing(0);
    bottom->SetPrefixProcessing(0);
    // Rebuilt every time, so a changed message shows in the next preview.
    list->SetItemsFromText(GetExpandedMessage(kListMessageID));
    top->SetText(GetExpandedMessage(kTopMessageID));
    bottom->SetText(GetExpandedMessage(kBottomMessageID));
    // Comes last, so that the placing works with the current texts and items rather than those of
    // the previous layout.
    LayoutTextBands(*this, canvas, *top, *bottom, *list);
}
