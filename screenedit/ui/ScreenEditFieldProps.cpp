/*
 * Builds the edit field dialog, moves its settings to and from the members, and keeps three text
 * boxes enabled to match the choices shown. OnInitDialog applies that rule once the controls are
 * filled, and clicks on the style buttons or Show button apply it again through
 * UpdateEditControls. That method reads the controls, not the members, because a click does not
 * update the members.
 */
#include "screenedit/ui/ScreenEditFieldProps.h"

#include "common/ui/VRKEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>

CScreenEditFieldProps::CScreenEditFieldProps(QWidget* parent)
    : CScreenElementPropsDlg("Edit Field Properties", "EDIT_FIELD_PROPERTIES", parent) {
    // The five calls must stay in the order of kLabelBox to kPlaceholderBox, which serve as
    // indexes into these boxes.
    AddTextBox("Label:", "IDS_CTRL_STATICTEXT_LABEL_%.2d");
    AddTextBox("Default text:", "IDS_CTRL_EDIT_%.2d");
    AddTextBox("Button text:", "IDS_CTRL_BUTTON_%.2d");
    AddTextBox("Input mask:", "IDS_CTRL_EDIT_MASK_%.2d");
    AddTextBox("Mask placeholder:", "IDS_CTRL_EDIT_MASK_PLACE_HOLDER_%.2d");

    m_variable = new CVRKEdit(this);
    Settings()->addRow(QStringLiteral("Session variable:"), m_variable);
    const char* styles[] = {"Standard", "Password", "Input mask"};
    const char* alignments[] = {"Left", "Center", "Right"};
    auto* styleRow = new QHBoxLayout;
    auto* alignRow = new QHBoxLayout;
    // Each set of radio buttons gets a parent widget of its own: Qt makes buttons with the same
    // parent exclusive, so under one parent a choice of alignment would clear the input style.
    auto* styleGroup = new QWidget(this);
    auto* alignGroup = new QWidget(this);
    styleGroup->setLayout(styleRow);
    alignGroup->setLayout(alignRow);
    for (int i = 0; i < 3; ++i) {
        m_style[i] = new QRadioButton(QString::fromLatin1(styles[i]), styleGroup);
        styleRow->addWidget(m_style[i]);
        // The clicked signal is not emitted by setChecked, so filling the controls does not run
        // the update half way through.
        connect(m_style[i], &QRadioButton::clicked, this, [this] { UpdateEditControls(); });
        m_align[i] = new QRadioButton(QString::fromLatin1(alignments[i]), alignGroup);
        alignRow->addWidget(m_align[i]);
    }
    Settings()->addRow(QStringLiteral("Input style:"), styleGroup);
    Settings()->addRow(QStringLiteral("Alignment:"), alignGroup);
    m_startNewRow = new QCheckBox(QStringLiteral("Start a new row"), this);
    m_columns = new QLineEdit(this);
    Settings()->addRow(m_startNewRow);
    Settings()->addRow(QStringLiteral("Width in columns (1-4):"), m_columns);
    m_showButton = new QCheckBox(QStringLiteral("Show button"), this);
    m_enabled = new QCheckBox(QStringLiteral("Enabled"), this);
    m_visible = new QCheckBox(QStringLiteral("Visible"), this);
    Settings()->addRow(m_showButton);
    Settings()->addRow(m_enabled);
    Settings()->addRow(m_visible);
    connect(m_showButton, &QCheckBox::clicked, this, [this] { UpdateEditControls(); });
}

bool CScreenEditFieldProps::OnInitDialog() {
    CScreenElementPropsDlg::OnInitDialog();
    UpdateEditControls();
    return true;
}

void CScreenEditFieldProps::ExchangeSettings(CDataExchange& dx) {
    DDX_Check(dx, m_enabled, m_nEnabled);
    DDX_Check(dx, m_showButton, m_nShowButton);
    DDX_Check(dx, m_visible, m_nVisible);
    DDX_Text(dx, m_variable, m_strVariable);
    DDX_Radio(dx, {m_style[0], m_style[1], m_style[2]}, m_nInputStyle);
    DDX_Radio(dx, {m_align[0], m_align[1], m_align[2]}, m_nAlignment);
    DDX_Check(dx, m_startNewRow, m_nStartNewRow);
    DDX_Text(dx, m_columns, m_nColumns);
    // The range check follows the read of the same box, since it tests the number just stored in
    // m_nColumns.
    DDV_MinMaxInt(dx, m_columns, m_nColumns, 1, 4);
}

void CScreenEditFieldProps::UpdateEditControls() {
    // The texts are stored as a save would store them; the settings are read from the
    // controls without the save's range check, so a click never brings up its message.
    ExchangeLanguageTexts(true);
    const bool button = m_showButton->isChecked();
    const bool mask = m_style[kInputMask]->isChecked();
    EnableTextBox(kButtonBox, button);
    EnableTextBox(kMaskBox, mask);
    EnableTextBox(kPlaceholderBox, mask);
}
