#include "screens/VRKScreenRadioButtons.h"

#include "common/QNXMLDocument.h"
#include "model/base/XMLValues.h"
#include "platform/TextMetrics.h"
#include "screens/ScreenCrtrMeasure.h"
#include "screens/ScreenCtrlMsg.h"
#include "screens/ScreenProject.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlRadioButton.h"
#include "screens/VRKCtrlStaticText.h"

#include <algorithm>

VRK_IMPLEMENT_SERIAL(CVRKScreenRadioButtons, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {
constexpr int kTopText = 203, kBottomText = 204;
constexpr const char* kTopMessageID = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS";
constexpr const char* kBottomMessageID = "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS";
constexpr const char* kOptionFormat = "IDS_CTRL_RADIO_BUTTON_%.2d";
constexpr const char* kOptionDefault = "Option %.2d";
} // namespace

CVRKScreenRadioButtons::CVRKScreenRadioButtons() { CVRKScreenRadioButtons::CreateDefaults(); }

CVRKScreenBase* CVRKScreenRadioButtons::Create(bool) { return new CVRKScreenRadioButtons; }

void CVRKScreenRadioButtons::SetDefaultIDs() {
    for (int s = 0; s < kOptions; ++s)
        m_messageIDs[s] = FormatIndexed(kOptionFormat, s + 1);
}

void CVRKScreenRadioButtons::CreateDefaults() {
    CVRKScreenNavigateBtnsBase::CreateDefaults();
    m_indexes.ClearEntries();
    m_indexes.SetCount(0);
    SetDefaultIDs();
    m_nType = SCREEN_TYPE_RADIOBUTTONS;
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
    for (int s = 0; s < kOptions; ++s) {
        auto* option = new CVRKCtrlRadioButton;
        option->SetID(kFirstOptionID + s);
        option->SetText(GetExpandedMessage(m_messageIDs[s]));
        option->SetVisible(0);
        option->SetEnabled(0);
        option->SetChecked(false);
        option->SetGroup(1);
        option->SetRange(kFirstOptionID, kFirstOptionID + kOptions - 1);
        option->SetTabOrder(m_nTabCounter++);
        AddControl(option);
    }
    addText(kBottomText, kBottomMessageID, m_nTabCounter);
}

void CVRKScreenRadioButtons::PutDefaultMessages(CObjectList<CVRKMessageID>& messages) {
    CVRKScreenNavigateBtnsBase::PutDefaultMessages(messages);
    SetMessageInList(messages, kTopMessageID, "Please select one of the following options:");
    SetMessageInList(messages, kBottomMessageID, "");
    for (int n = 1; n <= kOptions; ++n)
        SetMessageInList(messages, FormatIndexed(kOptionFormat, n), FormatIndexed(kOptionDefault, n));
}

void CVRKScreenRadioButtons::RemoveUnusedMessages() {
    for (int s = 0; s < kOptions; ++s)
        if (!m_indexes.IsUsed(s))
            RemoveMessageFromAllLanguages(FormatIndexed(kOptionFormat, s + 1));
}

void CVRKScreenRadioButtons::AddMissingTypeMessages() {
    for (int n = 1; n <= kOptions; ++n)
        AddMessageToAllLanguages(FormatIndexed(kOptionFormat, n), FormatIndexed(kOptionDefault, n));
}

void CVRKScreenRadioButtons::RemoveRadioButton(int slot) {
    if (slot < 0 || slot >= kOptions || !m_indexes.IsUsed(slot))
        return;
    if (auto* option = dynamic_cast<CVRKCtrlRadioButton*>(FindControl(kFirstOptionID + slot))) {
        option->SetText(GetExpandedMessage(m_messageIDs[slot]));
        option->SetVisible(1);
        option->SetEnabled(1);
    }
    m_indexes.Remove(slot);
}

int CVRKScreenRadioButtons::WriteTypeXML(CXMLOutput out) {
    m_indexes.WriteXML(out, "NumRadioButtons", "Radio%d");
    out.AddNumber("Cols", int32_t(m_nCols));
    out.AddNumber("Distribute", int32_t(m_nDistribute));
    out.AddNumber("DefaultSelection", int32_t(m_nDefaultSelection));
    out.AddChild("Variable", m_strVariable);
    return 1;
}

int CVRKScreenRadioButtons::ReadTypeXML(CQNXMLDocument& doc) {
    m_indexes.ReadXML(doc, "NumRadioButtons", "Radio%d");
    int32_t value = 0;
    if (ReadXMLInt(doc, "Cols", value))
        m_nCols = value;
    if (ReadXMLInt(doc, "Distribute", value))
        m_nDistribute = value;
    if (ReadXMLInt(doc, "DefaultSelection", value))
        m_nDefaultSelection = value;
    ReadXMLString(doc, "Variable", m_strVariable);
    return 1;
}

void CVRKScreenRadioButtons::Serialize(CArchive& ar) {
    CVRKScreenNavigateBtnsBase::Serialize(ar);
    m_indexes.Serialize(ar);
    int32_t cols = m_nCols, distribute = m_nDistribute, selection = m_nDefaultSelection;
    if (ar.IsStoring()) {
        ar << cols << distribute << selection;
        ar.WriteString(m_strVariable);
    } else {
        ar >> cols >> distribute >> selection;
        m_strVariable = ar.ReadString();
        m_nCols = cols;
        m_nDistribute = distribute;
        m_nDefaultSelection = selection;
    }
}

void CVRKScreenRadioButtons::OnCtrlMessage(CScreenCtrlMsg* message) {
    if (message && message->m_nMsgID == CTRLMSG_CLICKED && message->m_nCtrlID >= kFirstOptionID &&
        message->m_nCtrlID < kFirstOptionID + kOptions) {
        auto* option = dynamic_cast<CVRKCtrlRadioButton*>(FindControl(message->m_nCtrlID));
        if (option && option->IsEnabled() && option->GetChecked())
            SetProjectSessionVariable(m_strVariable, std::to_string(message->m_nCtrlID));
        m_nDefaultSelection = message->m_nCtrlID;
    }
    CVRKScreenNavigateBtnsBase::OnCtrlMessage(message);
}

int CVRKScreenRadioButtons::GetRowsHeight(CScreenCanvas* canvas) {
    const int count = m_indexes.GetCount();
    if (count == 0 || m_nCols <= 0 || !canvas || !canvas->IsWindow())
        return 0;
    auto* option = dynamic_cast<CVRKCtrlRadioButton*>(FindControl(kFirstOptionID + m_indexes.GetEntry(0)));
    if (!option)
        return 0;
    const int rows = (count + m_nCols - 1) / m_nCols;
    const int h = std::max(
        CScreenCrtrMeasure().GetTextHeight(canvas, option->GetFont(this), m_controlAreaRect, "||", 0), 10);
    return rows * (h + 7);
}

void CVRKScreenRadioButtons::Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) {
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
    const std::vector<int> used = m_indexes.GetUsed();
    const auto optionOf = [this](int slot) {
        return slot >= 0 && slot < kOptions ? dynamic_cast<CVRKCtrlRadioButton*>(FindControl(kFirstOptionID + slot))
                                            : nullptr;
    };
    for (int slot : used)
        if (CVRKCtrlRadioButton* option = optionOf(slot)) {
            option->SetText(GetExpandedMessage(m_messageIDs[slot]));
            option->SetTabOrder(m_nTabCounter++);
            option->SetChecked(option->GetID() == m_nDefaultSelection);
        }
    top->SetText(GetExpandedMessage(kTopMessageID));
    bottom->SetText(GetExpandedMessage(kBottomMessageID));

    // Four columns at most, and at least one: the width is shared out by the count.
    m_nCols = std::clamp(m_nCols, 1, 4);
    const CRect area = m_controlAreaRect;
    const CScreenCrtrMeasure measure;
    const int columnWidth = (area.Width() - 5 * m_nCols + 5) / m_nCols;
    const auto columnLeft = [&](int c) { return area.left + c * (columnWidth + 5); };

    CRect topRect = area;
    topRect.bottom = area.top + measure.GetTextHeight(canvas, top->GetFont(this), area, top->GetText(), DT_NOPREFIX);
    const int bottomHeight = measure.GetTextHeight(canvas, bottom->GetFont(this), area, bottom->GetText(), DT_NOPREFIX);
    const int rows = GetRowsHeight(canvas);
    if (topRect.bottom > area.bottom - rows - 10)
        topRect.bottom = std::max(topRect.top, area.bottom - rows - 10);
    int lowestLine = area.bottom;
    if (area.Height() - bottomHeight - topRect.Height() - 10 > rows)
        lowestLine = area.bottom - bottomHeight;

    std::vector<CRect> placed(used.size());
    int y = topRect.bottom + 10, c = 0;
    const auto place = [&](size_t i, CVRKCtrlRadioButton& option) {
        const int h = std::max(measure.GetTextHeight(canvas, option.GetFont(this), area, "||", 0), 10);
        placed[i] = CRect{columnLeft(c), y + 5, c < m_nCols - 1 ? columnLeft(c + 1) - 5 : area.right, y + 5 + h + 2};
        return h;
    };
    for (size_t i = 0; i < used.size(); ++i) {
        CVRKCtrlRadioButton* option = optionOf(used[i]);
        if (!option)
            continue;
        if (m_nDistribute == 1) {
            if (y >= lowestLine)
                break;
            place(i, *option);
            if (++c == m_nCols) {
                c = 0;
                y = placed[i].bottom;
            }
        } else {
            if (c >= m_nCols)
                break;
            const int h = place(i, *option);
            y = placed[i].bottom;
            if (y >= lowestLine) {
                ++c;
                y = topRect.bottom + 10;
            }
            if (i + 1 < used.size() && y + h + 7 > lowestLine) {
                ++c;
                y = topRect.bottom + 10;
            }
        }
    }

    top->SetRect(topRect);
    bool allFit = true;
    int lowest = area.top;
    for (size_t i = 0; i < used.size(); ++i) {
        CVRKCtrlRadioButton* option = optionOf(used[i]);
        if (!option)
            continue;
        option->SetRect(placed[i]);
        option->SetTextWidthLimit(placed[i].Width());
        lowest = std::max(lowest, placed[i].bottom);
        if (placed[i].bottom > area.bottom) {
            option->SetVisible(0);
            allFit = false;
        }
    }
    CRect bottomRect{area.left, area.bottom - bottomHeight, area.right, area.bottom};
    if (used.empty()) {
        if (bottomRect.top < topRect.bottom)
            bottomRect.top = topRect.bottom + 5;
    } else if (!allFit) {
        bottom->SetVisible(0);
        return;
    } else if (bottomRect.top < lowest) {
        bottomRect.top = lowest + 5;
    }
    bottom->SetRect(bottomRect);
}
