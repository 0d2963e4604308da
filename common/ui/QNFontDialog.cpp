/*
 * Extends Qt's font chooser with a check box and carries a font description through it.
 * EditFontDescription turns the description into a CFontSpec, runs the dialog and copies the
 * result back field by field. The public AntiAlias value is loaded into the check box when the
 * dialog is shown and read back on acceptance, so it has to be set before DoModal and read after
 * it.
 */
#include "common/ui/QNFontDialog.h"

#include "common/QNFont.h"
#include "platform/Prompt.h"
#include "platform/qt/QtFont.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLayout>

CQNFontDialog::CQNFontDialog(const CFontSpec& initial, unsigned flags, QWidget* parent)
    : QFontDialog(parent), m_antiAlias(new QCheckBox(tr("Anti-alias"), this)), m_charSet(initial.charSet) {
    // The check box goes into the layout of Qt's own dialog, which a native chooser would not
    // show.
    setOption(QFontDialog::DontUseNativeDialog, true);
    if (flags & CF_TTONLY)
        setOption(QFontDialog::ScalableFonts, true);
    setCurrentFont(ToQFont(initial));
    m_antiAlias->setObjectName("IDC_ANTIALIAS");
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_antiAlias, grid->rowCount(), 0, 1, grid->columnCount());
    else if (layout())
        layout()->addWidget(m_antiAlias);
}

int CQNFontDialog::DoModal() {
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CQNFontDialog::showEvent(QShowEvent* event) {
    m_antiAlias->setVisible(ShowAntiAlias != 0);
    m_antiAlias->setChecked(AntiAlias != 0);
    QFontDialog::showEvent(event);
}

void CQNFontDialog::done(int result) {
    if (result == QDialog::Accepted)
        AntiAlias = m_antiAlias->isChecked() ? 1 : 0;
    QFontDialog::done(result);
}

CFontSpec CQNFontDialog::GetLogFont() const {
    // selectedFont is filled in on acceptance; until then the font currently highlighted is
    // described.
    return FromQFont(selectedFont().family().isEmpty() ? currentFont() : selectedFont(), m_charSet);
}

bool EditFontDescription(CQNFont& font, QWidget* parent) {
    CFontSpec initial;
    font.CreateGdiFont(&initial, 0);
    CQNFontDialog dialog(initial, CF_SCREENFONTS | CF_EFFECTS | CF_TTONLY, parent);
    dialog.AntiAlias = font.AntiAlias;
    if (dialog.DoModal() != IDOK)
        return false;
    const CFontSpec chosen = dialog.GetLogFont();
    font.FontName = chosen.faceName;
    font.Height = chosen.height;
    font.Weight = chosen.weight;
    font.Italic = chosen.italic ? 1 : 0;
    font.Underline = chosen.underline ? 1 : 0;
    font.StrikeOut = chosen.strikeOut ? 1 : 0;
    font.CharacterSet = chosen.charSet;
    font.AntiAlias = dialog.AntiAlias;
    return true;
}
