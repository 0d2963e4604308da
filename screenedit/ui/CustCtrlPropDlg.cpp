/*
 * Gives the control dialogs their shared settings, message handling and write-back. Visible and
 * Enabled travel from the control to members, to the boxes and back, and reach a control only
 * through ApplyCommon. Texts skip the members: they move between the widgets and the tables of the
 * language that SelectPickerLanguage returns. Derived dialogs extend ExchangeSettings by calling
 * it first, and extend or replace ExchangeLanguageTexts.
 */
#include "screenedit/ui/CustCtrlPropDlg.h"

#include "common/ui/VRKEdit.h"
#include "model/base/StaticLanguageManager.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/QtText.h"
#include "screens/VRKCtrlBase.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QPlainTextEdit>

CCustCtrlPropDlg::CCustCtrlPropDlg(CVRKCtrlBase& control, CVRKScreenBase* screen, const char* helpTopic,
                                   bool withEnabled, QWidget* parent)
    : CScreenElementPropsDlg((CVRKCtrlBase::GetTypeName(control.GetType()) + " Properties").c_str(), helpTopic,
                             parent),
      m_strTextID(control.GetMessageID()) {
    m_pScreen = screen;
    m_nVisible = control.IsVisible();
    m_nEnabled = control.IsEnabled();
    m_visibleBox = new QCheckBox(QStringLiteral("Visible"), this);
    Settings()->addRow(m_visibleBox);
    if (withEnabled) {
        m_enabledBox = new QCheckBox(QStringLiteral("Enabled"), this);
        Settings()->addRow(m_enabledBox);
    }
}

std::string CCustCtrlPropDlg::MessageID(size_t) const { return m_strTextID; }

void CCustCtrlPropDlg::ExchangeSettings(CDataExchange& dx) {
    DDX_Check(dx, m_visibleBox, m_nVisible);
    // Without the Enabled box m_nEnabled keeps the value read from the control, and ApplyCommon
    // does not write it.
    if (m_enabledBox)
        DDX_Check(dx, m_enabledBox, m_nEnabled);
}

std::string CCustCtrlPropDlg::ShownText(const CStaticLanguageManager& texts, const std::string& id) {
    const CVRKLanguageFile* language = texts.GetSelectedLanguage();
    return language && language->FindMessage(id) ? texts.GetMessage(id) : std::string();
}

void CCustCtrlPropDlg::ExchangeLanguageTexts(bool save) {
    CStaticLanguageManager* texts = SelectPickerLanguage();
    if (!texts)
        return;
    // Uses TextBox(0), so a dialog that relies on this version must have added a text box.
    if (save)
        texts->SetMessage(m_strTextID, FromQt(TextBox(0)->text()));
    else
        TextBox(0)->setText(ToQt(ShownText(*texts, m_strTextID)));
}

void CCustCtrlPropDlg::LoadLines(QPlainTextEdit* box, const CStaticLanguageManager& texts, const std::string& id) {
    std::string message = ShownText(texts, id);
    // Drops the CR of each CR LF so that only the line feed breaks the line; SaveLines puts it
    // back.
    std::erase(message, '\r');
    box->setPlainText(ToQt(message));
}

void CCustCtrlPropDlg::SaveLines(const QPlainTextEdit* box, CStaticLanguageManager& texts, const std::string& id) {
    std::string joined;
    // Qt's plain text separates lines with a bare line feed, so each one gains a CR: two lines "a"
    // and "b" are stored as a, CR, LF, b.
    for (char c : FromQt(box->toPlainText()))
        joined += c == '\n' ? std::string("\r\n") : std::string(1, c);
    texts.SetMessage(id, joined);
}

void CCustCtrlPropDlg::ApplyCommon(CVRKCtrlBase& control) const {
    control.SetVisible(m_nVisible);
    if (m_enabledBox)
        control.SetEnabled(m_nEnabled);
}
