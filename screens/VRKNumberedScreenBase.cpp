#include "screens/VRKNumberedScreenBase.h"

#include "platform/TextMetrics.h"
#include "screens/ScreenCrtrMeasure.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlStaticText.h"

#include <algorithm>

namespace {
constexpr const char* kTopMessageID = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS";
constexpr const char* kBottomMessageID = "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS";
} // namespace

std::string CVRKNumberedScreenBase::GetSlotMessageID(int slot, size_t which) const {
    return FormatIndexed(m_spec.messages[which].format, slot + 1);
}

void CVRKNumberedScreenBase::AddInstructions(int id, const char* messageID, int tabOrder) {
    auto* text = new CVRKCtrlStaticText;
    text->SetID(id);
    text->SetHeading(0);
    text->SetPrefixProcessing(0);
    text->SetTabOrder(tabOrder);
    text->SetText(GetExpandedMessage(messageID));
    AddControl(text);
}

void CVRKNumberedScreenBase::CreateDefaults() {
    CVRKScreenNavigateBtnsBase::CreateDefaults();
    m_indexes.ClearEntries();
    m_indexes.SetCount(0);
    m_nType = m_spec.type;
    m_pCanvas = nullptr;
    m_nTabCounter = 0;
    AddInstructions(kTopTextID, kTopMessageID, m_spec.topTextOwnsTab ? NextTabOrder() : m_nTabCounter);
    for (int slot = 0; slot < m_spec.capacity; ++slot)
        AddSlotControls(slot);
    AddInstructions(kBottomTextID, kBottomMessageID, m_nTabCounter);
}

void CVRKNumberedScreenBase::PutDefaultMessages(CObjectList<CVRKMessageID>& messages) {
    CVRKScreenNavigateBtnsBase::PutDefaultMessages(messages);
    SetMessageInList(messages, kTopMessageID, m_spec.topDefault);
    SetMessageInList(messages, kBottomMessageID, m_spec.bottomDefault);
    for (int n = 1; n <= m_spec.capacity; ++n)
        for (const CSlotMessage& message : m_spec.messages)
            SetMessageInList(messages, FormatIndexed(message.format, n), FormatIndexed(message.defaultText, n));
}

void CVRKNumberedScreenBase::RemoveUnusedMessages() {
    for (int slot = 0; slot < m_spec.capacity; ++slot)
        if (!m_indexes.IsUsed(slot))
            for (size_t which = 0; which < m_spec.messages.size(); ++which)
                RemoveMessageFromAllLanguages(GetSlotMessageID(slot, which));
}

void CVRKNumberedScreenBase::AddMissingTypeMessages() {
    for (int n = 1; n <= m_spec.capacity; ++n)
        for (const CSlotMessage& message : m_spec.messages)
            AddMessageToAllLanguages(FormatIndexed(message.format, n), FormatIndexed(message.restoredText, n));
}

void CVRKNumberedScreenBase::RemoveSlot(int slot) {
    if (!m_indexes.IsUsed(slot))
        return;
    if (slot >= 0 && slot < m_spec.capacity)
        ResetSlotControls(slot);
    m_indexes.Remove(slot);
}

int CVRKNumberedScreenBase::WriteTypeXML(CXMLOutput out) {
    m_indexes.WriteXML(out, m_spec.countElement, m_spec.entryFormat);
    WriteOptionsXML(out);
    return 1;
}

int CVRKNumberedScreenBase::ReadTypeXML(CQNXMLDocument& doc) {
    m_indexes.ReadXML(doc, m_spec.countElement, m_spec.entryFormat);
    ReadOptionsXML(doc);
    return 1;
}

void CVRKNumberedScreenBase::Serialize(CArchive& ar) {
    CVRKScreenNavigateBtnsBase::Serialize(ar);
    m_indexes.Serialize(ar);
    SerializeOptions(ar);
}

void CVRKNumberedScreenBase::Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) {
    CVRKScreenNavigateBtnsBase::Layout(canvas, designMode, rect, origin);
    if (!canvas || !canvas->IsWindow())
        return;
    m_pCanvas = canvas;
    m_nTabCounter = 1;
    auto* top = dynamic_cast<CVRKCtrlStaticText*>(FindControl(kTopTextID));
    auto* bottom = dynamic_cast<CVRKCtrlStaticText*>(FindControl(kBottomTextID));
    if (!top || (!bottom && !m_spec.slotsBeforeBottomText))
        return;
    top->SetPrefixProcessing(0);
    for (int slot : m_indexes.GetUsed())
        if (slot >= 0 && slot < m_spec.capacity)
            RefreshSlot(slot);
    if (!bottom)
        return;
    bottom->SetPrefixProcessing(0);
    top->SetText(GetExpandedMessage(kTopMessageID));
    bottom->SetText(GetExpandedMessage(kBottomMessageID));
    LayOutSlots(canvas, *top, *bottom);
}

void CVRKNumberedScreenBase::ShowSlotControl(CVRKCtrlBase* control, int slot, size_t which) const {
    if (!control)
        return;
    control->SetText(GetSlotText(slot, which));
    control->SetVisible(1);
    control->SetEnabled(1);
}

int CVRKNumberedScreenBase::MeasureInstructions(CScreenCanvas* canvas, CVRKCtrlStaticText& text) {
    return CScreenCrtrMeasure().GetTextHeight(canvas, text.GetFont(this), m_controlAreaRect, text.GetText(),
                                              DT_NOPREFIX);
}

bool CVRKNumberedScreenBase::FitTopText(CRect& topRect, int rowsHeight, int margin, int gap) const {
    const int limit = m_controlAreaRect.bottom - rowsHeight;
    if (topRect.bottom <= limit - margin)
        return false;
    topRect.bottom = std::max(topRect.top, limit - gap);
    return true;
}

void CVRKNumberedScreenBase::PlaceBottomText(CVRKCtrlStaticText& bottom, int height, const CRect& topRect,
                                             bool anyPlaced, bool allFit, int lowest, int clearance) const {
    const CRect& area = m_controlAreaRect;
    CRect rect{area.left, area.bottom - height, area.right, area.bottom};
    if (!anyPlaced) {
        if (rect.top < topRect.bottom)
            rect.top = topRect.bottom + 5;
    } else if (!allFit) {
        bottom.SetVisible(0);
        return;
    } else if (rect.top < lowest + clearance) {
        rect.top = lowest + 5;
    }
    bottom.SetRect(rect);
}

void CVRKNumberedScreenBase::ShowTopTextAlone(CVRKCtrlStaticText& top, CRect topRect, int topHeight,
                                              CVRKCtrlBase* label) const {
    const CRect& area = m_controlAreaRect;
    topRect.bottom = area.top + std::min(topHeight, area.Height());
    top.SetRect(topRect);
    if (!label)
        return;
    label->SetRect({area.left, topRect.bottom + 5, area.right, area.bottom});
    label->SetVisible(1);
}
