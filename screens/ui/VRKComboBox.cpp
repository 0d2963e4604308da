/*
 * Lets a control drive a Qt combo box: the control sets rows, text, colours and selection through
 * the window calls and hears back through GetOwner(), which is checked for null before each use.
 * Typing, index changes and Tab take that way back. In design mode, mouse input on the box or its
 * line edit is offered to the forwarder before the combo box handles it.
 */
#include "screens/ui/VRKComboBox.h"

#include "platform/qt/QtFont.h"
#include "platform/qt/QtText.h"
#include "screens/ui/DesignModeInput.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

namespace {

QColor ToQColor(COLORREF color) { return QColor(VrkGetRValue(color), VrkGetGValue(color), VrkGetBValue(color)); }

bool IsMouseEvent(QEvent::Type type) {
    return type == QEvent::MouseMove || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick;
}

} // namespace

CVRKComboBox::CVRKComboBox(QWidget* parent, const CComboWindowStyle& style, bool designMode)
    : QComboBox(parent), m_style(style), m_designMode(designMode) {
    // Has to come before lineEdit() is used below: a line edit exists only once the box is
    // editable, and a drop-down list skips that block.
    setEditable(style.editable);
    // Otherwise Enter in the field would add the typed text as a new row.
    setInsertPolicy(QComboBox::NoInsert);
    setFocusPolicy(Qt::StrongFocus);
    if (style.rightToLeft)
        setLayoutDirection(Qt::RightToLeft);
    if (QLineEdit* edit = lineEdit()) {
        edit->installEventFilter(this);
        // textEdited comes from typing only, so SetWindowText does not call the owner back.
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (CControlWindowOwner* owner = GetOwner())
                owner->OnWindowTextChanged(this);
        });
    }
    // Unlike textEdited, this signal also comes when code changes the index, so SetCurSel with a
    // different row reaches the owner too.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (CControlWindowOwner* owner = GetOwner())
            owner->OnWindowSelectionChanged(this);
    });
}

void CVRKComboBox::MoveWindow(const CRect& rect, bool repaint) {
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    if (repaint)
        update();
}

void CVRKComboBox::SetWindowText(const std::string& text) {
    if (QLineEdit* edit = lineEdit())
        edit->setText(ToQt(text));
}

std::string CVRKComboBox::GetWindowText() const { return FromQt(currentText()); }

void CVRKComboBox::SetWindowFont(const CFontSpec& font) { setFont(ToQFont(font)); }

void CVRKComboBox::SetRightToLeft(bool rtl) { setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight); }

// A null colour leaves its palette roles as they are. The drop-down list is a separate widget and
// gets the palette explicitly.
void CVRKComboBox::SetComboColors(const COLORREF* text, const COLORREF* background) {
    QPalette colours = palette();
    if (background) {
        colours.setColor(QPalette::Base, ToQColor(*background));
        colours.setColor(QPalette::Button, ToQColor(*background));
    }
    if (text) {
        colours.setColor(QPalette::Text, ToQColor(*text));
        colours.setColor(QPalette::ButtonText, ToQColor(*text));
    }
    setPalette(colours);
    view()->setPalette(colours);
}

int CVRKComboBox::AddRow(const std::string& text, uintptr_t data) {
    int row = count();
    if (m_style.sorted) {
        // Byte order, so that the window keeps the order the control sorted its items in.
        row = 0;
        // Equal texts go after the ones already there. With rows "B" and "a", adding "C" passes
        // "B" and stops at "a", because capitals have lower byte values, and gives row 1.
        while (row < count() && FromQt(itemText(row)) <= text)
            ++row;
    }
    insertItem(row, ToQt(text), QVariant::fromValue<qulonglong>(data));
    return row;
}

std::string CVRKComboBox::GetRowText(int row) const { return FromQt(itemText(row)); }

uintptr_t CVRKComboBox::GetRowData(int row) const { return uintptr_t(itemData(row).toULongLong()); }

int CVRKComboBox::FindRowExact(const std::string& text) const {
    const QString wanted = ToQt(text);
    for (int row = 0; row < count(); ++row)
        if (itemText(row).compare(wanted, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

CComboMetrics CVRKComboBox::GetComboMetrics() const {
    CComboMetrics metrics;
    // Without rows the size hint is -1, so the font height takes over.
    metrics.itemHeight = std::max(view()->sizeHintForRow(0), fontMetrics().height());
    metrics.fieldHeight = sizeHint().height();
    metrics.edgeHeight = 2;
    return metrics;
}

void CVRKComboBox::SetDroppedLines(int lines, int droppedHeight) {
    // The field keeps its height; the drop-down shows the lines.
    setMaxVisibleItems(std::max(lines, 1));
    m_droppedHeight = droppedHeight;
}

// Called for the box and for its line edit, so that Tab is caught whichever of them receives it.
// Without an owner it returns false and Qt moves the focus itself.
bool CVRKComboBox::HandleTab(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return false;
    CControlWindowOwner* owner = GetOwner();
    if (!owner)
        return false;
    owner->OnWindowTab(this, key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
    return true;
}

bool CVRKComboBox::event(QEvent* event) {
    // The combo box keeps the focus in design mode; only the mouse goes to the host.
    if (m_designMode && IsMouseEvent(event->type()) && ForwardDesignModeInput(this, event))
        return true;
    if (HandleTab(event))
        return true;
    return QComboBox::event(event);
}

bool CVRKComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit()) {
        if (m_designMode && ForwardDesignModeInput(this, event, lineEdit()))
            return true;
        if (HandleTab(event))
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}
