/*
 * Wraps one of two Qt editors, a single line or a page, in an outer widget that the control talks
 * to. The constructor creates exactly one of them from the style, and the other methods branch on
 * which pointer is set or go through Inner(). Text changes, user scrolling and Tab go to the owner
 * if there is one. The background depends on the read-only and enabled states as well as on the
 * given colours, so each method that changes one of these ends in ApplyColors().
 */
#include "screens/ui/VRKEditScreenCtrl.h"

#include "platform/SystemMetrics.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtText.h"
#include "screens/ui/DesignModeInput.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextOption>
#include <algorithm>

namespace {

QColor ToQColor(COLORREF color) { return QColor(VrkGetRValue(color), VrkGetGValue(color), VrkGetBValue(color)); }

Qt::Alignment AlignmentOf(int align) {
    return align == 1 ? Qt::AlignHCenter : align == 2 ? Qt::AlignRight : Qt::AlignLeft;
}

// A line that selects its whole text when it gets the focus, after its own focus handling.
class CSelectingLine : public QLineEdit {
public:
    CSelectingLine(QWidget* parent, bool selectOnFocus) : QLineEdit(parent), m_selectOnFocus(selectOnFocus) {}

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        if (m_selectOnFocus)
            selectAll();
    }

private:
    bool m_selectOnFocus;
};

} // namespace

CVRKEditScreenCtrl::CVRKEditScreenCtrl(QWidget* parent, const CEditWindowStyle& style, bool designMode)
    : QWidget(parent), m_style(style), m_designMode(designMode) {
    const Qt::Alignment align = AlignmentOf(style.rightToLeft && style.align == 0 ? 2 : style.align);
    if (style.multiLine) {
        m_page = new QPlainTextEdit(this);
        m_page->setVerticalScrollBarPolicy(style.vertScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        m_page->setHorizontalScrollBarPolicy(style.horizScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // With horizontal scrolling, long lines run on and the bar reaches them. Without it that
        // bar is always off, so lines have to wrap at the widget's width to stay readable.
        m_page->setLineWrapMode(style.horizScroll ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        QTextOption option = m_page->document()->defaultTextOption();
        option.setAlignment(align);
        m_page->document()->setDefaultTextOption(option);
        m_page->setReadOnly(style.readOnly);
        // textChanged also comes when code replaces the text, so SetWindowText calls the owner
        // back, for a page and for a line alike.
        connect(m_page, &QPlainTextEdit::textChanged, this, [this] {
            if (CControlWindowOwner* owner = GetOwner())
                owner->OnWindowTextChanged(this);
        });
        // actionTriggered comes from actions on the slider, not from setValue(), so setting the
        // bar's value in code is not reported as scrolling.
        connect(m_page->verticalScrollBar(), &QScrollBar::actionTriggered, this, &CVRKEditScreenCtrl::OnScrollAction);
        // The viewport and the scroll bars are child widgets that receive their own mouse input. A
        // filter on the page alone would miss it.
        for (QWidget* part : {static_cast<QWidget*>(m_page), m_page->viewport(),
                              static_cast<QWidget*>(m_page->verticalScrollBar()),
                              static_cast<QWidget*>(m_page->horizontalScrollBar())})
            part->installEventFilter(this);
    } else {
        // Only an edit field selects its text on focus; a scrolling text shown as a line does not.
        m_line = new CSelectingLine(this, style.editField);
        m_line->setAlignment(align | Qt::AlignVCenter);
        m_line->setEchoMode(style.password ? QLineEdit::Password : QLineEdit::Normal);
        m_line->setReadOnly(style.readOnly);
        connect(m_line, &QLineEdit::textChanged, this, [this] {
            if (CControlWindowOwner* owner = GetOwner())
                owner->OnWindowTextChanged(this);
        });
        m_line->installEventFilter(this);
    }
    // Sends focus given to the outer widget on to the editor, which is the one that takes the
    // keys.
    setFocusProxy(Inner());
    setFocusPolicy(Qt::StrongFocus);
    if (style.rightToLeft)
        setLayoutDirection(Qt::RightToLeft);
    // Has to stay after the editor is created and its read-only state set, because ApplyColors
    // reads both.
    ApplyColors();
}

// Never null after construction, since either m_page or m_line is set for the window's whole life.
QWidget* CVRKEditScreenCtrl::Inner() const { return m_page ? static_cast<QWidget*>(m_page) : m_line; }

void CVRKEditScreenCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Inner()->setGeometry(rect());
}

// A scrolling text changes its background with the enabled state, so the colours are worked out
// again.
void CVRKEditScreenCtrl::EnableWindow(bool enable) {
    setEnabled(enable);
    ApplyColors();
}

void CVRKEditScreenCtrl::MoveWindow(const CRect& rect, bool repaint) {
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    if (repaint)
        update();
}

bool CVRKEditScreenCtrl::HasFocus() const { return Inner()->hasFocus(); }

void CVRKEditScreenCtrl::SetFocus() { Inner()->setFocus(Qt::OtherFocusReason); }

void CVRKEditScreenCtrl::SetWindowText(const std::string& text) {
    if (m_page)
        m_page->setPlainText(ToQt(text));
    else
        m_line->setText(ToQt(text));
}

std::string CVRKEditScreenCtrl::GetWindowText() const {
    if (m_page)
        return FromQt(m_page->toPlainText());
    // displayText() holds the prompts and fixed characters of a mask. It is used only with a mask,
    // because for a password it would give the substitute characters instead of the text.
    return FromQt(m_line->inputMask().isEmpty() ? m_line->text() : m_line->displayText());
}

void CVRKEditScreenCtrl::SetWindowFont(const CFontSpec& font) { Inner()->setFont(ToQFont(font)); }

void CVRKEditScreenCtrl::SetRightToLeft(bool rtl) { setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight); }

// A null colour drops the earlier one, and ApplyColors then falls back to the system's window
// colours.
void CVRKEditScreenCtrl::SetEditColors(const COLORREF* text, const COLORREF* background) {
    m_text = text ? std::optional<QColor>(ToQColor(*text)) : std::nullopt;
    m_background = background ? std::optional<QColor>(ToQColor(*background)) : std::nullopt;
    ApplyColors();
}

QColor CVRKEditScreenCtrl::GetBackgroundColor() const { return Inner()->palette().color(QPalette::Base); }

// Starts from the editor's present palette, so roles not set here survive. The face colour
// replaces only the background; the given text colour still applies. A read-only scrolling text
// that is enabled keeps the screen's background.
void CVRKEditScreenCtrl::ApplyColors() {
    const CSystemMetrics& metrics = GetSystemMetrics();
    // An edit field that cannot be typed into, or a scrolling text that is disabled, shows the
    // face colour whatever colours the screen gives.
    const bool face = m_style.editField ? IsReadOnly() : !isEnabled();
    QPalette colours = Inner()->palette();
    const QColor background = face ? ToQColor(metrics.GetSysColor(SYSCOLOR_BTNFACE))
                                   : m_background.value_or(ToQColor(metrics.GetSysColor(SYSCOLOR_WINDOW)));
    const QColor text = m_text.value_or(ToQColor(metrics.GetSysColor(SYSCOLOR_WINDOWTEXT)));
    // The background is the same in all three groups, while the disabled group keeps the text
    // colour its palette already has.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, background);
        if (group != QPalette::Disabled)
            colours.setColor(group, QPalette::Text, text);
    }
    Inner()->setPalette(colours);
}

// An edit field changes its background with this flag, so the colours are worked out again.
void CVRKEditScreenCtrl::SetReadOnly(bool readOnly) {
    if (m_page)
        m_page->setReadOnly(readOnly);
    else
        m_line->setReadOnly(readOnly);
    ApplyColors();
}

bool CVRKEditScreenCtrl::IsReadOnly() const { return m_page ? m_page->isReadOnly() : m_line->isReadOnly(); }

bool CVRKEditScreenCtrl::IsPassword() const { return m_line && m_line->echoMode() == QLineEdit::Password; }

// Translates position by position and then adds ';' and the prompt, which is how Qt names the
// blank character. For example "##/A" with prompt '_' becomes "00\/n;_". The lower-case Qt codes
// and '0' let a position stay empty.
QString CVRKEditScreenCtrl::ToInputMask(const std::string& mask, char prompt) {
    if (mask.empty())
        return QString();
    QString converted;
    for (size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        switch (c) {
        case '#': converted += QLatin1Char('0'); break;
        case '?': converted += QLatin1Char('a'); break;
        case 'A': converted += QLatin1Char('n'); break;
        case '&': converted += QLatin1Char('x'); break;
        case ';': break;
        case '\\':
            // Takes the next character as a literal, so "\#" stays "\#" and is no digit position.
            // A backslash at the end, or one before ';', adds nothing.
            if (++i < mask.size() && mask[i] != ';')
                converted += QLatin1Char('\\') + QChar(char16_t(CharFromText(mask[i])));
            break;
        // Literals are escaped because characters such as '9' or '>' have a meaning of their own
        // in a Qt mask.
        default: converted += QLatin1Char('\\') + QChar(char16_t(CharFromText(c))); break;
        }
    }
    // A mask of nothing but ';' ends up here and counts as no mask, rather than leaving only the
    // prompt part.
    if (converted.isEmpty())
        return QString();
    return converted + QLatin1Char(';') + QChar(char16_t(CharFromText(prompt)));
}

void CVRKEditScreenCtrl::SetMask(const std::string& mask, char prompt) {
    if (m_line)
        m_line->setInputMask(ToInputMask(mask, prompt));
}

char CVRKEditScreenCtrl::GetPromptChar() const {
    if (!m_line || m_line->inputMask().isEmpty())
        return 0;
    const QString mask = m_line->inputMask();
    // ToInputMask keeps ';' out of the mask itself, so the last one separates the prompt. A mask
    // without that part uses Qt's default blank, a space.
    const qsizetype semicolon = mask.lastIndexOf(QLatin1Char(';'));
    return semicolon >= 0 && semicolon + 1 < mask.size() ? FromQt(mask.mid(semicolon + 1, 1))[0] : ' ';
}

// Positions are clamped to the text and a negative end means its end: with 5 characters, (3, 99)
// selects the last two. When end lies before start the two editors differ: (4, 2) selects nothing
// in a line, but in a page selects backwards and leaves the caret at 2.
void CVRKEditScreenCtrl::SetSel(int start, int end, bool noScroll) {
    if (m_line) {
        // A line always shows its caret; there is nothing to keep from scrolling.
        const int length = int(m_line->displayText().size());
        const int first = std::clamp(start, 0, length);
        m_line->setSelection(first, (end < 0 ? length : std::clamp(end, first, length)) - first);
        return;
    }
    QTextCursor cursor = m_page->textCursor();
    const int length = int(m_page->toPlainText().size());
    // QTextCursor refuses a position outside the document and stays where it was, hence the
    // clamping.
    cursor.setPosition(std::clamp(start, 0, length));
    cursor.setPosition(end < 0 ? length : std::clamp(end, 0, length), QTextCursor::KeepAnchor);
    m_page->setTextCursor(cursor);
    if (!noScroll)
        m_page->ensureCursorVisible();
}

void CVRKEditScreenCtrl::OnScrollAction() {
    CControlWindowOwner* owner = GetOwner();
    if (!owner || !m_page)
        return;
    // The slider already stands where the action takes it; its value follows after this.
    const QScrollBar* bar = m_page->verticalScrollBar();
    // The flag tells whether the user has reached the end. With a maximum of 40, a step of 10 from
    // 32 puts the slider at 40 while value() still gives 32. If all the text fits, the maximum is
    // 0 and the flag is true.
    owner->OnWindowScrolled(this, bar->sliderPosition() >= bar->maximum());
}

bool CVRKEditScreenCtrl::eventFilter(QObject* watched, QEvent* event) {
    auto* part = qobject_cast<QWidget*>(watched);
    if (m_designMode && part && ForwardDesignModeInput(this, event, part))
        return true;
    if (event->type() == QEvent::KeyPress && part == Inner()) {
        auto* key = static_cast<QKeyEvent*>(event);
        CControlWindowOwner* owner = GetOwner();
        // Caught before the editor sees it, since a page would insert a tab character. Without an
        // owner the key goes on to the editor.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && owner) {
            owner->OnWindowTab(this, key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        // In a preview Enter belongs to the screen (its default button); a multi-line field also
        // takes it as a new line, and the screen leaves its button alone where that is the field's.
        if (m_style.editField && !m_style.multiLine && !m_designMode &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
