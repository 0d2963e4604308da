/*
 * Holds a colour, paints it as the button's icon and offers a menu to change it. Both menu entries
 * apply their choice through SetColor, which redraws the swatch and emits colorChanged only when
 * the colour differs.
 */
#include "common/ui/QNColorPicker.h"

#include "platform/ServiceSlot.h"
#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

// Red is the low byte: 0xFF8000 gives red 0, green 128, blue 255.
QColor ToQColor(COLORREF c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

COLORREF FromQColor(const QColor& c) {
    return COLORREF(c.red()) | (COLORREF(c.green()) << 8) | (COLORREF(c.blue()) << 16);
}

CServiceSlot<CQNColorPicker::Chooser>& InstalledChooser() {
    // Built on first use, so the slot is ready whatever the order of static initialisation.
    static CServiceSlot<CQNColorPicker::Chooser> chooser{"colour chooser"};
    return chooser;
}
VRK_LIST_SERVICE_SLOT(InstalledChooser);

} // namespace

CQNColorPicker::CQNColorPicker(QWidget* parent) : QToolButton(parent), m_menu(new QMenu(this)) {
    setPopupMode(QToolButton::InstantPopup);
    m_menu->addAction(tr("&Default"), this, &CQNColorPicker::ChooseDefault);
    m_menu->addAction(tr("&More Colors..."), this, &CQNColorPicker::ChooseOther);
    setMenu(m_menu);
    // SetColor returns early for the initial colour, so the first swatch has to be drawn here.
    UpdateSwatch();
}

void CQNColorPicker::SetColor(COLORREF color) {
    color &= 0xFFFFFF;
    if (color == m_color)
        return;
    m_color = color;
    UpdateSwatch();
    emit colorChanged(color);
}

void CQNColorPicker::ChooseDefault() { SetColor(m_default); }

void CQNColorPicker::ChooseOther() {
    // Stays empty on Cancel, and the colour is then left alone.
    std::optional<COLORREF> chosen;
    if (const Chooser& chooser = InstalledChooser().Get())
        chosen = chooser(m_color, this);
    else if (const QColor color = QColorDialog::getColor(ToQColor(m_color), this); color.isValid())
        chosen = FromQColor(color);
    if (chosen)
        SetColor(*chosen);
}

CQNColorPicker::Chooser CQNColorPicker::InstallChooser(Chooser chooser) {
    return InstalledChooser().Install(std::move(chooser));
}

void CQNColorPicker::UpdateSwatch() {
    QPixmap swatch(24, 12);
    swatch.fill(ToQColor(m_color));
    // The outline reaches one pixel beyond the given size, so 23 x 11 runs along the edge of the
    // 24 x 12 swatch.
    QPainter(&swatch).drawRect(0, 0, 23, 11);
    setIcon(QIcon(swatch));
    setIconSize(swatch.size());
}

void DDX_ColorPicker(CDataExchange& dx, CQNColorPicker* picker, COLORREF& value) {
    if (dx.m_bSaveAndValidate)
        value = picker->GetColor();
    else
        picker->SetColor(value);
}
