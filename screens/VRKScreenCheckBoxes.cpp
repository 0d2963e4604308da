#include "screens/VRKScreenCheckBoxes.h"

#include "common/QNXMLDocument.h"
#include "model/base/XMLValues.h"
#include "platform/TextMetrics.h"
#include "screens/ScreenCrtrMeasure.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlCheckBox.h"
#include "screens/VRKCtrlStaticText.h"

#include <algorithm>

VRK_IMPLEMENT_SERIAL(CCheckBoxInfo, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)
VRK_IMPLEMENT_SERIAL(CVRKScreenCheckBoxes, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {
constexpr int kTopText = 203, kBottomText = 204;
constexpr const char* kTopMessageID = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS";
constexpr const char* kBottomMessageID = "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS";
constexpr const char* kCaptionFormat = "IDS_CTRL_CHECK_BOX_%.2d";
constexpr const char* kCaptionDefault = "Option %.2d";
} // namespace

void CCheckBoxInfo::Serialize(CArchive& ar) {
    int32_t version = 1;
    if (ar.IsStoring()) {
        ar << version << int32_t(m_nID);
        ar.WriteString(m_strLocCaption);
        ar.WriteString(m_strVariable);
        ar << int32_t(m_nEnabled) << int32_t(m_nVisible) << int32_t(m_nChecked);
        return;
    }
    int32_t id = 0, enabled = 0, visible = 0, checked = 0;
    ar >> version >> id;
    m_strLocCaption = ar.ReadString();
    m_strVariable = ar.ReadString();
    ar >> enabled >> visible >> checked;
    m_nID = id;
    m_nEnabled = enabled;
    m_nVisible = visible;
    m_nChecked = checked;
}

bool CCheckBoxInfo::WriteXML(CXMLOutput out) const {
    out.Open("CheckBox");
    out.AddNumber("ID", int32_t(m_nID));
    out.AddChild("LocCaption", m_strLocCaption);
    out.AddChild("Variable", m_strVariable);
    out.AddNumber("Enabled", int32_t(m_nEnabled));
    out.AddNumber("Visible", int32_t(m_nVisible));
    out.AddNumber("Checked", int32_t(m_nChecked));
    out.Close();
    return true;
}

bool CCheckBoxInfo::ReadXML(CQNXMLDocument& doc) {
    if (doc.GetChildElementName() != "CheckBox")
        return true;
    doc.EnterElement();
    int32_t value = 0;
    if (ReadXMLInt(doc, "ID", value))
        m_nID = value;
    ReadXMLString(doc, "LocCaption", m_strLocCaption);
    ReadXMLString(doc, "Variable", m_strVariable);
    if (ReadXMLInt(doc, "Enabled", value))
        m_nEnabled = value;
    if (ReadXMLInt(doc, "Visible", value))
        m_nVisible = value;
    if (ReadXMLInt(doc, "Checked", value))
        m_nChecked = value;
    doc.LeaveElement();
    return true;
}

CVRKScreenCheckBoxes::CVRKScreenCheckBoxes() {
    CVRKScreenCheckBoxes::CreateDefaults();
    m_nCols = 4;
    m_nDistribute = 1;
}

CVRKScreenBase* CVRKScreenCheckBoxes::Create(bool) { return new CVRKScreenCheckBoxes; }

void CVRKScreenCheckBoxes::SetDefaultIDs() {
    for (int k = 0; k < kBoxes; ++k)
        m_captionIDs[k] = FormatIndexed(kCaptionFormat, k + 1);
}

void CVRKScreenCheckBoxes::CreateDefaults() {
    CVRKScreenNavigateBtnsBase::CreateDefaults();
    m_indexes.ClearEntries();
    m_indexes.SetCount(0);
    SetDefaultIDs();
    m_nType = SCREEN_TYPE_CHECKBOXES;
    m_pCanvas = nullptr;
    m_nTabCounter = 0;
    const auto addText = [this](int id, const char* messageID) {
        auto* text = new CVRKCtrlStaticText;
        text->SetID(id);
        text->SetHeading(0);
        text->SetPrefixProcessing(0);
        text->SetTabOrder(m_nTabCounter);
        text->SetText(GetExpandedMessage(messageID));
        AddControl(text);
    };
    addText(kTopText, kTopMessageID);
    for (int k = 0; k < kBoxes; ++k) {
        auto* box = new CVRKCtrlCheckBox;
        box->SetID(kFirstBoxID + k);
        box->SetText(GetExpandedMessage(m_captionIDs[k]));
        box->SetVisible(0);
        box->SetEnabled(0);
        box->SetVariable(FormatIndexed("check%.2d", k + 1));
        box->SetTabOrder(m_nTabCounter++);
        AddControl(box);
    }
    addText(kBottomText, kBottomMessageID);
}

void CVRKScreenCheckBoxes::PutDefaultMessages(CObjectList<CVRKMessageID>& messages) {
    CVRKScreenNavigateBtnsBase::PutDefaultMessages(messages);
    SetMessageInList(messages, kTopMessageID, "Please select from the following options: ");
    SetMessageInList(messages, kBottomMessageID, "Note: You may select as many options as you want.\r\n");
    for (int n = 1; n <= kBoxes; ++n)
        SetMessageInList(messages, FormatIndexed(kCaptionFormat, n), FormatIndexed(kCaptionDefault, n));
}

void CVRKScreenCheckBoxes::RemoveUnusedMessages() {
    for (int k = 0; k < kBoxes; ++k)
        if (!m_indexes.IsUsed(k))
            RemoveMessageFromAllLanguages(FormatIndexed(kCaptionFormat, k + 1));
}

void CVRKScreenCheckBoxes::AddMissingTypeMessages() {
    for (int n = 1; n <= kBoxes; ++n)
        AddMessageToAllLanguages(FormatIndexed(kCaptionFormat, n), FormatIndexed(kCaptionDefault, n));
}

void CVRKScreenCheckBoxes::RemoveCheckBox(int number) {
    if (!m_indexes.IsUsed(number))
        return;
    if (auto* box = dynamic_cast<CVRKCtrlCheckBox*>(FindControl(kFirstBoxID + number)); box && number < kBoxes) {
        box->SetText(GetExpandedMessage(m_captionIDs[number]));
        box->SetVisible(1);
        box->SetEnabled(1);
    }
    m_indexes.Remove(number);
}

int CVRKScreenCheckBoxes::WriteTypeXML(CXMLOutput out) {
    m_indexes.WriteXML(out, "NumCheckBoxes", "Check%d");
    out.AddNumber("Cols", int32_t(m_nCols));
    out.AddNumber("Distribute", int32_t(m_nDistribute));
    return 1;
}

int CVRKScreenCheckBoxes::ReadTypeXML(CQNXMLDocument& doc) {
    m_indexes.ReadXML(doc, "NumCheckBoxes", "Check%d");
    int32_t value = 0;
    if (ReadXMLInt(doc, "Cols", value))
        m_nCols = value;
    if (ReadXMLInt(doc, "Distribute", value))
        m_nDistribute = value;
    return 1;
}

void CVRKScreenCheckBoxes::Serialize(CArchive& ar) {
    CVRKScreenNavigateBtnsBase::Serialize(ar);
    m_indexes.Serialize(ar);
    int32_t cols = m_nCols, distribute = m_nDistribute;
    if (ar.IsStoring()) {
        ar << cols << distribute;
    } else {
        ar >> cols >> distribute;
        m_nCols = cols;
        m_nDistribute = distribute;
    }
}

int CVRKScreenCheckBoxes::GetRowsHeight(CScreenCanvas* canvas) {
    const int count = m_indexes.GetCount();
    if (count == 0 || m_nCols <= 0 || !canvas || !canvas->IsWindow())
        return 0;
    const int rows = (count + m_nCols - 1) / m_nCols;
    auto* box = dynamic_cast<CVRKCtrlCheckBox*>(FindControl(kFirstBoxID + m_indexes.GetEntry(0)));
    if (!box)
        return 0;
    const int h = CScreenCrtrMeasure().GetTextHeight(canvas, box->GetFont(this), m_controlAreaRect, "||", 0);
    return (h < 10 ? 17 : h + 7) * rows;
}

void CVRKScreenCheckBoxes::Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) {
    CVRKScreenNavigateBtnsBase::Layout(canvas, designMode, rect, origin);
    if (!canvas || !canvas->IsWindow())
        return;
    SetDefaultIDs();
    m_pCanvas = canvas;
    m_nTabCounter = 1;
    auto* top = dynamic_cast<CVRKCtrlStaticText*>(FindControl(kTopText));
    if (!top)
        return;
    top->SetPrefixProcessing(0);
    const std::vector<int> used = m_indexes.GetUsed();
    const auto boxOf = [this](int number) {
        return number >= 0 && number < kBoxes ? dynamic_cast<CVRKCtrlCheckBox*>(FindControl(kFirstBoxID + number))
                                              : nullptr;
    };
    for (int number : used)
        if (CVRKCtrlCheckBox* box = boxOf(number)) {
            box->SetText(GetExpandedMessage(m_captionIDs[number]));
            box->SetTabOrder(m_nTabCounter++);
        }
    auto* bottom = dynamic_cast<CVRKCtrlStaticText*>(FindControl(kBottomText));
    if (!bottom)
        return;
    bottom->SetPrefixProcessing(0);
    top->SetText(GetExpandedMessage(kTopMessageID));
    bottom->SetText(GetExpandedMessage(kBottomMessageID));

    // Four columns at most, and at least one: the width is shared out by the count.
    m_nCols = std::clamp(m_nCols, 1, 4);
    const CRect area = m_controlAreaRect;
    const CScreenCrtrMeasure measure;
    const int columnWidth = (area.right - 5 * m_nCols - area.left + 5) / m_nCols;
    const auto columnLeft = [&](int c) { return area.left + c * (columnWidth + 5); };

    CRect topRect = area;
    topRect.bottom = area.top + measure.GetTextHeight(canvas, top->GetFont(this), area, top->GetText(), DT_NOPREFIX);
    const int bottomHeight = measure.GetTextHeight(canvas, bottom->GetFont(this), area, bottom->GetText(), DT_NOPREFIX);
    const int rows = GetRowsHeight(canvas);
    if (topRect.bottom > area.bottom - rows)
        topRect.bottom = std::max(topRect.top, area.bottom - rows - 10);
    int limit = area.bottom;
    if (rows < area.Height() - bottomHeight - topRect.Height() - 10)
        limit = area.bottom - bottomHeight;

    std::vector<CRect> placed(used.size());
    int y = topRect.bottom + 10, c = 0;
    const auto place = [&](size_t i, CVRKCtrlCheckBox& box) {
        CRect probe = area;
        const int rowHeight = std::max(measure.CalcTextRect(canvas, box.GetFont(this), probe, "||", 0), 10) + 2;
        placed[i] = CRect{columnLeft(c), y + 5, c < m_nCols - 1 ? columnLeft(c + 1) - 5 : area.right, y + 5 + rowHeight};
        return rowHeight;
    };
    for (size_t i = 0; i < used.size(); ++i) {
        CVRKCtrlCheckBox* box = boxOf(used[i]);
        if (!box)
            continue;
        if (m_nDistribute == 1) {
            if (y >= limit)
                break;
            place(i, *box);
            if (++c == m_nCols) {
                c = 0;
                y = placed[i].bottom;
            }
        } else {
            if (c >= m_nCols)
                break;
            const int rowHeight = place(i, *box);
            y = placed[i].bottom;
            if (y >= limit) {
                y = topRect.bottom + 10;
                ++c;
            }
            if (i + 1 < used.size() && y + rowHeight + 5 > limit) {
                y = topRect.bottom + 10;
                ++c;
            }
        }
    }

    top->SetRect(topRect);
    bool allFit = true;
    int lowest = area.top;
    for (size_t i = 0; i < used.size(); ++i) {
        CVRKCtrlCheckBox* box = boxOf(used[i]);
        if (!box)
            continue;
        box->SetRect(placed[i]);
        box->SetColumnWidthLimit(placed[i].Width());
        lowest = std::max(lowest, placed[i].bottom);
        if (placed[i].bottom > area.bottom) {
            box->SetVisible(0);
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
    } else {
        bottomRect.top = std::max(area.bottom - bottomHeight, lowest + 5);
    }
    bottom->SetRect(bottomRect);
}
