/*
 * Each function handles one control and one value, and the direction flag in the exchange decides
 * which of the two is written. When saving, text is converted or parsed before the member is
 * assigned, so a control that fails its DDX call leaves its own member as it was, while members
 * saved earlier in the list keep their new values. The DDV checks look at a value already saved,
 * so they belong after the DDX call that fills it. Failures leave as CDataExchangeFailure, which
 * carries the control to return to.
 */
#include "platform/qt/DataExchange.h"

#include "platform/HeldTextName.h"
#include "platform/qt/QtText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// A box's text as program text. A character the text cannot hold fails the exchange naming it:
// the dialog stays open on the box, and nothing the user wrote is kept as "?".
std::string ExactText(QWidget* box, const QString& text) {
    std::string exact;
    char32_t unheld = 0;
    if (!FromQtExact(text, exact, &unheld))
        throw CDataExchangeFailure(box, "The text holds " + CharacterLabel(unheld) + ", which " + HeldTextName() +
                                            " cannot hold (Windows code page 1252).");
    return exact;
}

}  // namespace

void DDX_Text(CDataExchange& dx, QLineEdit* edit, std::string& value) {
    if (dx.m_bSaveAndValidate) {
        value = ExactText(edit, edit->text());
        return;
    }
    edit->setText(ToQt(value));
    // A text longer than its box shows its start, as a path or an address is read.
    edit->setCursorPosition(0);
}

void DDX_Text(CDataExchange& dx, QPlainTextEdit* edit, std::string& value) {
    if (dx.m_bSaveAndValidate)
        value = ExactText(edit, edit->toPlainText());
    else
        edit->setPlainText(ToQt(value));
}

void DDX_Text(CDataExchange& dx, QLabel* label, std::string& value) {
    if (!dx.m_bSaveAndValidate)
        label->setText(ToQt(value));
}

void DDX_Text(CDataExchange& dx, QLineEdit* edit, int& value) {
    if (!dx.m_bSaveAndValidate) {
        edit->setText(QString::number(value));
        return;
    }
    const std::string text = FromQt(edit->text().trimmed());
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // "12a" stops at the "a" and fails the end test. 3000000000 fails the INT_MAX test where long
    // has 64 bits, and gives ERANGE where it has 32.
    if (text.empty() || *end != '\0' || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX)
        throw CDataExchangeFailure(edit, "Please enter an integer.");
    value = int(parsed);
}

void DDX_Check(CDataExchange& dx, QCheckBox* box, int& value) {
    if (dx.m_bSaveAndValidate) {
        value = box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
        return;
    }
    if (value == 2)
        box->setTristate(true);
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

// Goes through the int version, so a partly checked box (2) saves as true.
void DDX_Check(CDataExchange& dx, QCheckBox* box, bool& value) {
    int state = value ? 1 : 0;
    DDX_Check(dx, box, state);
    if (dx.m_bSaveAndValidate)
        value = state != 0;
}

void DDX_CBIndex(CDataExchange& dx, QComboBox* combo, int& index) {
    if (dx.m_bSaveAndValidate)
        index = combo->currentIndex();
    else
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void DDX_LBString(CDataExchange& dx, QListWidget* list, std::string& value) {
    if (dx.m_bSaveAndValidate) {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        value = selected.isEmpty() ? std::string() : FromQt(selected.front()->text());
        return;
    }
    // Cleared first so that a value matching no row leaves nothing selected. A match may be longer
    // than the value: "bat" can select "Batfile", and the next save then returns the whole
    // "Batfile".
    list->clearSelection();
    const QString prefix = ToQt(value);
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text().startsWith(prefix, Qt::CaseInsensitive)) {
            list->setCurrentRow(row);
            return;
        }
}

void DDX_Radio(CDataExchange& dx, std::initializer_list<QAbstractButton*> buttons, int& index) {
    int i = 0;
    if (dx.m_bSaveAndValidate) {
        // Set before the search, so it stands when no button is checked.
        index = -1;
        for (QAbstractButton* button : buttons) {
            if (button->isChecked()) {
                index = i;
                return;
            }
            ++i;
        }
        return;
    }
    for (QAbstractButton* button : buttons) {
        // Qt does not let the checked button of an exclusive group be unchecked by itself, so
        // exclusivity is lifted while each button is set; otherwise index -1 could not clear the
        // group. With index 1 and three buttons, i runs 0, 1, 2 and only the second is checked.
        button->setAutoExclusive(false);
        button->setChecked(i++ == index);
        button->setAutoExclusive(true);
    }
}

// Both limits are allowed: for 1 to 10, 10 passes and 11 fails. The member already holds the
// refused number when this throws.
void DDV_MinMaxInt(CDataExchange& dx, QLineEdit* edit, int value, int minimum, int maximum) {
    if (dx.m_bSaveAndValidate && (value < minimum || value > maximum))
        throw CDataExchangeFailure(edit, "Please enter an integer between " + std::to_string(minimum) + " and " +
                                             std::to_string(maximum) + ".");
}

void DDV_MaxChars(CDataExchange& dx, QLineEdit* edit, const std::string& value, int count) {
    if (!dx.m_bSaveAndValidate) {
        edit->setMaxLength(count);
        return;
    }
    // Counts the bytes of the program text, whereas the limit set when showing counts the
    // characters in the edit.
    if (int(value.size()) > count)
        throw CDataExchangeFailure(edit, "Enter no more than " + std::to_string(count) + " characters.");
}
