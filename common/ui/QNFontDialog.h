// The font chooser with one more check box, "Anti-alias". EditFontDescription is how a font
// description is edited with it: OK takes the chosen font and the check box, Cancel changes
// nothing.
#pragma once

#include "platform/FontSpec.h"
#include "platform/Prompt.h"

#include <QFontDialog>

class CQNFont;
class QCheckBox;

// Chooser flags, with the platform's values; only TrueType-only changes what is offered here
// (scalable fonts only).
enum : unsigned { CF_SCREENFONTS = 0x1, CF_EFFECTS = 0x100, CF_TTONLY = 0x40000 };

class CQNFontDialog : public QFontDialog {
    Q_OBJECT
public:
    CQNFontDialog(const CFontSpec& initial, unsigned flags, QWidget* parent = nullptr);

    // The check box's state (in and out) and whether it is shown; both 1 on construction.
    int AntiAlias = 1;
    int ShowAntiAlias = 1;

    // Shows the dialog; IDOK or IDCANCEL.
    int DoModal();
    // The chosen font's description; the character set is the initial one.
    CFontSpec GetLogFont() const;
    QCheckBox* AntiAliasCheckBox() const { return m_antiAlias; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QCheckBox* m_antiAlias;
    uint8_t m_charSet;
};

// Edits the description with the chooser; true when the user chose OK.
bool EditFontDescription(CQNFont& font, QWidget* parent = nullptr);
