/*
 * Shows some of the editor's options in widgets and writes them back on OK. The constructor reads
 * each value from the control, and nothing reaches the control before OnOK, so Cancel has nothing
 * to restore. The line numbering and the font are structures of which the dialog shows only a
 * part, so OnOK fetches them again and changes just that part.
 */
#include "codeedit/ui/CodeSettingsDlg.h"

#include "codeedit/ui/CodeSenseCtrl.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

CCodeSettingsDlg::CCodeSettingsDlg(CCodeSenseCtrl* editor) : CDialog(editor), m_editor(editor) {
    setWindowTitle(tr("Editor Settings"));
    auto check = [this](const QString& text, bool on) {
        auto* box = new QCheckBox(text, this);
        box->setChecked(on);
        return box;
    };
    m_colorSyntax = check(tr("&Colour syntax"), editor->GetSetting(CS_COLORSYNTAX));
    m_autoIndent = check(tr("&Auto indent"), editor->GetSetting(CS_AUTOINDENTMODE));
    m_expandTabs = check(tr("&Expand tabs to spaces"), editor->GetSetting(CS_TABEXPAND));
    m_lineNumbers = check(tr("Show &line numbers"), editor->GetLineNumbering().Enabled);
    m_caseSensitive = check(tr("Find matches &case"), editor->GetSetting(CS_CASESENSITIVE));
    m_wholeWord = check(tr("Find matches &whole words"), editor->GetSetting(CS_WHOLEWORD));
    m_tabSize = new QSpinBox(this);
    m_tabSize->setRange(1, 16);
    // The box holds 1 to 16: a stored 0 shows as 1 and a stored 20 as 16, and OK stores the number
    // shown.
    m_tabSize->setValue(std::max(1, editor->GetSetting(CS_TABSIZE)));
    const CCodeFont font = editor->GetCodeFont().value_or(CCodeFont());
    m_face = new QFontComboBox(this);
    m_face->setFontFilters(QFontComboBox::MonospacedFonts);
    m_face->setCurrentFont(QFont(ToQt(font.lfFaceName)));
    m_size = new QSpinBox(this);
    m_size->setRange(4, 72);
    m_size->setSuffix(tr(" pt"));
    // A height of 0 gives no size to show, so the default font's height stands in. The box takes
    // whole points: a height of -13 at 96 dots per inch is 9.75 points and shows as 10.
    m_size->setValue(int(std::lround(
        CCodeSenseCtrl::PointSizeOf(font.lfHeight == 0 ? CCodeFont().lfHeight : font.lfHeight, logicalDpiY()))));

    auto* form = new QFormLayout;
    form->addRow(tr("&Tab size:"), m_tabSize);
    form->addRow(tr("&Font:"), m_face);
    form->addRow(tr("&Size:"), m_size);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    auto* layout = new QVBoxLayout(this);
    for (QCheckBox* box : {m_colorSyntax, m_autoIndent, m_expandTabs, m_lineNumbers, m_caseSensitive, m_wholeWord})
        layout->addWidget(box);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CCodeSettingsDlg::OnOK() {
    m_editor->SetSetting(CS_COLORSYNTAX, m_colorSyntax->isChecked());
    m_editor->SetSetting(CS_AUTOINDENTMODE, m_autoIndent->isChecked());
    m_editor->SetSetting(CS_TABEXPAND, m_expandTabs->isChecked());
    m_editor->SetSetting(CS_CASESENSITIVE, m_caseSensitive->isChecked());
    m_editor->SetSetting(CS_WHOLEWORD, m_wholeWord->isChecked());
    m_editor->SetSetting(CS_TABSIZE, m_tabSize->value());
    // Changes a copy of the current numbering, so that everything in it but Enabled survives.
    CLineNumbering numbering = m_editor->GetLineNumbering();
    numbering.Enabled = m_lineNumbers->isChecked();
    m_editor->SetLineNumbering(numbering);
    // The fields other than face and height carry over from the editor's font, or from a default
    // one when none was set. The height must be worked out with the same logicalDpiY() as in the
    // constructor, or the size would come back different.
    CCodeFont font = m_editor->GetCodeFont().value_or(CCodeFont());
    font.lfFaceName = FromQt(m_face->currentFont().family());
    font.lfHeight = CCodeSenseCtrl::HeightOf(m_size->value(), logicalDpiY());
    m_editor->SetCodeFont(font);
    CDialog::OnOK();
}

// Its meta-object goes into this object file rather than the library's shared moc file, so that
// the script editor takes in only the parts of the library it uses.
#include "moc_CodeSettingsDlg.cpp"
