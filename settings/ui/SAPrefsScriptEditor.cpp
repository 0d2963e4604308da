/*
 * Ties three check boxes to the page's three int members; only the exchange moves values between
 * them, so a click changes no member by itself.
 */
#include "settings/ui/SAPrefsScriptEditor.h"

#include <QCheckBox>
#include <QVBoxLayout>

CSAPrefsScriptEditor::CSAPrefsScriptEditor(QWidget* parent)
    : CSAPrefsSubDlg("Script Editor", "PREFERENCES_SCRIPT_EDITOR", parent),
      m_autoSyntaxCheck(new QCheckBox("Check the syntax automatically", this)),
      m_doubleClickEdits(new QCheckBox("A double click on an action opens its properties", this)),
      m_confirmCancel(new QCheckBox("Confirm Cancel when scripts were changed", this)) {
    auto* layout = new QVBoxLayout(this);
    // The order in the braces is the order from top to bottom; the stretch added after the loop
    // takes up the spare height.
    for (QCheckBox* box : {m_autoSyntaxCheck, m_doubleClickEdits, m_confirmCancel})
        layout->addWidget(box);
    layout->addStretch(1);
}

void CSAPrefsScriptEditor::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_autoSyntaxCheck, AutoSyntaxCheck);
    DDX_Check(dx, m_doubleClickEdits, DoubleClickEditsAction);
    DDX_Check(dx, m_confirmCancel, ConfirmScriptCancel);
}
