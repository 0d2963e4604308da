/*
 * Connects the generic element list page to a radio button screen. A row is a CRadioElement, which
 * the overrides fill from a screen control, change through a dialog and write back. The column,
 * distribution, variable and default values travel through members that ExchangeScreenValues loads
 * and saves. The default selection depends on the rows, so RebuildChoices runs after loading and
 * after rows change. The screen is held by plain pointer and must outlive the page.
 */
#include "screenedit/ui/ScreenPropsRadioButtons.h"

#include "common/ui/VRKEdit.h"
#include "screenedit/ui/ScreenRadioButtonProps.h"

#include <QComboBox>
#include <QFormLayout>

#include <algorithm>

namespace {

// Shared by the list specification and Renumber so that both name the same string. The number has
// at least two digits.
constexpr const char* kLabelFormat = "IDS_CTRL_RADIO_BUTTON_%.2d";

const SElementListSpec kRadioButtonsSpec = {
    "Radio buttons",
    CVRKScreenRadioButtons::kOptions,
    "VRK7_CB_RADIO_BUTTONS",
    "RadioButton",
    {kLabelFormat},
    "RADIO_BUTTONS_SCREEN_PROPERTIES",
    "RadioButtonsList",
    {"ID", "Label"},
    {146, 81},
    {"Add a radio button", "Remove selected radio button(s)", "Edit selected radio button",
     "Move selected radio button up", "Move selected radio button down"},
};

} // namespace

CScreenPropsRadioButtons::CScreenPropsRadioButtons(CVRKScreenRadioButtons* screen)
    : CElementListPageOf(kRadioButtonsSpec, new CRadioElementsListCtrl, screen), m_pRadios(screen) {
    AddColumnOptions(m_nCols, m_nDistribute);
    m_default = new QComboBox(this);
    Options()->addRow(QStringLiteral("Default selection:"), m_default);
    m_variable = new CVRKEdit(this);
    Options()->addRow(QStringLiteral("Store the result in session variable:"), m_variable);
    // The activated signal comes from a user's choice and not from code, so refilling the box in
    // RebuildChoices does not pass through here. The item data is the control ID, not the row.
    connect(m_default, &QComboBox::activated, this, [this](int choice) { m_nDefault = m_default->itemData(choice).toInt(); });
}

// The ID counts from 0 and the caption from 1: index 4 gives ID 4 and IDS_CTRL_RADIO_BUTTON_05.
void CScreenPropsRadioButtons::Renumber(CRadioElement& record, int index) const {
    record.m_nID = index;
    record.m_strCaption = FormatIndexed(kLabelFormat, index + 1);
}

std::unique_ptr<CRadioElement> CScreenPropsRadioButtons::RecordFromScreen(int index) const {
    const CVRKCtrlBase* radio = m_pRadios->FindControl(CVRKScreenRadioButtons::kFirstOptionID + index);
    if (!radio)
        return nullptr;
    auto record = std::make_unique<CRadioElement>();
    Renumber(*record, index);
    record->m_bEnabled = uint8_t(radio->IsEnabled());
    record->m_bVisible = uint8_t(radio->IsVisible());
    return record;
}

void CScreenPropsRadioButtons::RecordToScreen(const CRadioElement& record) {
    CVRKCtrlBase* radio = m_pRadios->FindControl(CVRKScreenRadioButtons::kFirstOptionID + record.m_nID);
    if (!radio)
        return;
    radio->SetEnabled(record.m_bEnabled);
    radio->SetVisible(record.m_bVisible);
}

std::unique_ptr<CRadioElement> CScreenPropsRadioButtons::RunAddDialog(int index) {
    // The screen must already have a control for this index; without one no dialog opens and
    // nothing is added.
    if (!m_pRadios->FindControl(CVRKScreenRadioButtons::kFirstOptionID + index))
        return nullptr;
    CScreenRadioButtonProps dialog(this);
    dialog.m_nNumber = index;
    dialog.m_pScreen = m_pRadios;
    if (dialog.DoModal() != IDOK)
        return nullptr;
    auto record = std::make_unique<CRadioElement>();
    Renumber(*record, index);
    record->m_bEnabled = uint8_t(dialog.m_nEnabled);
    record->m_bVisible = uint8_t(dialog.m_nVisible);
    return record;
}

bool CScreenPropsRadioButtons::RunEditDialog(CRadioElement& record) {
    CScreenRadioButtonProps dialog(this);
    dialog.m_nNumber = record.m_nID;
    dialog.m_nEnabled = record.m_bEnabled;
    dialog.m_nVisible = record.m_bVisible;
    dialog.m_pScreen = m_pRadios;
    if (dialog.DoModal() != IDOK)
        return false;
    // Copied back after OK alone, so a cancelled dialog leaves the record as it was.
    record.m_bEnabled = uint8_t(dialog.m_nEnabled);
    record.m_bVisible = uint8_t(dialog.m_nVisible);
    return true;
}

void CScreenPropsRadioButtons::ExchangeScreenValues(bool save) {
    if (save) {
        m_pRadios->SetDistribute(m_nDistribute);
        m_pRadios->SetCols(m_nCols);
        m_pRadios->SetVariable(m_strVariable);
        m_pRadios->SetDefaultSelection(m_nDefault);
        return;
    }
    m_nDistribute = m_pRadios->GetDistribute();
    m_nCols = m_pRadios->GetCols();
    m_strVariable = m_pRadios->GetVariable();
    m_nDefault = m_pRadios->GetDefaultSelection();
    // Must follow the reading of m_nDefault, which it checks against the rows. A default without a
    // row becomes kNoSelection here, and the next save writes that to the screen.
    RebuildChoices();
}

void CScreenPropsRadioButtons::ExchangeOptions(CDataExchange& dx) { DDX_Text(dx, m_variable, m_strVariable); }

void CScreenPropsRadioButtons::RebuildChoices() {
    std::vector<std::pair<std::string, int>> choices;
    for (const auto& record : Records())
        choices.emplace_back(FormatIndexed("CTRL_RADIO_BUTTON_%.2d", record->m_nID + 1),
                             CVRKScreenRadioButtons::kFirstOptionID + record->m_nID);
    // Zero padding makes the text order match the number order, with 02 before 10. "NONE" is
    // inserted after the sort, which would otherwise put it last.
    std::sort(choices.begin(), choices.end());
    choices.insert(choices.begin(), {"NONE", kNoSelection});
    m_default->clear();
    int selected = 0;
    for (const auto& [text, value] : choices) {
        // The count before adding is the row this item will get. With IDs 0 and 2 listed and the
        // latter the default, the rows are NONE, 01 and 03, and selected becomes 2. If nothing
        // matches, it stays 0, the "NONE" row.
        if (value == m_nDefault)
            selected = m_default->count();
        m_default->addItem(QString::fromStdString(text), value);
    }
    m_default->setCurrentIndex(selected);
    m_nDefault = m_default->itemData(selected).toInt();
}
