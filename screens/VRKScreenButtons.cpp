#include "screens/VRKScreenButtons.h"

#include "common/QNXMLDocument.h"
#include "model/base/XMLValues.h"
#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "screens/ScreenCrtrMeasure.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlButton.h"
#include "screens/VRKCtrlStaticText.h"

#include <algorithm>

VRK_IMPLEMENT_SERIAL(CButtonTextInfo, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)
VRK_IMPLEMENT_SERIAL(CVRKScreenButtons, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {
constexpr int kTopText = 203, kBottomText = 204;
constexpr const char* kTopMessageID = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS";
constexpr const char* kBottomMessageID = "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS";
constexpr const char* kButtonFormat = "IDS_CTRL_BUTTON_%.2d";
constexpr const char* kLabelFormat = "IDS_CTRL_STATICTEXT_LABEL_%.2d";
constexpr const char* kButtonDefault = "Button %.2d";
constexpr const char* kLabelDefault = "Use this text to describe what happens when you click on button %.2d.";
} // namespace

void CButtonTextInfo::Serialize(CArchive& ar) {
    int32_t version = 1;
    if (ar.IsStoring()) {
        ar << version << int32_t(m_nID);
        ar.WriteString(m_strButtonText);
        ar.WriteString(m_strStaticText);
        ar << int32_t(m_nEnabled) << int32_t(m_nVisible);
        return;
    }
    int32_t id = 0, enabled = 0, visible = 0;
    ar >> version >> id;
    m_strButtonText = ar.ReadString();
    m_strStaticText = ar.ReadString();
    ar >> enabled >> visible;
    m_nID = id;
    m_nEnabled = enabled;
    m_nVisible = visible;
}

bool CButtonTextInfo::WriteXML(CXMLOutput out) const {
    out.Open("ButtonText");
    out.AddNumber("ID", int32_t(m_nID));
    out.AddChild("ButtonText", m_strButtonText);
    out.AddChild("StaticText", m_strStaticText);
    out.AddNumber("Enabled", int32_t(m_nEnabled));
    out.AddNumber("Visible", int32_t(m_nVisible));
    out.Close();
    return true;
}

bool CButtonTextInfo::ReadXML(CQNXMLDocument& doc) {
    if (doc.GetChildElementName() != "ButtonText")
        return true;
    doc.EnterElement();
    int32_t value = 0;
    if (ReadXMLInt(doc, "ID", value))
        m_nID = value;
    ReadXMLString(doc, "ButtonText", m_strButtonText);
    ReadXMLString(doc, "StaticText", m_strStaticText);
    if (ReadXMLInt(doc, "Enabled", value))
        m_nEnabled = value;
    if (ReadXMLInt(doc, "Visible", value))
        m_nVisible = value;
    doc.LeaveElement();
    return true;
}

CVRKScreenButtons::CVRKScreenButtons() { CVRKScreenButtons::CreateDefaults(); }

CVRKScreenBase* CVRKScreenButtons::Create(bool) { return new CVRKScreenButtons; }

void CVRKScreenButtons::SetDefaultIDs() {
    for (int k = 0; k < kButtons; ++k) {
        m_records[k].m_strButtonText = FormatIndexed(kButtonFormat, k + 1);
        m_records[k].m_strStaticText = FormatIndexed(kLabelFormat, k + 1);
    }
}

void CVRKScreenButtons::CreateDefaults() {
    CVRKScreenNavigateBtnsBase::CreateDefaults();
    m_indexes.ClearEntries();
    m_indexes.SetCount(0);
    SetDefaultIDs();
    m_nType = SCREEN_TYPE_BUTTONS;
    m_nButtonHeight = 30;
    m_nButtonWidth = 60;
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
    for (int k = 0; k < kButtons; ++k) {
        auto* button = new CVRKCtrlButton;
        button->SetID(kFirstButtonID + k);
        button->SetText(GetExpandedMessage(m_records[k].m_strButtonText));
        button->SetVisible(0);
        button->SetEnabled(0);
        button->SetTabOrder(m_nTabCounter++);
        AddControl(button);
        auto* label = new CVRKCtrlStaticText;
        label->SetID(kFirstLabelID + k);
        label->SetText(GetExpandedMessage(m_records[k].m_strStaticText));
        label->SetVisible(0);
        label->SetEnabled(0);
        label->SetHeading(0);
        label->SetTabOrder(m_nTabCounter++);
        AddControl(label);
    }
    addText(kBottomText, kBottomMessageID, m_nTabCounter);
}

void CVRKScreenButtons::PutDefaultMessages(CObjectList<CVRKMessageID>& messages) {
    CVRKScreenNavigateBtnsBase::PutDefaultMessages(messages);
    SetMessageInList(messages, kTopMessageID, "");
    SetMessageInList(messages, kBottomMessageID, "");
    for (int n = 1; n <= kButtons; ++n) {
        SetMessageInList(messages, FormatIndexed(kButtonFormat, n), FormatIndexed(kButtonDefault, n));
        SetMessageInList(messages, FormatIndexed(kLabelFormat, n), FormatIndexed(kLabelDefault, n));
    }
}

void CVRKScreenButtons::RemoveUnusedMessages() {
    for (int k = 0; k < kButtons; ++k)
        if (!m_indexes.IsUsed(k)) {
            RemoveMessageFromAllLanguages(FormatIndexed(kButtonFormat, k + 1));
            RemoveMessageFromAllLanguages(FormatIndexed(kLabelFormat, k + 1));
        }
}

void CVRKScreenButtons::AddMissingTypeMessages() {
    for (int n = 1; n <= kButtons; ++n) {
        AddMessageToAllLanguages(FormatIndexed(kButtonFormat, n), FormatIndexed(kButtonDefault, n));
        AddMessageToAllLanguages(FormatIndexed(kLabelFormat, n), FormatIndexed(kLabelDefault, n));
    }
}

void CVRKScreenButtons::RemoveButton(int number) {
    if (number < 0 || number >= kButtons || !m_indexes.IsUsed(number))
        return;
    if (auto* button = dynamic_cast<CVRKCtrlButton*>(FindControl(kFirstButtonID + number))) {
        button->SetText(GetExpandedMessage(m_records[number].m_strButtonText));
        button->SetVisible(1);
        button->SetEnabled(1);
    }
    m_indexes.Remove(number);
}

int CVRKScreenButtons::WriteTypeXML(CXMLOutput out) {
    m_indexes.WriteXML(out, "NumButtons", "Button%d");
    out.AddNumber("Height", int32_t(m_nButtonHeight));
    out.AddNumber("Width", int32_t(m_nButtonWidth));
    return 1;
}

int CVRKScreenButtons::ReadTypeXML(CQNXMLDocument& doc) {
    m_indexes.ReadXML(doc, "NumButtons", "Button%d");
    int32_t value = 0;
    if (ReadXMLInt(doc, "Height", value))
        m_nButtonHeight = value;
    if (ReadXMLInt(doc, "Width", value))
        m_nButtonWidth = value;
    return 1;
}

void CVRKScreenButtons::Serialize(CArchive& ar) {
    CVRKScreenNavigateBtnsBase::Serialize(ar);
    m_indexes.Serialize(ar);
    int32_t height = m_nButtonHeight, width = m_nButtonWidth;
    if (ar.IsStoring()) {
        ar << height << width;
    } else {
        ar >> height >> width;
        m_nButtonHeight = height;
        m_nButtonWidth = width;
    }
}

int CVRKScreenButtons::GetButtonsHeight(CScreenCanvas* canvas) const {
    if (m_indexes.GetCount() == 0 || !canvas || !canvas->IsWindow())
        return 0;
    return (m_nButtonHeight + 5) * m_indexes.GetCount();
}

int CVRKScreenButtons::GetMaxLabelHeight(CScreenCanvas* canvas) {
    if (m_indexes.GetCount() == 0 || !canvas)
        return 0;
    const CRect area = m_controlAreaRect;
    const CRect labelArea{area.left + m_nButtonWidth + 5, area.top, area.right, area.bottom};
    int tallest = 0;
    for (int k : m_indexes.GetUsed())
        if (auto* label = k >= 0 && k < kButtons ? dynamic_cast<CVRKCtrlStaticText*>(FindControl(kFirstLabelID + k))
                                                 : nullptr)
            tallest = std::max(tallest, CScreenCrtrMeasure().GetTextHeight(canvas, label->GetFont(this), labelArea,
                                                                           label->GetText(), 0));
    return tallest;
}

bool CVRKScreenButtons::ShrinkTopTextRect(CRect& rect, int needed) const {
    if (rect.Height() <= 0)
        return false;
    bool fit = false;
    do {
        --rect.bottom;
        fit = rect.bottom - rect.top + needed < m_controlAreaRect.Height();
    } while (!fit && rect.Height() > 0);
    return fit;
}

void CVRKScreenButtons::Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) {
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
    const auto buttonOf = [this](int k) {
        return k >= 0 && k < kButtons ? dynamic_cast<CVRKCtrlButton*>(FindControl(kFirstButtonID + k)) : nullptr;
    };
    const auto labelOf = [this](int k) {
        return k >= 0 && k < kButtons ? dynamic_cast<CVRKCtrlStaticText*>(FindControl(kFirstLabelID + k)) : nullptr;
    };
    for (int k : used) {
        if (CVRKCtrlButton* button = buttonOf(k)) {
            button->SetText(GetExpandedMessage(m_records[k].m_strButtonText));
            button->SetTabOrder(m_nTabCounter++);
        }
        if (CVRKCtrlStaticText* label = labelOf(k)) {
            label->SetText(GetExpandedMessage(m_records[k].m_strStaticText));
            label->SetTabOrder(m_nTabCounter++);
        }
    }
    top->SetText(GetExpandedMessage(kTopMessageID));
    bottom->SetText(GetExpandedMessage(kBottomMessageID));

    const CRect area = m_controlAreaRect;
    const CScreenCrtrMeasure measure;
    const int border = GetSystemMetrics().GetBorderHeight();
    CRect topRect{area.left, area.top, area.right,
                  area.top + measure.GetTextHeight(canvas, top->GetFont(this), area, top->GetText(), DT_NOPREFIX)};
    const int bottomHeight = measure.GetTextHeight(canvas, bottom->GetFont(this), area, bottom->GetText(), DT_NOPREFIX);
    const int limit = area.bottom - GetButtonsHeight(canvas);
    if (topRect.bottom > limit)
        topRect.bottom = std::max(topRect.top, limit - 10);
    int rowHeight = std::max(m_nButtonHeight, GetMaxLabelHeight(canvas));

    struct Placed {
        CRect button, label;
    };
    std::vector<Placed> placed(used.size());
    // One row per listed number: the button at the left, its label beside it.
    const auto placeAll = [&](int y, bool second) {
        for (size_t i = 0; i < used.size(); ++i) {
            CVRKCtrlButton* button = buttonOf(used[i]);
            CVRKCtrlStaticText* label = labelOf(used[i]);
            if (!button || !label)
                continue;
            CRect b{area.left, y + 5, 0, 0};
            b.right = b.left + std::min(m_nButtonWidth, area.Width());
            b.bottom = b.top + std::min(m_nButtonHeight, area.Height());
            CRect l{b.right + 5, 0, area.right, 0};
            const CRect measureIn = second ? CRect{area.left, area.top, area.right, area.bottom}
                                           : CRect{l.left, area.top, l.right, area.bottom};
            const int th = measure.GetTextHeight(canvas, label->GetFont(this), measureIn, label->GetText(), 0);
            const int bh = b.Height();
            l.top = th < bh ? b.top + (bh / 2 - th / 2) : b.top + border;
            l.bottom = std::min(l.top + (second ? std::min(th, rowHeight) : rowHeight), area.bottom);
            placed[i] = {b, l};
            y = std::max(b.bottom, l.bottom);
        }
    };
    placeAll(topRect.bottom + 10, false);

    const int count = int(used.size());
    if (count > 0 && count < kButtons) {
        const size_t last = used.size() - 1;
        const int lastBottom = std::max(placed[last].button.bottom, placed[last].label.bottom);
        if (lastBottom > area.bottom) {
            const bool ends = used.front() >= 0 && used.front() < kButtons && used.back() >= 0 && used.back() < kButtons;
            if (ends) {
                bool fit = ShrinkTopTextRect(topRect, lastBottom - placed.front().button.top + 10);
                while (!fit && rowHeight > m_nButtonHeight) {
                    --rowHeight;
                    fit = (border + rowHeight + 5) * count < area.Height();
                }
            }
            placeAll(topRect.bottom == area.top ? area.top : topRect.bottom + 5, true);
        }
    }

    top->SetRect(topRect);
    bool allFit = true;
    for (size_t i = 0; i < used.size(); ++i) {
        CVRKCtrlButton* button = buttonOf(used[i]);
        CVRKCtrlStaticText* label = labelOf(used[i]);
        if (!button || !label)
            continue;
        button->SetRect(placed[i].button);
        label->SetRect(placed[i].label);
        if (placed[i].button.bottom > area.bottom || placed[i].label.bottom > area.bottom) {
            button->SetVisible(0);
            label->SetVisible(0);
            allFit = false;
        }
    }
    CRect bottomRect{area.left, area.bottom - bottomHeight, area.right, area.bottom};
    if (used.empty()) {
        if (bottomRect.top < topRect.bottom)
            bottomRect.top = topRect.bottom + 5;
        bottom->SetRect(bottomRect);
        return;
    }
    const CVRKCtrlButton* lastButton = buttonOf(used.back());
    const CVRKCtrlStaticText* lastLabel = labelOf(used.back());
    if (!allFit || !lastButton || !lastLabel) {
        bottom->SetVisible(0);
        return;
    }
    const int lastBottom = std::max(placed.back().button.bottom, placed.back().label.bottom);
    if (bottomRect.top < lastBottom)
        bottomRect.top = lastBottom + 5;
    bottom->SetRect(bottomRect);
}
