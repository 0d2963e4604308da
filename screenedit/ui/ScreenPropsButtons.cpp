/*
 * Fits the shared element-list page to the buttons of one screen. A record is a detached copy of
 * one button: its zero-based index, two text IDs and two state flags. The overrides make records
 * from the screen's controls, let a dialog change them and write them back. The index ties
 * everything together, since the button and its label are found at their first control ID plus the
 * index. The common height and width travel separately, from the spin boxes through two members to
 * the screen.
 */
#include "screenedit/ui/ScreenPropsButtons.h"

#include "screenedit/ui/ScreenButtonProps.h"
#include "screens/VRKCtrlBase.h"

#include <QFormLayout>
#include <QSpinBox>

namespace {

// Numbers in the text IDs start at 1 and have two digits, so index 0 gives IDS_CTRL_BUTTON_01.
constexpr const char* kButtonFormat = "IDS_CTRL_BUTTON_%02d";
constexpr const char* kLabelFormat = "IDS_CTRL_STATICTEXT_LABEL_%02d";

const SElementListSpec kButtonsSpec = {
    "Buttons",
    CVRKScreenButtons::kButtons,
    "VRK7_CB_BUTTONS",
    "ButtonText",
    {kButtonFormat, kLabelFormat},
    "BUTTONS_SCREEN_PROPERTIES",
    "ButtonList",
    {"ID", "Label", "Description"},
    {117, 85, 204},
    {"Add a button", "Remove selected button", "Edit selected button", "Move selected button up",
     "Move selected button down"},
};

} // namespace

CScreenPropsButtons::CScreenPropsButtons(CVRKScreenButtons* screen)
    : CElementListPageOf(kButtonsSpec, new CButtonInfoListCtrl, screen), m_pButtons(screen) {
    m_height = new QSpinBox(this);
    m_width = new QSpinBox(this);
    // QSpinBox clamps values to its range, so a screen height of 600 is shown as 500 and saved as
    // 500.
    m_height->setRange(1, 500);
    m_width->setRange(1, 500);
    Options()->addRow(QStringLiteral("Height:"), m_height);
    Options()->addRow(QStringLiteral("Width:"), m_width);
}

CScreenIndexList& CScreenPropsButtons::Indexes() const { return m_pButtons->GetIndexes(); }

// Changes only the index and the text IDs derived from it; the state flags stay with the record
// when it moves. Index 2 gives IDS_CTRL_BUTTON_03 and IDS_CTRL_STATICTEXT_LABEL_03.
void CScreenPropsButtons::Renumber(CButtonTextInfo& record, int index) const {
    record.m_nID = index;
    record.m_strButtonText = FormatIndexed(kButtonFormat, index + 1);
    record.m_strStaticText = FormatIndexed(kLabelFormat, index + 1);
}

std::unique_ptr<CButtonTextInfo> CScreenPropsButtons::RecordFromScreen(int index) const {
    const CVRKCtrlBase* button = m_pButtons->FindControl(CVRKScreenButtons::kFirstButtonID + index);
    if (!button)
        return nullptr;
    auto record = std::make_unique<CButtonTextInfo>();
    Renumber(*record, index);
    // The states come from the button alone. RecordToScreen gives the label the same ones, so a
    // label that differed is brought into line when the record is written.
    record->m_nEnabled = button->IsEnabled();
    record->m_nVisible = button->IsVisible();
    return record;
}

void CScreenPropsButtons::RecordToScreen(const CButtonTextInfo& record) {
    CVRKCtrlBase* button = m_pButtons->FindControl(CVRKScreenButtons::kFirstButtonID + record.m_nID);
    if (!button)
        return;
    button->SetEnabled(record.m_nEnabled);
    button->SetVisible(record.m_nVisible);
    if (CVRKCtrlBase* label = m_pButtons->FindControl(CVRKScreenButtons::kFirstLabelID + record.m_nID)) {
        label->SetEnabled(record.m_nEnabled);
        label->SetVisible(record.m_nVisible);
    }
}

std::unique_ptr<CButtonTextInfo> CScreenPropsButtons::RunAddDialog(int index) {
    // Checked before the dialog opens, so the user is not asked about a button that the screen
    // cannot hold.
    if (!m_pButtons->FindControl(CVRKScreenButtons::kFirstButtonID + index))
        return nullptr;
    CScreenButtonProps dialog(this);
    dialog.m_nNumber = index;
    dialog.m_pScreen = m_pButtons;
    if (dialog.DoModal() != IDOK)
        return nullptr;
    auto record = std::make_unique<CButtonTextInfo>();
    Renumber(*record, index);
    record->m_nEnabled = dialog.m_nEnabled;
    record->m_nVisible = dialog.m_nVisible;
    return record;
}

bool CScreenPropsButtons::RunEditDialog(CButtonTextInfo& record) {
    CScreenButtonProps dialog(this);
    dialog.m_nNumber = record.m_nID;
    dialog.m_nEnabled = record.m_nEnabled;
    dialog.m_nVisible = record.m_nVisible;
    dialog.m_pScreen = m_pButtons;
    // On Cancel the record keeps its old flags, because they are copied back only after OK.
    if (dialog.DoModal() != IDOK)
        return false;
    record.m_nEnabled = dialog.m_nEnabled;
    record.m_nVisible = dialog.m_nVisible;
    return true;
}

void CScreenPropsButtons::RemoveFromScreen(int index) { m_pButtons->RemoveButton(index); }

// The members link this method with ExchangeOptions. Saving needs ExchangeOptions first, to read
// the boxes, and then this one; loading needs the opposite order.
void CScreenPropsButtons::ExchangeScreenValues(bool save) {
    if (save) {
        m_pButtons->SetButtonHeight(m_nButtonHeight);
        m_pButtons->SetButtonWidth(m_nButtonWidth);
    } else {
        m_nButtonHeight = m_pButtons->GetButtonHeight();
        m_nButtonWidth = m_pButtons->GetButtonWidth();
    }
}

void CScreenPropsButtons::ExchangeOptions(CDataExchange& dx) {
    if (dx.m_bSaveAndValidate) {
        m_nButtonHeight = m_height->value();
        m_nButtonWidth = m_width->value();
    } else {
        m_height->setValue(m_nButtonHeight);
        m_width->setValue(m_nButtonWidth);
    }
}
