/*
 * Runs two modal dialogs that change one property of several entries at once, texts in one and
 * install orders in the other. The base class builds the controls, remembers a first-field text
 * per mode and decides when the box is redrawn; the derived classes supply the labels, the data
 * exchange and the box's text. Each dialog works on its own copy of the holder, and
 * UpdateData(true) must bring the fields into it before a preview is read from it. A timer watches
 * the fields, so a preview follows typing.
 */
#include "files/ui/EditMultipleValuesDlg.h"

#include "files/InstallOrderParameters.h"
#include "platform/Prompt.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/QtText.h"
#include "shell/VRKHelpTopicDisplayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// The leading whole number of a text (0 when there is none), held to the 32-bit range.
int32_t LeadingInteger(const std::string& text) {
    // strtoll stops at the first character that does not fit, so "12abc" gives 12; "3000000000" is
    // read in full and then held to 2147483647.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// The box's text: a value a line (Qt's text box breaks lines at "\n" alone).
QString BoxLines(const std::string& text) {
    return ToQt(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

CEditMultipleBaseDlg::CEditMultipleBaseDlg(const char* title, const char* helpTopic, CVRKHelpTopicDisplayer* help,
                                           QWidget* parent)
    : CDialog(parent), m_helpTopic(helpTopic), m_help(help) {
    setWindowTitle(tr(title));
    setSizeGripEnabled(true);
    m_mode = new QComboBox(this);
    m_firstLabel = new QLabel(this);
    m_first = new QLineEdit(this);
    m_firstLabel->setBuddy(m_first);
    m_secondLabel = new QLabel(this);
    m_second = new QLineEdit(this);
    m_secondLabel->setBuddy(m_second);
    m_show[0] = new QRadioButton(tr("Show &original values"), this);
    m_show[1] = new QRadioButton(tr("&Preview changes"), this);
    m_box = new QPlainTextEdit(this);
    m_box->setReadOnly(true);
    m_box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    // Grid row 1 stays free here; the text dialog puts its case check box there.
    auto* layout = new QGridLayout(this);
    auto* modeLabel = new QLabel(tr("&Modify mode:"), this);
    modeLabel->setBuddy(m_mode);
    layout->addWidget(modeLabel, 0, 0);
    layout->addWidget(m_mode, 0, 1);
    layout->addWidget(m_firstLabel, 2, 0);
    layout->addWidget(m_first, 2, 1);
    layout->addWidget(m_secondLabel, 3, 0);
    layout->addWidget(m_second, 3, 1);
    layout->addWidget(m_show[0], 4, 0);
    layout->addWidget(m_show[1], 4, 1);
    layout->addWidget(m_box, 5, 0, 1, 2);
    layout->addWidget(buttons, 6, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(5, 1);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        if (m_help)
            m_help->ShowTopic(m_helpTopic);
    });
    resize(420, 360);
}

// The signals are connected only after the controls are filled, so that filling them sets off no
// mode change or refresh. The field texts are noted as well, or the timer would take them for an
// edit.
bool CEditMultipleBaseDlg::OnInitDialog() {
    InitRemembered();
    CDialog::OnInitDialog();
    m_nShownMode = Mode();
    m_show[m_nShowMode == 0 ? 0 : 1]->setChecked(true);
    Arrange(Mode());
    m_lastFirst = m_first->text();
    m_lastSecond = m_second->text();
    m_box->setPlainText(BoxLines(BoxText()));
    connect(m_mode, &QComboBox::currentIndexChanged, this, &CEditMultipleBaseDlg::OnModeChanged);
    // Switching the radio buttons toggles both; only the one turned on refreshes the box.
    for (int show : {0, 1})
        connect(m_show[show], &QRadioButton::toggled, this, [this, show](bool on) {
            if (!on)
                return;
            m_nShowMode = show;
            Refresh();
        });
    // Only the text dialog makes this check box. It affects the preview alone, so the original
    // values are not redrawn for it.
    if (m_case)
        connect(m_case, &QCheckBox::toggled, this, [this] {
            if (m_nShowMode == 1)
                Refresh();
        });
    SetTimer(kPreviewTimer, kPreviewPeriodMs);
    return true;
}

void CEditMultipleBaseDlg::Refresh() {
    UpdateData(true);
    m_box->setPlainText(BoxLines(BoxText()));
}

// The list already shows the new mode while m_nShownMode still holds the old one, so the first
// field is saved under the old mode before the new mode's text replaces it. Going from mode 1 to 4
// and back restores the text of mode 1. Clamping sends an index of -1 to slot 0.
void CEditMultipleBaseDlg::OnModeChanged(int mode) {
    m_remembered[std::clamp(m_nShownMode, 0, 4)] = FromQt(m_first->text());
    UpdateData(true);
    Arrange(mode);
    m_nShownMode = mode;
    m_first->setText(ToQt(m_remembered[std::clamp(mode, 0, 4)]));
    m_lastFirst = m_first->text();
    Refresh();
}

void CEditMultipleBaseDlg::OnTimer(int id) {
    if (id != kPreviewTimer || m_nShowMode != 1)
        return;
    if (m_first->text() != m_lastFirst) {
        // Noted before the refresh: in the install order dialog a refresh can raise a message, and
        // later ticks must not raise it again for the same text.
        m_lastFirst = m_first->text();
        Refresh();
    } else if (m_second->text() != m_lastSecond) {
        m_lastSecond = m_second->text();
        Refresh();
    }
}

void CEditMultipleBaseDlg::OnCancel() {
    KillTimer(kPreviewTimer);
    CDialog::OnCancel();
}

// Texts.

CEditMultipleValuesDlg::CEditMultipleValuesDlg(const CMultiPropString& holder, CVRKHelpTopicDisplayer* help,
                                               QWidget* parent)
    : CEditMultipleBaseDlg("Edit Multiple Values", "EDIT_MULTIPLE_VALUES", help, parent), m_Holder(holder) {
    // The position in this list is the modify mode, so the order must match the labels in Arrange
    // and the holder's mode numbers.
    ModeList()->addItems({tr("Use original values"), tr("Change all"), tr("Append to all"), tr("Prepend to all"),
                          tr("Search and replace")});
    m_case = new QCheckBox(tr("Case &sensitive"), this);
    static_cast<QGridLayout*>(layout())->addWidget(m_case, 1, 1);
}

void CEditMultipleValuesDlg::InitRemembered() {
    const auto& values = m_Holder.m_CollectedValues;
    // With exactly one collected value, Change all starts from it; otherwise the field starts
    // empty.
    m_remembered[1] = values.size() == 1 ? values.front() : std::string();
}

void CEditMultipleValuesDlg::DoDataExchange(CDataExchange& dx) {
    int mode = m_Holder.m_nModifyMode;
    DDX_CBIndex(dx, ModeList(), mode);
    m_Holder.m_nModifyMode = mode;
    DDX_Text(dx, FirstEdit(), m_Holder.m_strText);
    DDX_Text(dx, SecondEdit(), m_Holder.m_strReplace);
    DDX_Check(dx, m_case, m_Holder.m_bCaseSensitive);
}

void CEditMultipleValuesDlg::Arrange(int mode) {
    static const char* const labels[] = {"", "&Change all to:", "&Text to append:", "&Text to prepend:", "&Search for:"};
    // Mode 0 and an index out of range have no label, so this test also guards the access to
    // labels.
    const bool first = mode >= 1 && mode <= 4;
    FirstLabel()->setVisible(first);
    FirstEdit()->setVisible(first);
    if (first)
        FirstLabel()->setText(tr(labels[mode]));
    const bool replace = mode == CMultiPropString::searchReplace;
    SecondLabel()->setText(tr("&Replace with:"));
    SecondLabel()->setVisible(replace);
    SecondEdit()->setVisible(replace);
    m_case->setVisible(replace);
}

std::string CEditMultipleValuesDlg::BoxText() {
    return m_nShowMode == 0 ? m_Holder.GetCollectedValuesText() : m_Holder.GetPreviewText();
}

void CEditMultipleValuesDlg::OnOK() {
    KillTimer(kPreviewTimer);
    UpdateData(true);
    EndDialog(IDOK);
}

// Install orders.

CEditMultipleInstallOrdersDlg::CEditMultipleInstallOrdersDlg(const CMultiPropInstallOrder& holder,
                                                             CVRKHelpTopicDisplayer* help, QWidget* parent)
    : CEditMultipleBaseDlg("Edit Multiple Install Orders", "EDIT_MULTIPLE_INSTALL_ORDER_VALUES", help, parent),
      m_Holder(holder) {
    ModeList()->addItems(
        {tr("Use original values"), tr("Change all"), tr("Add to all"), tr("Subtract from all"), tr("Renumber")});
}

void CEditMultipleInstallOrdersDlg::InitRemembered() {
    const auto& orders = m_Holder.m_CollectedOrders;
    // Change all offers the single collected order or else 1000, and Renumber starts at 1000; the
    // slots for adding and subtracting are not set here.
    m_remembered[1] = orders.size() == 1 ? std::to_string(orders.front()) : "1000";
    m_remembered[4] = "1000";
}

void CEditMultipleInstallOrdersDlg::DoDataExchange(CDataExchange& dx) {
    int mode = m_Holder.m_nModifyMode;
    DDX_CBIndex(dx, ModeList(), mode);
    m_Holder.m_nModifyMode = mode;
    if (dx.m_bSaveAndValidate) {
        // Text that is no number becomes 0 here without complaint; CheckParameters looks at the
        // raw text instead.
        m_Holder.m_nValue = LeadingInteger(FromQt(FirstEdit()->text()));
        m_Holder.m_nStep = LeadingInteger(FromQt(SecondEdit()->text()));
    } else {
        FirstEdit()->setText(QString::number(m_Holder.m_nValue));
        SecondEdit()->setText(QString::number(m_Holder.m_nStep));
    }
}

void CEditMultipleInstallOrdersDlg::Arrange(int mode) {
    static const char* const labels[] = {"", "&Change all to:", "&Amount to add:", "&Amount to subtract:",
                                         "Start &at:"};
    const bool first = mode >= 1 && mode <= 4;
    FirstLabel()->setVisible(first);
    FirstEdit()->setVisible(first);
    if (first)
        FirstLabel()->setText(tr(labels[mode]));
    const bool step = mode == CMultiPropInstallOrder::renumber;
    SecondLabel()->setText(tr("&Step size:"));
    SecondLabel()->setVisible(step);
    SecondEdit()->setVisible(step);
}

// Checks the raw field texts together with the holder, which carries the mode, so UpdateData(true)
// has to run first. On a bad value it shows the message, selects the field's text and moves the
// focus there.
bool CEditMultipleInstallOrdersDlg::CheckParameters() {
    const CInstallOrderParameterCheck check =
        CheckInstallOrderParameters(m_Holder, FromQt(FirstEdit()->text()), FromQt(SecondEdit()->text()));
    if (check.field == CInstallOrderParameterCheck::none)
        return true;
    ShowMessage(check.message, "Invalid Parameters", MB_OK | MB_ICONEXCLAMATION);
    QLineEdit* edit = check.field == CInstallOrderParameterCheck::first ? FirstEdit() : SecondEdit();
    edit->selectAll();
    edit->setFocus();
    return false;
}

std::string CEditMultipleInstallOrdersDlg::BoxText() {
    // Original values need no check. In preview a bad parameter brings up the message and leaves
    // the error text in the box.
    if (m_nShowMode == 0)
        return m_Holder.GetCollectedValuesText();
    return CheckParameters() ? m_Holder.GetPreviewText() : "Error!\r\n";
}

void CEditMultipleInstallOrdersDlg::OnOK() {
    UpdateData(true);
    // The timer is stopped only after the check, because a failed one leaves the dialog open and
    // the preview must go on following the fields.
    if (!CheckParameters())
        return;
    KillTimer(kPreviewTimer);
    EndDialog(IDOK);
}
