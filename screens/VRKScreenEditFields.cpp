#include "screens/VRKScreenEditFields.h"

#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "screens/ScreenCrtrMeasure.h"
#include "screens/ScreenProject.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlButton.h"
#include "screens/VRKCtrlEditField.h"
#include "screens/VRKCtrlStaticText.h"

#include <algorithm>

VRK_IMPLEMENT_SERIAL(CVRKScreenEditFields, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {
constexpr int kTopText = 203, kBottomText = 204;
constexpr const char* kTopMessageID = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS";
constexpr const char* kBottomMessageID = "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS";
// The five messages of an element with their defaults.
constexpr const char* kMessages[][2] = {
    {"IDS_CTRL_STATICTEXT_LABEL_%.2d", "Prompt %.2d:"}, {"IDS_CTRL_EDIT_%.2d", ""},
    {"IDS_CTRL_BUTTON_%.2d", "..."},                    {"IDS_CTRL_EDIT_MASK_%.2d", ""},
    {"IDS_CTRL_EDIT_MASK_PLACE_HOLDER_%.2d", ""},
};
} // namespace

CVRKScreenEditFields::CVRKScreenEditFields() { CVRKScreenEditFields::CreateDefaults(); }

CVRKScreenBase* CVRKScreenEditFields::Create(bool) { return new CVRKScreenEditFields; }

void CVRKScreenEditFields::SetDefaultIDs() {
    for (int s = 0; s < kFields; ++s) {
        const int n = s + 1;
        m_slots[s] = {FormatIndexed(kMessages[0][0], n), FormatIndexed(kMessages[1][0], n),
                      FormatIndexed(kMessages[2][0], n), FormatIndexed("%%EditVar%.2d%%", n),
                      FormatIndexed(kMessages[3][0], n), FormatIndexed(kMessages[4][0], n)};
    }
}

void CVRKScreenEditFields::ResetEditField(CVRKCtrlEditField& edit, int slot) {
    const CEditFieldSlot& ids = m_slots[slot];
    edit.SetText(GetExpandedMessage(ids.EditID));
    edit.SetTextAlign(0);
    edit.SetVertScroll(0);
    edit.SetHorizScroll(0);
    edit.SetRTLReadingOrder(0);
    edit.SetStyle(0);
    edit.SetMode(0);
    edit.SetMask(GetExpandedMessage(ids.MaskID));
    edit.SetPlaceholder(GetExpandedMessage(ids.MaskPlaceholderID));
    edit.SetMaskReturnMode(1);
    edit.SetReadOnly(0);
    edit.SetVariable(ids.Variable);
    edit.SetStartNewRow(1);
    edit.SetSizeColumns(4);
}

void CVRKScreenEditFields::CreateDefaults() {
    CVRKScreenNavigateBtnsBase::CreateDefaults();
    m_indexes.ClearEntries();
    m_indexes.SetCount(0);
    SetDefaultIDs();
    m_nType = SCREEN_TYPE_EDITFIELDS;
    m_nTabCounter = 0;
    m_pCanvas = nullptr;
    const auto addText = [this](int id, const char* messageID, int tabOrder) {
        auto* text = new CVRKCtrlStaticText;
        text->SetID(id);
        text->SetHeading(0);
        text->SetPrefixProcessing(0);
        text->SetTabOrder(tabOrder);
        text->SetText(GetExpandedMessage(messageID));
        AddControl(text);
    };
    addText(kTopText, kTopMessageID, m_nTabCounter++);
    for (int s = 0; s < kFields; ++s) {
        auto* label = new CVRKCtrlStaticText;
        label->SetID(kFirstLabelID + s);
        label->SetText(GetExpandedMessage(m_slots[s].LabelID));
        label->SetVisible(0);
        label->SetEnabled(0);
        label->SetHeading(0);
        label->SetTabOrder(m_nTabCounter++);
        AddControl(label);
        auto* edit = new CVRKCtrlEditField;
        edit->SetID(kFirstEditID + s);
        ResetEditField(*edit, s);
        edit->SetVisible(0);
        edit->SetEnabled(0);
        edit->SetTabOrder(m_nTabCounter++);
        AddControl(edit);
        auto* button = new CVRKCtrlButton;
        button->SetID(kFirstButtonID + s);
        button->SetText(GetExpandedMessage(m_slots[s].ButtonID));
        button->SetVisible(0);
        button->SetEnabled(1);
        button->SetTabOrder(m_nTabCounter++);
        AddControl(button);
    }
    addText(kBottomText, kBottomMessageID, m_nTabCounter);
}

void CVRKScreenEditFields::PutDefaultMessages(CObjectList<CVRKMessageID>& messages) {
    CVRKScreenNavigateBtnsBase::PutDefaultMessages(messages);
    SetMessageInList(messages, kTopMessageID, "Please provide the following information: ");
    SetMessageInList(messages, kBottomMessageID, "");
    for (int n = 1; n <= kFields; ++n)
        for (const auto& [format, text] : kMessages)
            SetMessageInList(messages, FormatIndexed(format, n), FormatIndexed(text, n));
}

void CVRKScreenEditFields::RemoveUnusedMessages() {
    for (int s = 0; s < kFields; ++s)
        if (!m_indexes.IsUsed(s))
            for (const auto& message : kMessages)
                RemoveMessageFromAllLanguages(FormatIndexed(message[0], s + 1));
}

void CVRKScreenEditFields::AddMissingTypeMessages() {
    for (int n = 1; n <= kFields; ++n)
        for (const auto& [format, text] : kMessages)
            AddMessageToAllLanguages(FormatIndexed(format, n), FormatIndexed(text, n));
}

void CVRKScreenEditFields::RemoveEditField(int slot) {
    if (slot < 0 || slot >= kFields || !m_indexes.IsUsed(slot))
        return;
    if (auto* label = dynamic_cast<CVRKCtrlStaticText*>(FindControl(kFirstLabelID + slot))) {
        label->SetText(GetExpandedMessage(m_slots[slot].LabelID));
        label->SetVisible(1);
        label->SetEnabled(1);
        label->SetHeading(0);
    }
    if (auto* edit = dynamic_cast<CVRKCtrlEditField*>(FindControl(kFirstEditID + slot))) {
        ResetEditField(*edit, slot);
        edit->SetVisible(1);
        edit->SetEnabled(1);
    }
    if (auto* button = dynamic_cast<CVRKCtrlButton*>(FindControl(kFirstButtonID + slot))) {
        button->SetText(GetExpandedMessage(m_slots[slot].ButtonID));
        button->SetVisible(0);
        button->SetEnabled(1);
    }
    m_indexes.Remove(slot);
}

int CVRKScreenEditFields::WriteTypeXML(CXMLOutput out) {
    m_indexes.WriteXML(out, "NumEditFields", "Edit%d");
    return 1;
}

int CVRKScreenEditFields::ReadTypeXML(CQNXMLDocument& doc) {
    m_indexes.ReadXML(doc, "NumEditFields", "Edit%d");
    return 1;
}

void CVRKScreenEditFields::Serialize(CArchive& ar) {
    CVRKScreenNavigateBtnsBase::Serialize(ar);
    m_indexes.Serialize(ar);
}

namespace {
// A stored span outside 1 to 4 is laid out as the nearest one.
int SpanOf(const CVRKCtrlEditField& edit) { return std::clamp(edit.GetSizeColumns(), 1, 4); }
} // namespace

int CVRKScreenEditFields::GetRowsHeight(CScreenCanvas* canvas) {
    if (m_indexes.GetCount() == 0 || !canvas || !canvas->IsWindow())
        return 0;
    const CScreenCrtrMeasure measure;
    const int border = GetSystemMetrics().GetBorderHeight();
    std::vector<std::pair<CVRKCtrlStaticText*, CVRKCtrlEditField*>> elements;
    for (int s : m_indexes.GetUsed()) {
        auto* label = s >= 0 && s < kFields ? dynamic_cast<CVRKCtrlStaticText*>(FindControl(kFirstLabelID + s)) : nullptr;
        auto* edit = s >= 0 && s < kFields ? dynamic_cast<CVRKCtrlEditField*>(FindControl(kFirstEditID + s)) : nullptr;
        if (label && edit)
            elements.emplace_back(label, edit);
    }
    int total = 0, column = 0, rowHeight = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
        auto [label, edit] = elements[i];
        if (column > 4)
            column = 0;
        if (column == 0)
            rowHeight = measure.GetTextHeight(canvas, label->GetFont(this), m_controlAreaRect, label->GetText(), 0) +
                        measure.GetTextHeight(canvas, edit->GetFont(this), m_controlAreaRect, "|", 0) + 2 * border + 18;
        column += SpanOf(*edit);
        const bool nextStartsRow = i + 1 < elements.size() && elements[i + 1].second->GetStartNewRow();
        if (nextStartsRow || column == 4) {
            total += rowHeight;
            column = 0;
        }
    }
    return total;
}

void CVRKScreenEditFields::Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) {
    CVRKScreenNavigateBtnsBase::Layout(canvas, designMode, rect, origin);
    if (!canvas || !canvas->IsWindow())
        return;
    SetDefaultIDs();
    m_pCanvas = canvas;
    m_nTabCounter = 1;
    auto* top = dynamic_cast<CVRKCtrlStaticText*>(FindControl(kTopText));
    auto* bottom = dynamic_cast<CVRKCtrlStaticText*>(FindControl(kBottomText));
    if (!top || !bottom)
        return;
    top->SetPrefixProcessing(0);
    bottom->SetPrefixProcessing(0);

    struct Element {
        int slot;
        CVRKCtrlStaticText* label;
        CVRKCtrlEditField* edit;
        CVRKCtrlButton* button;
        CRect labelRect, editRect, buttonRect;
    };
    std::vector<Element> elements;
    for (int s : m_indexes.GetUsed()) {
        if (s < 0 || s >= kFields)
            continue;
        auto* label = dynamic_cast<CVRKCtrlStaticText*>(FindControl(kFirstLabelID + s));
        auto* edit = dynamic_cast<CVRKCtrlEditField*>(FindControl(kFirstEditID + s));
        auto* button = dynamic_cast<CVRKCtrlButton*>(FindControl(kFirstButtonID + s));
        const CEditFieldSlot& ids = m_slots[s];
        if (label) {
            label->SetText(GetExpandedMessage(ids.LabelID));
            label->SetTabOrder(m_nTabCounter++);
        }
        if (edit) {
            edit->SetMask(GetExpandedMessage(ids.MaskID));
            edit->SetPlaceholder(GetExpandedMessage(ids.MaskPlaceholderID));
            // A variable the project defines shows its value; otherwise the field's message.
            const std::string value = ExpandProjectVariables(edit->GetVariable());
            edit->SetText(value == edit->GetVariable() ? GetExpandedMessage(ids.EditID) : value);
            edit->SetTabOrder(m_nTabCounter++);
        }
        if (button) {
            button->SetText(GetExpandedMessage(ids.ButtonID));
            button->SetTabOrder(m_nTabCounter++);
        }
        if (label && edit && button)
            elements.push_back({s, label, edit, button, {}, {}, {}});
    }
    top->SetText(GetExpandedMessage(kTopMessageID));
    bottom->SetText(GetExpandedMessage(kBottomMessageID));

    const CRect area = m_controlAreaRect;
    const CScreenCrtrMeasure measure;
    const int border = GetSystemMetrics().GetBorderHeight();
    const int columnWidth = (area.Width() - 15) / 4;
    const auto columnLeft = [&](int c) { return area.left + c * (columnWidth + 5); };
    const int topHeight = measure.GetTextHeight(canvas, top->GetFont(this), area, top->GetText(), DT_NOPREFIX);
    CRect topRect{area.left, area.top, area.right, area.top + topHeight};
    const int bottomHeight = measure.GetTextHeight(canvas, bottom->GetFont(this), area, bottom->GetText(), DT_NOPREFIX);
    const int roomTop = area.bottom - GetRowsHeight(canvas);
    if (roomTop < topRect.bottom)
        topRect.bottom = std::max(topRect.top, roomTop);

    int y = topRect.bottom, c = 0, rowTop = 0, rowBottom = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
        Element& e = elements[i];
        if (c > 4)
            c = 0;
        e.labelRect = {columnLeft(std::min(c, 3)), y + 5, 0, 0};
        e.labelRect.bottom = e.labelRect.top + measure.GetTextHeight(canvas, e.label->GetFont(this), area,
                                                                     e.label->GetText(), 0);
        if (c == 0) {
            rowTop = e.labelRect.bottom + 5;
            rowBottom = rowTop + measure.GetTextHeight(canvas, e.edit->GetFont(this), area, "|", 0) + 8 + 2 * border;
        } else {
            e.labelRect.bottom = rowTop - 5;
        }
        const int span = SpanOf(*e.edit);
        const int end = c + span;
        e.editRect = {columnLeft(std::min(c, 3)), rowTop, c < 4 && end < 4 ? columnLeft(end) - 5 : area.right,
                      rowBottom};
        e.labelRect.right = e.editRect.right;
        CRect text{0, 0, area.Width(), area.Height()};
        const int th = std::max(measure.CalcTextRect(canvas, e.button->GetFont(this), text, e.button->GetText(), 0), 0);
        const int tw = text.Width();
        const int buttonWidth =
            std::min(std::max(th + 2 * border, tw + 20 + 2 * border), e.editRect.Width() / 2 - 5);
        e.buttonRect = {e.editRect.right - buttonWidth, e.editRect.top - 1, e.editRect.right, e.editRect.bottom + 1};
        if (e.button->IsVisible())
            e.editRect.right = e.buttonRect.left - 5;
        c += span;
        const bool nextStartsRow = i + 1 < elements.size() && elements[i + 1].edit->GetStartNewRow();
        if (nextStartsRow || c >= 4) {
            c = 0;
            y = rowBottom;
        }
    }

    top->SetRect(topRect);
    bool allFit = true;
    int shown = 0;
    for (Element& e : elements) {
        e.label->SetRect(e.labelRect);
        e.edit->SetRect(e.editRect);
        e.button->SetRect(e.buttonRect);
        if (e.editRect.bottom > area.bottom) {
            e.label->SetVisible(0);
            e.edit->SetVisible(0);
            e.button->SetVisible(0);
            allFit = false;
        } else {
            ++shown;
        }
    }
    CRect bottomRect{area.left, area.bottom - bottomHeight, area.right, area.bottom};
    if (elements.empty()) {
        if (bottomRect.top < topRect.bottom)
            bottomRect.top = topRect.bottom + 5;
        bottom->SetRect(bottomRect);
    } else if (!allFit) {
        bottom->SetVisible(0);
    } else {
        if (bottomRect.top < elements.back().editRect.bottom)
            bottomRect.top = elements.back().editRect.bottom + 5;
        bottom->SetRect(bottomRect);
    }
    if (shown > 0)
        return;
    // Nothing shows: the top text takes what it needs and the first label stands under it.
    topRect.bottom = area.top + std::min(topHeight, area.Height());
    top->SetRect(topRect);
    if (m_indexes.GetCount() > 0)
        if (auto* label = dynamic_cast<CVRKCtrlStaticText*>(FindControl(kFirstLabelID + m_indexes.GetEntry(0)))) {
            label->SetRect({area.left, topRect.bottom + 5, area.right, area.bottom});
            label->SetVisible(1);
        }
}
