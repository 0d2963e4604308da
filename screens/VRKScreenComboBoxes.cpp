#include "screens/VRKScreenComboBoxes.h"

#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "screens/ScreenCrtrMeasure.h"
#include "screens/ScreenProject.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlComboBox.h"
#include "screens/VRKCtrlStaticText.h"

#include <algorithm>

VRK_IMPLEMENT_SERIAL(CVRKScreenComboBoxes, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {
constexpr int kTopText = 203, kBottomText = 204;
constexpr const char* kTopMessageID = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS";
constexpr const char* kBottomMessageID = "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS";
constexpr const char* kLabelFormat = "IDS_CTRL_STATICTEXT_LABEL_%.2d";
constexpr const char* kDefaultFormat = "IDS_CTRL_COMBOBOX_%.2d_DEFAULT";
constexpr const char* kItemsFormat = "IDS_CTRL_COMBOBOX_%.2d_ITEMS";
} // namespace

CVRKScreenComboBoxes::CVRKScreenComboBoxes() { CVRKScreenComboBoxes::CreateDefaults(); }

CVRKScreenBase* CVRKScreenComboBoxes::Create(bool) { return new CVRKScreenComboBoxes; }

void CVRKScreenComboBoxes::SetDefaultIDs() {
    for (int k = 0; k < kElements; ++k)
        m_slots[k] = {FormatIndexed(kLabelFormat, k + 1), FormatIndexed(kDefaultFormat, k + 1),
                      FormatIndexed(kItemsFormat, k + 1)};
}

void CVRKScreenComboBoxes::CreateDefaults() {
    CVRKScreenNavigateBtnsBase::CreateDefaults();
    m_indexes.ClearEntries();
    m_indexes.SetCount(0);
    SetDefaultIDs();
    m_nType = SCREEN_TYPE_COMBOBOXES;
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
    for (int k = 0; k < kElements; ++k) {
        auto* label = new CVRKCtrlStaticText;
        label->SetID(kFirstLabelID + k);
        label->SetText(GetExpandedMessage(m_slots[k].LabelID));
        label->SetVisible(0);
        label->SetEnabled(0);
        label->SetHeading(0);
        label->SetTabOrder(m_nTabCounter++);
        AddControl(label);
        auto* combo = new CVRKCtrlComboBox;
        combo->SetID(kFirstComboID + k);
        combo->SetText(GetExpandedMessage(m_slots[k].DefaultID));
        combo->SetItemsFromText(GetExpandedMessage(m_slots[k].ItemsID));
        combo->SetVisible(0);
        combo->SetEnabled(0);
        combo->SetShowShortcutFolders(0);
        combo->SetPerUser(0);
        combo->SetVariable(FormatIndexed("%%Combo%.2d%%", k + 1));
        combo->SetTabOrder(m_nTabCounter++);
        AddControl(combo);
    }
    addText(kBottomText, kBottomMessageID);
}

void CVRKScreenComboBoxes::PutDefaultMessages(CObjectList<CVRKMessageID>& messages) {
    CVRKScreenNavigateBtnsBase::PutDefaultMessages(messages);
    SetMessageInList(messages, kTopMessageID, "");
    SetMessageInList(messages, kBottomMessageID, "");
    for (int n = 1; n <= kElements; ++n) {
        SetMessageInList(messages, FormatIndexed(kLabelFormat, n), FormatIndexed("Combo %.2d:", n));
        SetMessageInList(messages, FormatIndexed(kDefaultFormat, n), "");
        SetMessageInList(messages, FormatIndexed(kItemsFormat, n), "");
    }
}

void CVRKScreenComboBoxes::RemoveUnusedMessages() {
    for (int k = 0; k < kElements; ++k)
        if (!m_indexes.IsUsed(k))
            for (const char* format : {kLabelFormat, kDefaultFormat, kItemsFormat})
                RemoveMessageFromAllLanguages(FormatIndexed(format, k + 1));
}

void CVRKScreenComboBoxes::AddMissingTypeMessages() {
    // The label's default here has no colon, unlike a new screen's.
    for (int n = 1; n <= kElements; ++n) {
        AddMessageToAllLanguages(FormatIndexed(kLabelFormat, n), FormatIndexed("Combo %.2d", n));
        AddMessageToAllLanguages(FormatIndexed(kDefaultFormat, n), "");
        AddMessageToAllLanguages(FormatIndexed(kItemsFormat, n), "");
    }
}

void CVRKScreenComboBoxes::RemoveComboBox(int number) {
    if (number < 0 || number >= kElements || !m_indexes.IsUsed(number))
        return;
    if (auto* label = dynamic_cast<CVRKCtrlStaticText*>(FindControl(kFirstLabelID + number))) {
        label->SetText(GetExpandedMessage(m_slots[number].LabelID));
        label->SetVisible(1);
        label->SetEnabled(1);
        label->SetHeading(0);
    }
    if (auto* combo = dynamic_cast<CVRKCtrlComboBox*>(FindControl(kFirstComboID + number))) {
        combo->SetText(GetExpandedMessage(m_slots[number].DefaultID));
        combo->SetItemsFromText(GetExpandedMessage(m_slots[number].ItemsID));
        combo->SetVisible(1);
        combo->SetEnabled(1);
    }
    m_indexes.Remove(number);
}

int CVRKScreenComboBoxes::WriteTypeXML(CXMLOutput out) {
    m_indexes.WriteXML(out, "NumComboBoxes", "ComboBox%d");
    return 1;
}

int CVRKScreenComboBoxes::ReadTypeXML(CQNXMLDocument& doc) {
    m_indexes.ReadXML(doc, "NumComboBoxes", "ComboBox%d");
    return 1;
}

void CVRKScreenComboBoxes::Serialize(CArchive& ar) {
    CVRKScreenNavigateBtnsBase::Serialize(ar);
    m_indexes.Serialize(ar);
}

int CVRKScreenComboBoxes::GetRowsHeight(CScreenCanvas* canvas) {
    if (m_indexes.GetCount() == 0 || !canvas || !canvas->IsWindow())
        return 0;
    const CScreenCrtrMeasure measure;
    const int border = GetSystemMetrics().GetBorderHeight();
    int height = 0;
    for (int k : m_indexes.GetUsed()) {
        if (k < 0 || k >= kElements)
            continue;
        auto* label = dynamic_cast<CVRKCtrlStaticText*>(FindControl(kFirstLabelID + k));
        auto* combo = dynamic_cast<CVRKCtrlComboBox*>(FindControl(kFirstComboID + k));
        if (!label || !combo)
            continue;
        height += measure.GetTextHeight(canvas, label->GetFont(this), m_controlAreaRect, label->GetText(), 0) +
                  measure.GetTextHeight(canvas, combo->GetFont(this), m_controlAreaRect, "||", 0) + 2 * border + 18;
    }
    return height;
}

void CVRKScreenComboBoxes::Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) {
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
    const auto labelOf = [this](int k) {
        return k >= 0 && k < kElements ? dynamic_cast<CVRKCtrlStaticText*>(FindControl(kFirstLabelID + k)) : nullptr;
    };
    const auto comboOf = [this](int k) {
        return k >= 0 && k < kElements ? dynamic_cast<CVRKCtrlComboBox*>(FindControl(kFirstComboID + k)) : nullptr;
    };
    for (int k : used) {
        if (CVRKCtrlStaticText* label = labelOf(k)) {
            label->SetText(GetExpandedMessage(m_slots[k].LabelID));
            label->SetTabOrder(m_nTabCounter++);
        }
        if (CVRKCtrlComboBox* combo = comboOf(k)) {
            // A variable the project defines shows its value; otherwise the default text.
            const std::string value = ExpandProjectVariables(combo->GetVariable());
            combo->SetText(value == combo->GetVariable() ? GetExpandedMessage(m_slots[k].DefaultID) : value);
            combo->SetItemsFromText(GetExpandedMessage(m_slots[k].ItemsID));
            combo->SetTabOrder(m_nTabCounter++);
        }
    }
    top->SetText(GetExpandedMessage(kTopMessageID));
    bottom->SetText(GetExpandedMessage(kBottomMessageID));

    const CRect area = m_controlAreaRect;
    const CScreenCrtrMeasure measure;
    const int border = GetSystemMetrics().GetBorderHeight();
    const int topHeight = measure.GetTextHeight(canvas, top->GetFont(this), area, top->GetText(), DT_NOPREFIX);
    CRect topRect{area.left, area.top, area.right, area.top + topHeight};
    const int bottomHeight = measure.GetTextHeight(canvas, bottom->GetFont(this), area, bottom->GetText(), DT_NOPREFIX);
    const int limit = area.bottom - GetRowsHeight(canvas);
    int y = topRect.bottom + 10;
    if (topRect.bottom > limit - 10) {
        topRect.bottom = std::max(topRect.top, limit - 5);
        y = topRect.bottom + 5;
    }

    top->SetRect(topRect);
    bool allFit = true;
    int shown = 0;
    int lowest = area.top;
    for (int k : used) {
        CVRKCtrlStaticText* label = labelOf(k);
        CVRKCtrlComboBox* combo = comboOf(k);
        if (!label || !combo)
            continue;
        CRect labelRect{area.left, y + 5, area.right, 0};
        labelRect.bottom =
            labelRect.top + measure.GetTextHeight(canvas, label->GetFont(this), area, label->GetText(), 0);
        CRect comboRect{area.left, labelRect.bottom + 5, area.right, 0};
        comboRect.bottom =
            comboRect.top + measure.GetTextHeight(canvas, combo->GetFont(this), area, "||", 0) + 2 * border + 8;
        y = comboRect.bottom;
        label->SetRect(labelRect);
        combo->SetRect(comboRect);
        ++shown;
        lowest = std::max(lowest, comboRect.bottom);
        if (comboRect.bottom > area.bottom) {
            label->SetVisible(0);
            combo->SetVisible(0);
            allFit = false;
            --shown;
        }
    }
    CRect bottomRect{area.left, area.bottom - bottomHeight, area.right, area.bottom};
    if (used.empty()) {
        if (bottomRect.top < topRect.bottom)
            bottomRect.top = topRect.bottom + 5;
        bottom->SetRect(bottomRect);
    } else if (!allFit) {
        bottom->SetVisible(0);
    } else {
        if (bottomRect.top < lowest)
            bottomRect.top = lowest + 5;
        bottom->SetRect(bottomRect);
    }
    if (shown > 0)
        return;
    // Nothing shows: the top text takes what it needs and the first label stands under it.
    topRect.bottom = area.top + std::min(topHeight, area.Height());
    top->SetRect(topRect);
    if (!used.empty())
        if (CVRKCtrlStaticText* label = labelOf(used.front())) {
            label->SetRect({area.left, topRect.bottom + 5, area.right, area.bottom});
            label->SetVisible(1);
        }
}
