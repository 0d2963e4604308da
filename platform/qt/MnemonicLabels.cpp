/*
 * Gives "&" marks in plain labels their effect by making the control that follows a label its
 * buddy, since QLabel treats "&" as a mark only when it has one. The following control is sought
 * in the parent's layout, or among the parent's children if the label is not in that layout.
 * Labels with no mark or no such control get their text rewritten without marks. A property on
 * each handled label keeps later runs from touching it again.
 */
#include "platform/qt/MnemonicLabels.h"

#include <QLabel>
#include <QVariant>
#include <QLayout>
#include <QWidget>

namespace {

const char* const kSeen = "vrkMnemonicLinked";

bool HasMnemonicMark(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return true;
        // Steps over the second "&" of a pair, so "A && B" has no mark while "&Name" has one. A
        // lone "&" at the end does not count.
        ++i;
    }
    return false;
}

// In rich text "&" begins an entity such as "&lt;", so those labels are left alone.
bool IsPlainText(const QLabel* label) {
    return label->textFormat() == Qt::PlainText ||
           (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

// The widget that takes the focus at or below W, itself first.
QWidget* FocusTarget(QWidget* w) {
    // Before the first show every child counts as hidden; the second test narrows this to widgets
    // hidden on purpose.
    if (!w || (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)))
        return nullptr;
    if (w->focusPolicy() & Qt::TabFocus)
        return w;
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (QWidget* found = FocusTarget(child))
            return found;
    return nullptr;
}

// Walks LAYOUT in its order; after the label was passed, the first control that takes the focus.
QWidget* AfterInLayout(QLayout* layout, const QLabel* label, bool& passed) {
    // The flag is shared with the nested calls, so a label in one inner layout can find its
    // control in the next one.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QLayout* inner = item->layout()) {
            if (QWidget* found = AfterInLayout(inner, label, passed))
                return found;
        } else if (QWidget* w = item->widget()) {
            if (w == label)
                passed = true;
            else if (passed)
                if (QWidget* found = FocusTarget(w))
                    return found;
        }
    }
    return nullptr;
}

QWidget* NamedControl(QLabel* label) {
    QWidget* parent = label->parentWidget();
    if (!parent)
        return nullptr;
    if (QLayout* layout = parent->layout()) {
        bool passed = false;
        if (QWidget* found = AfterInLayout(layout, label, passed))
            return found;
        // The label is in the layout with no control after it. Searching the children as well
        // could link it to one that stands elsewhere.
        if (passed)
            return nullptr;
    }
    bool passed = false;
    for (QObject* child : parent->children()) {
        if (child == label)
            passed = true;
        else if (passed && child->isWidgetType())
            if (QWidget* found = FocusTarget(static_cast<QWidget*>(child)))
                return found;
    }
    return nullptr;
}

QString WithoutMnemonicMarks(const QString& text) {
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Drops the "&" and copies what follows unexamined: "&Save && Close" becomes "Save &
        // Close". An "&" at the very end stays.
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

} // namespace

bool ShowsMnemonicMark(const QLabel* label) {
    // True while the label still shows its "&" characters raw, including a doubled "&&"; false
    // once LinkMnemonicLabels has handled it.
    return !label->buddy() && IsPlainText(label) && !label->property(kSeen).toBool() && label->text().contains('&');
}

void LinkMnemonicLabels(QWidget* root) {
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->property(kSeen).toBool() || label->buddy() || !IsPlainText(label) || !label->text().contains('&'))
            continue;
        // Once only: a text already rid of its marks may hold an "&" of its own.
        label->setProperty(kSeen, true);
        // A text with only "&&" gets no buddy and is rewritten to a single "&", because a label
        // without a buddy would show both.
        QWidget* control = HasMnemonicMark(label->text()) ? NamedControl(label) : nullptr;
        if (control)
            label->setBuddy(control);
        else
            label->setText(WithoutMnemonicMarks(label->text()));
    }
}
