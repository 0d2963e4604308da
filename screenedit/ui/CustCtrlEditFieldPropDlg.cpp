/*
 * Edits an edit field whose input style decides which other settings can be used. Settings are
 * copied in by the constructor, exchanged with the widgets and written back by ApplyToControl.
 * Three text boxes also carry language messages, each with its own ID from MessageID.
 * ApplyInputStyle runs once at the start and again on each click of a style button, to keep the
 * mask boxes and multi-line in step with the style.
 */
#include "screenedit/ui/CustCtrlEditFieldPropDlg.h"

#include "common/ui/VRKEdit.h"
#include "model/base/StaticLanguageManager.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/QtText.h"
#include "screens/VRKCtrlEditField.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>

CCustCtrlEditFieldPropDlg::CCustCtrlEditFieldPropDlg(CVRKCtrlEditField& control, CVRKScreenBase* screen,
                                                     QWidget* parent)
    : CCustCtrlPropDlg(control, screen, "CUSTOM_EDIT_FIELD_PROPERTIES", true, parent),
      m_strVariable(control.GetVariable()), m_nMode(control.GetMode()), m_strMask(control.GetMask()),
      m_strPlaceholder(control.GetPlaceholder()), m_nTextAlign(control.GetTextAlign()),
      m_nMultiLine(control.GetStyle() == 1 ? 1 : 0), m_strMaskID(control.GetMaskMessageID()),
      m_strPlaceholderID(control.GetPlaceholderMessageID()) {
    // The order of these calls must match kDefaultTextBox, kMaskBox and kPlaceholderBox, which are
    // used as indexes 0, 1 and 2 into the boxes.
    AddTextBox("Default text:", "");
    AddTextBox("Mask:", "");
    AddTextBox("Placeholder:", "");
    m_variable = new CVRKEdit(this);
    Settings()->addRow(QStringLiteral("Store in session variable:"), m_variable);
    const char* styleNames[] = {"Standard", "Password", "Input mask"};
    auto* styles = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_styles[i] = new QRadioButton(QString::fromLatin1(styleNames[i]), this);
        styles->addWidget(m_styles[i]);
        // Qt emits clicked for a user's click but not for setChecked, so the refresh at the end of
        // ApplyInputStyle does not call it again.
        connect(m_styles[i], &QAbstractButton::clicked, this, [this] { ApplyInputStyle(); });
    }
    Settings()->addRow(QStringLiteral("Input style:"), styles);
    const char* alignNames[] = {"Left", "Center", "Right"};
    auto* aligns = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_aligns[i] = new QRadioButton(QString::fromLatin1(alignNames[i]), this);
        aligns->addWidget(m_aligns[i]);
    }
    // Each row of radio buttons is its own group.
    auto* alignGroup = new QWidget(this);
    alignGroup->setLayout(aligns);
    Settings()->addRow(QStringLiteral("Alignment:"), alignGroup);
    m_multiLine = new QCheckBox(QStringLiteral("Multi-line"), this);
    Settings()->addRow(m_multiLine);
}

std::string CCustCtrlEditFieldPropDlg::MessageID(size_t index) const {
    return index == kMaskBox ? m_strMaskID : index == kPlaceholderBox ? m_strPlaceholderID : CCustCtrlPropDlg::MessageID(0);
}

bool CCustCtrlEditFieldPropDlg::OnInitDialog() {
    const bool result = CCustCtrlPropDlg::OnInitDialog();
    // Must follow the base call: ApplyInputStyle first reads the widgets into the members, so they
    // have to show the control's values by then.
    ApplyInputStyle();
    return result;
}

void CCustCtrlEditFieldPropDlg::ApplyInputStyle() {
    // Reads the clicked style into m_nMode before it is tested. With multi-line ticked, a click on
    // Password makes m_nMode 1, disables both mask boxes, turns m_nMultiLine from 1 to 0 and locks
    // its box; the last UpdateData then shows it unticked. Going back to Standard unlocks the box
    // but does not tick it again.
    UpdateData(true);
    EnableTextBox(kMaskBox, m_nMode == kInputMask);
    EnableTextBox(kPlaceholderBox, m_nMode == kInputMask);
    if (m_nMode == kPassword)
        m_nMultiLine = 0;
    m_multiLine->setEnabled(m_nMode != kPassword);
    UpdateData(false);
}

void CCustCtrlEditFieldPropDlg::ExchangeSettings(CDataExchange& dx) {
    CCustCtrlPropDlg::ExchangeSettings(dx);
    DDX_Text(dx, m_variable, m_strVariable);
    DDX_Radio(dx, {m_styles[0], m_styles[1], m_styles[2]}, m_nMode);
    // The mask and the placeholder are the control's own first, then the language's texts.
    DDX_Text(dx, TextBox(kMaskBox), m_strMask);
    DDX_Text(dx, TextBox(kPlaceholderBox), m_strPlaceholder);
    DDX_Radio(dx, {m_aligns[0], m_aligns[1], m_aligns[2]}, m_nTextAlign);
    DDX_Check(dx, m_multiLine, m_nMultiLine);
}

void CCustCtrlEditFieldPropDlg::ExchangeLanguageTexts(bool save) {
    CStaticLanguageManager* texts = SelectPickerLanguage();
    if (!texts)
        return;
    // Covers the default text too, so the base version is not called.
    for (size_t box : {kDefaultTextBox, kMaskBox, kPlaceholderBox}) {
        if (save)
            texts->SetMessage(MessageID(box), FromQt(TextBox(box)->text()));
        else
            TextBox(box)->setText(ToQt(ShownText(*texts, MessageID(box))));
    }
}

void CCustCtrlEditFieldPropDlg::ApplyToControl(CVRKCtrlEditField& control) const {
    ApplyCommon(control);
    control.SetVariable(m_strVariable);
    control.SetMode(m_nMode);
    control.SetMask(m_strMask);
    control.SetPlaceholder(m_strPlaceholder);
    control.SetTextAlign(m_nTextAlign);
    // Mirrors the constructor, where only style 1 counts as multi-line.
    control.SetStyle(m_nMultiLine ? 1 : 0);
}
