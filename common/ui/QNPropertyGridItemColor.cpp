/*
 * Implements a colour row of a property grid and the palette popup it opens. The COLORREF in
 * m_color is the real value, and SetColor rewrites the text and the bound variable from it. Typed
 * text is parsed by SetValue, while the popup turns its pick into the same kind of text and hands
 * it to OnValueChanged. The popup deletes itself on closing and holds a plain pointer to the row,
 * so the row has to outlive it.
 */
#include "common/ui/QNPropertyGridItemColor.h"
#include "platform/qt/QtText.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace {

std::string ColorText(COLORREF color) {
    // Seven characters and the terminating zero fill the buffer exactly: VrkRGB(255, 102, 0) gives
    // "#FF6600".
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", VrkGetRValue(color), VrkGetGValue(color), VrkGetBValue(color));
    return text;
}

QColor ToQColor(COLORREF color) {
    return QColor(int(VrkGetRValue(color)), int(VrkGetGValue(color)), int(VrkGetBValue(color)));
}

// The palette's colours, row by row.
constexpr COLORREF kPalette[] = {
    VrkRGB(0, 0, 0),       VrkRGB(153, 51, 0),    VrkRGB(51, 51, 0),     VrkRGB(0, 51, 0),
    VrkRGB(0, 51, 102),    VrkRGB(0, 0, 128),     VrkRGB(51, 51, 153),   VrkRGB(51, 51, 51),
    VrkRGB(128, 0, 0),     VrkRGB(255, 102, 0),   VrkRGB(128, 128, 0),   VrkRGB(0, 128, 0),
    VrkRGB(0, 128, 128),   VrkRGB(0, 0, 255),     VrkRGB(102, 102, 153), VrkRGB(128, 128, 128),
    VrkRGB(255, 0, 0),     VrkRGB(255, 153, 0),   VrkRGB(153, 204, 0),   VrkRGB(51, 153, 102),
    VrkRGB(51, 204, 204),  VrkRGB(51, 102, 255),  VrkRGB(128, 0, 128),   VrkRGB(153, 153, 153),
    VrkRGB(255, 0, 255),   VrkRGB(255, 204, 0),   VrkRGB(255, 255, 0),   VrkRGB(0, 255, 0),
    VrkRGB(0, 255, 255),   VrkRGB(0, 204, 255),   VrkRGB(153, 51, 102),  VrkRGB(192, 192, 192),
    VrkRGB(255, 153, 204), VrkRGB(255, 204, 153), VrkRGB(255, 255, 153), VrkRGB(204, 255, 204),
    VrkRGB(204, 255, 255), VrkRGB(153, 204, 255), VrkRGB(204, 153, 255), VrkRGB(255, 255, 255),
};

} // namespace

CQNPropertyGridItemColor::CQNPropertyGridItemColor(std::string caption, COLORREF color, COLORREF* bound)
    : CPropertyGridItem(std::move(caption)), m_boundColor(bound) {
    SetColor(color);
    SetFlags(kItemHasEdit | kItemHasExpandButton);
}

void CQNPropertyGridItemColor::SetColor(COLORREF color) {
    // The top byte is dropped, so colours compare by their RGB part alone, as the palette does
    // when it marks the current swatch.
    m_color = color & 0xFFFFFF;
    if (m_boundColor)
        *m_boundColor = m_color;
    // The base version is named explicitly, because this class's SetValue would parse the text and
    // call SetColor again without end.
    CPropertyGridItem::SetValue(ColorText(m_color));
}

void CQNPropertyGridItemColor::BindToColor(COLORREF* color) {
    m_boundColor = color;
    if (m_boundColor)
        *m_boundColor = m_color;
}

void CQNPropertyGridItemColor::SetValue(const std::string& value) {
    const size_t start = value.find_first_not_of("# ");
    std::string digits = start == std::string::npos ? std::string() : value.substr(start);
    while (!digits.empty() && (digits.back() == ' ' || (digits.back() >= '\t' && digits.back() <= '\r')))
        digits.pop_back();
    const long v = std::strtol(digits.c_str(), nullptr, 16);
    // "#FF6600" is read as 0xFF6600 and gives red 255, green 102, blue 0. Short forms are not
    // widened: "#F00" is 0x000F00, so red 0, green 15, blue 0.
    SetColor(VrkRGB(unsigned(v >> 16) & 255, unsigned(v >> 8) & 255, unsigned(v) & 255));
    if (CPropertyGrid* grid = GetGrid())
        grid->GetView()->viewport()->update();
}

bool CQNPropertyGridItemColor::OnDrawItemValue(QPainter& painter, const QRect& rect) {
    painter.save();
    painter.setBrush(ToQColor(m_color));
    // A QRect made from two points includes both, so the swatch is 17 pixels wide, from left + 2
    // to left + 18. The text starts at left + 25, the same distance that GetValueIndent reports.
    painter.drawRect(QRect(QPoint(rect.left() + 2, rect.top() + 2), QPoint(rect.left() + 18, rect.bottom() - 2)));
    painter.restore();
    painter.drawText(QRect(QPoint(rect.left() + 25, rect.top()), rect.bottomRight()), Qt::AlignLeft | Qt::AlignVCenter,
                     ToQt(GetValue()));
    return true;
}

void CQNPropertyGridItemColor::OnInplaceButtonDown() {
    CPropertyGrid* grid = GetGrid();
    if (!grid)
        return;
    QTreeWidget* view = grid->GetView();
    auto* popup = new CCustomItemColorPopup(this, view);
    // The button belongs to the selected row, which is the view's current one.
    QTreeWidgetItem* row = view->currentItem();
    const QRect rect = row ? view->visualItemRect(row) : QRect();
    const QPoint bottomRight = view->viewport()->mapToGlobal(rect.bottomRight());
    // With the row ending at screen x 500 the popup starts at 500 - 158 = 342.
    popup->move(bottomRight.x() - CCustomItemColorPopup::kWidth, bottomRight.y());
    popup->show();
    popup->setFocus();
}

CCustomItemColorPopup::CCustomItemColorPopup(CQNPropertyGridItemColor* item, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_item(item) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    int index = 0;
    for (COLORREF color : kPalette) {
        auto* swatch = new QToolButton(this);
        swatch->setObjectName(QString::fromLatin1(ColorText(color).c_str()));
        swatch->setFixedSize(16, 16);
        swatch->setAutoRaise(true);
        swatch->setCheckable(true);
        swatch->setChecked(color == item->GetColor());
        swatch->setStyleSheet(QString("background-color: %1").arg(ToQColor(color).name()));
        // The colour is captured by value because the click comes long after the loop variable is
        // gone.
        connect(swatch, &QToolButton::clicked, this, [this, color] { OnSelEndOK(color); });
        // Eight swatches fill a row: index 13 goes to row 1, column 5.
        grid->addWidget(swatch, index / 8, index % 8);
        ++index;
    }
    layout->addLayout(grid);
    auto* more = new QPushButton("More Colors...", this);
    more->setObjectName("MoreColors");
    connect(more, &QPushButton::clicked, this, [this] {
        const COLORREF current = m_item->GetColor();
        // Hiding does not trigger WA_DeleteOnClose as closing does, so the popup still exists when
        // the chooser returns.
        hide();
        const QColor chosen = QColorDialog::getColor(ToQColor(current), parentWidget(), "Colors");
        if (chosen.isValid())
            OnSelEndOK(VrkRGB(unsigned(chosen.red()), unsigned(chosen.green()), unsigned(chosen.blue())));
        else
            close();
    });
    layout->addWidget(more);
}

void CCustomItemColorPopup::OnSelEndOK(COLORREF color) {
    // The row is copied to a local first, so nothing after close() reads the popup, which is then
    // due for deletion.
    CQNPropertyGridItemColor* item = m_item;
    close();
    item->OnValueChanged(ColorText(color));
    if (CPropertyGrid* grid = item->GetGrid())
        grid->GetView()->viewport()->update();
}
