// What a user reads in a window, checked as the window draws it: every text of a label, button,
// tab, box title, column heading, list choice and property grid caption fits its control,
// measured with the control's own font (so the result holds for any font the machine has), a
// box too narrow for its text shows the text's start and is not squeezed below its own width by
// its layout, and no two controls a user reaches with Alt share a letter. Besides: whether a
// window fits a small screen, and F1 pressed as the application delivers it.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWizard>

#include "platform/qt/PropertyGrid.h"
#include "platform/qt/PropertySheet.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace windowchecks {

inline std::string Text(const QString& text) { return text.toStdString(); }

// The letter Alt reaches through TEXT ("&Next >" gives 'n'), or 0.
inline QChar MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return text[i + 1].toLower();
        ++i;
    }
    return QChar();
}

// Whether W is on screen now, inside ROOT.
inline bool Shown(const QWidget* w) { return w->isVisible() && !w->size().isEmpty(); }

inline void CheckLabel(const QLabel* label, std::vector<std::string>& cut) {
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull())
        return;
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                       -label->margin());
    if (label->wordWrap() || rich) {
        // A wrapped text needs its height at the label's width.
        if (label->heightForWidth(label->width()) > label->height() + 1)
            cut.push_back("label \"" + Text(text) + "\" is cut at the bottom (" +
                          std::to_string(label->heightForWidth(label->width())) + " px needed, " +
                          std::to_string(label->height()) + " px given)");
        return;
    }
    const int flags = label->buddy() ? int(Qt::TextShowMnemonic) : 0;
    const QSize need = label->fontMetrics().size(flags, text);
    if (need.width() > room.width())
        cut.push_back("label \"" + Text(text) + "\" needs " + std::to_string(need.width()) + " px, has " +
                      std::to_string(room.width()));
}

inline void CheckButton(const QAbstractButton* button, std::vector<std::string>& cut) {
    const QString text = button->text();
    if (text.isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QRect room;
    if (qobject_cast<const QCheckBox*>(button))
        room = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
    else if (qobject_cast<const QRadioButton*>(button))
        room = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    else if (qobject_cast<const QPushButton*>(button))
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    else if (auto* tool = qobject_cast<const QToolButton*>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly || tool->arrowType() != Qt::NoArrow)
            return;
        room = button->rect().adjusted(1, 0, -1, 0);
    } else
        return;
    int need = button->fontMetrics().size(Qt::TextShowMnemonic, text).width();
    if (!button->icon().isNull())
        need += button->iconSize().width() + 4;
    if (need > room.width())
        cut.push_back("button \"" + Text(text) + "\" needs " + std::to_string(need) + " px, has " +
                      std::to_string(room.width()));
}

// Tabs narrower than the bar needs for them are elided or scrolled out of sight.
inline void CheckTabs(const QTabBar* tabs, std::vector<std::string>& cut) {
    if (tabs->sizeHint().width() <= tabs->width())
        return;
    std::string names;
    for (int i = 0; i < tabs->count(); ++i)
        names += " \"" + Text(tabs->tabText(i)) + "\"";
    cut.push_back("tabs" + names + " need " + std::to_string(tabs->sizeHint().width()) + " px, have " +
                  std::to_string(tabs->width()));
}

inline void CheckCombo(const QComboBox* combo, std::vector<std::string>& cut) {
    if (combo->isEditable() || combo->currentText().isEmpty())
        return;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    option.currentText = combo->currentText();
    const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const int need = combo->fontMetrics().horizontalAdvance(combo->currentText());
    if (need > room.width())
        cut.push_back("list \"" + Text(combo->currentText()) + "\" needs " + std::to_string(need) + " px, has " +
                      std::to_string(room.width()));
}

inline void CheckGroup(const QGroupBox* group, std::vector<std::string>& cut) {
    if (group->title().isEmpty())
        return;
    const int need = group->fontMetrics().size(Qt::TextShowMnemonic, group->title()).width();
    if (need > group->width() - 8)
        cut.push_back("box title \"" + Text(group->title()) + "\" is cut");
}

inline void CheckHeader(const QHeaderView* header, std::vector<std::string>& cut) {
    if (header->orientation() != Qt::Horizontal || !header->model())
        return;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section) || header->sectionSize(section) == 0)
            continue;
        const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
        if (text.isEmpty())
            continue;
        int need = header->fontMetrics().horizontalAdvance(text) + 2 * margin;
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
            need += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
        if (need > header->sectionSize(section))
            cut.push_back("column \"" + Text(text) + "\" needs " + std::to_string(need) + " px, has " +
                          std::to_string(header->sectionSize(section)));
    }
}

// A box whose text is wider than itself shows the text's start while the user is elsewhere; a
// box given less room than its own size hint while its text needs more is squeezed by its layout.
inline void CheckLineEdit(const QLineEdit* edit, std::vector<std::string>& cut) {
    if (edit->hasFocus() || edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal)
        return;
    QStyleOptionFrame option;
    option.initFrom(edit);
    const QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const int need = edit->fontMetrics().horizontalAdvance(edit->text());
    if (need > room.width() - 4 && edit->cursorPosition() != 0)
        cut.push_back("box \"" + Text(edit->text()) + "\" shows the end of its text, its start is cut");
    else if (need > room.width() - 4 && edit->width() < edit->sizeHint().width())
        cut.push_back("box \"" + Text(edit->text()) + "\" is squeezed to " + std::to_string(edit->width()) +
                      " px (its text needs " + std::to_string(need) + ")");
}

// Every text under ROOT that the window shows cut.
inline std::vector<std::string> CutTexts(QWidget* root) {
    std::vector<std::string> cut;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (!Shown(w))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            CheckLabel(label, cut);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            CheckButton(button, cut);
        else if (auto* tabs = qobject_cast<QTabBar*>(w))
            CheckTabs(tabs, cut);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            CheckCombo(combo, cut);
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            CheckGroup(group, cut);
        else if (auto* header = qobject_cast<QHeaderView*>(w))
            CheckHeader(header, cut);
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            CheckLineEdit(edit, cut);
    }
    return cut;
}

// The entries of every list, tree and table shown under ROOT that their cell shows cut (elided):
// each entry in sight, in each shown column, gets the width its text and icon need.
inline std::vector<std::string> CutEntries(QWidget* root) {
    std::vector<std::string> cut;
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        if (!Shown(view) || qobject_cast<QHeaderView*>(view) || !view->model())
            continue;
        const QAbstractItemModel& model = *view->model();
        const QModelIndex parent = view->rootIndex();
        const QRect sight = view->viewport()->rect();
        for (int row = 0; row < model.rowCount(parent); ++row)
            for (int column = 0; column < model.columnCount(parent); ++column) {
                const QModelIndex index = model.index(row, column, parent);
                const QRect cell = view->visualRect(index);
                if (cell.isEmpty() || !sight.intersects(cell))
                    continue;
                const int need = view->sizeHintForIndex(index).width();
                if (need > cell.width())
                    cut.push_back("entry \"" + Text(index.data().toString()) + "\" of " +
                                  Text(view->objectName()) + " needs " + std::to_string(need) + " px, has " +
                                  std::to_string(cell.width()));
            }
    }
    return cut;
}

// The captions of every property grid shown under ROOT that their name column shows cut.
inline std::vector<std::string> CutGridNames(QWidget* root) {
    std::vector<std::string> cut;
    for (CPropertyGrid* grid : root->findChildren<CPropertyGrid*>()) {
        QTreeWidget* view = grid->GetView();
        if (!Shown(grid) || !view)
            continue;
        for (QTreeWidgetItemIterator row(view); *row; ++row) {
            const QModelIndex index = view->model()->index(view->indexFromItem(*row).row(), 0,
                                                           view->indexFromItem(*row).parent());
            const QRect cell = view->visualRect(index);
            if (cell.isEmpty() || !view->viewport()->rect().intersects(cell))
                continue;
            const int need = view->sizeHintForIndex(index).width();
            if (need > cell.width())
                cut.push_back("grid name \"" + Text((*row)->text(0)) + "\" needs " + std::to_string(need) +
                              " px, has " + std::to_string(cell.width()));
        }
    }
    return cut;
}

// Empty when WINDOW, at the least size its layout allows, fits SCREEN; else what does not.
inline std::string TooLargeFor(const QWidget* window, const QSize& screen) {
    const QSize least = window->minimumSize().isEmpty() ? window->minimumSizeHint() : window->minimumSize();
    if (least.width() <= screen.width() && least.height() <= screen.height())
        return std::string();
    return "needs at least " + std::to_string(least.width()) + "x" + std::to_string(least.height()) +
           " px, more than a " + std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + " screen";
}

// The Help button WINDOW shows (a sheet's, a wizard's, a button box's, or a button named
// "IDHELP"), or null.
inline QAbstractButton* HelpButtonOf(QWidget* window) {
    const auto usable = [window](QAbstractButton* button) {
        return button && button->window() == window && button->isVisible() && button->isEnabled();
    };
    if (auto* sheet = qobject_cast<CPropertySheet*>(window); sheet && usable(sheet->GetButton(IDHELP)))
        return sheet->GetButton(IDHELP);
    if (auto* wizard = qobject_cast<QWizard*>(window); wizard && usable(wizard->button(QWizard::HelpButton)))
        return wizard->button(QWizard::HelpButton);
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const auto* box = qobject_cast<const QDialogButtonBox*>(button->parentWidget());
        if ((box ? box->buttonRole(button) == QDialogButtonBox::HelpRole : button->objectName() == "IDHELP") &&
            usable(button))
            return button;
    }
    return nullptr;
}

// The controls of WINDOW that can have the focus now.
inline std::vector<QWidget*> FocusTargets(QWidget* window) {
    std::vector<QWidget*> targets;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
            w->window() == window)
            targets.push_back(w);
    return targets;
}

inline std::string Describe(const QWidget* w) {
    std::string text;
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        text = Text(button->text());
    else if (auto* edit = qobject_cast<const QLineEdit*>(w))
        text = Text(edit->text());
    return std::string(w->metaObject()->className()) + (text.empty() ? "" : " \"" + text + "\"") +
           (w->objectName().isEmpty() ? "" : " (" + Text(w->objectName()) + ")");
}

// F1 pressed with the focus on TARGET, delivered as the application delivers a key: a shortcut
// for it in reach of the focus takes it first (two are ambiguous and neither fires), else the
// focused control gets the key and it travels up to its window until one takes it.
inline void PressHelpKey(QWidget* target) {
    QWidget* window = target->window();
    QApplication::setActiveWindow(window);
    target->setFocus();
    std::vector<QShortcut*> reached;
    for (QShortcut* shortcut : window->findChildren<QShortcut*>()) {
        auto* owner = qobject_cast<QWidget*>(shortcut->parent());
        if (!owner || !shortcut->isEnabled() || !owner->isVisible() || owner->window() != window ||
            (shortcut->key() != QKeySequence(Qt::Key_F1) && shortcut->key() != QKeySequence(QKeySequence::HelpContents)))
            continue;
        const Qt::ShortcutContext context = shortcut->context();
        if (context == Qt::WidgetShortcut && owner != target)
            continue;
        if (context == Qt::WidgetWithChildrenShortcut && owner != target && !owner->isAncestorOf(target))
            continue;
        reached.push_back(shortcut);
    }
    if (reached.size() == 1) {
        emit reached.front()->activated();
        return;
    }
    if (reached.size() > 1)
        return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// Qt's file dialogs keep their last view (the columns' widths, the side bar's) in the user's Qt
// settings and start from it: a test that looks at one gives them FOLDER to keep it in, so that
// it starts from nothing a machine or an earlier test left.
inline void KeepFileDialogStateIn(const QString& folder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
}

// Takes the file dialog to FOLDER and waits (ten seconds at most) until its detail view lists
// ENTRIES entries with their types: the folder is read in the background and the details of its
// entries come as they are read. False when the dialog shows no details or not that many.
inline bool ListFolder(QFileDialog& dialog, const QString& folder, int entries) {
    dialog.setDirectory(folder);
    auto* details = dialog.findChild<QTreeView*>("treeView");
    if (!details || !Shown(details))
        return false;
    const auto read = [details, entries] {
        const QModelIndex root = details->rootIndex();
        if (details->model()->rowCount(root) != entries)
            return false;
        for (int row = 0; row < entries; ++row)
            if (details->model()->index(row, 2, root).data().toString().isEmpty())
                return false;
        return true;
    };
    QElapsedTimer clock;
    clock.start();
    while (!read() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return read();
}

// The letters that two or more controls shown under ROOT give Alt, with their texts.
inline std::vector<std::string> SharedMnemonics(QWidget* root) {
    std::map<QChar, std::vector<QString>> owners;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!Shown(w))
            continue;
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
            text = label->text();
        else if (auto* group = qobject_cast<QGroupBox*>(w); group && group->isCheckable())
            text = group->title();
        else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (const QChar letter = MnemonicOf(tabs->tabText(i)); !letter.isNull())
                    owners[letter].push_back(tabs->tabText(i));
            continue;
        }
        if (const QChar letter = MnemonicOf(text); !letter.isNull())
            owners[letter].push_back(text);
    }
    std::vector<std::string> shared;
    for (const auto& [letter, texts] : owners)
        if (texts.size() > 1) {
            std::string line = "Alt+" + Text(QString(letter).toUpper()) + ":";
            for (const QString& text : texts)
                line += " \"" + Text(text) + "\"";
            shared.push_back(line);
        }
    return shared;
}

// The same for the titles of a menu bar and for the items of each of its menus and submenus.
inline std::vector<std::string> SharedMenuMnemonics(QMenuBar* bar) {
    std::vector<std::string> shared;
    std::function<void(const QList<QAction*>&, const std::string&)> check;
    check = [&shared, &check](const QList<QAction*>& actions, const std::string& where) {
        std::map<QChar, std::vector<QString>> owners;
        for (QAction* action : actions)
            if (action->isVisible() && !action->isSeparator())
                if (const QChar letter = MnemonicOf(action->text()); !letter.isNull())
                    owners[letter].push_back(action->text());
        for (const auto& [letter, texts] : owners)
            if (texts.size() > 1) {
                std::string line = where + " Alt+" + Text(QString(letter).toUpper()) + ":";
                for (const QString& text : texts)
                    line += " \"" + Text(text) + "\"";
                shared.push_back(line);
            }
        for (QAction* action : actions)
            if (action->isVisible() && action->menu() && where != "menu bar")
                check(action->menu()->actions(), where + " > " + Text(action->text()));
    };
    check(bar->actions(), "menu bar");
    for (QAction* title : bar->actions())
        if (QMenu* menu = title->menu())
            check(menu->actions(), Text(title->text()));
    return shared;
}

// Where a wizard stands on one page: its size and the places of the buttons a user clicks, by
// their role ("forward" is Next, or Finish where Finish takes its place).
struct WizardPlace {
    std::string page;
    QSize size;
    std::map<std::string, QRect> buttons;
};

inline QRect PlaceIn(QWidget* window, QWidget* button) {
    return QRect(button->mapTo(window, QPoint(0, 0)), button->size());
}

inline WizardPlace PlaceOf(QWizard* wizard) {
    WizardPlace place{Text(wizard->currentPage() ? wizard->currentPage()->title() : QString()), wizard->size(), {}};
    const std::pair<const char*, QWizard::WizardButton> roles[] = {
        {"back", QWizard::BackButton},     {"forward", QWizard::NextButton}, {"forward", QWizard::CommitButton},
        {"forward", QWizard::FinishButton}, {"cancel", QWizard::CancelButton}};
    for (const auto& [role, which] : roles)
        if (QAbstractButton* button = wizard->button(which); button && Shown(button))
            place.buttons[role] = PlaceIn(wizard, button);
    return place;
}

inline WizardPlace PlaceOf(CPropertySheet* sheet) {
    CPropertyPage* page = sheet->GetActivePage();
    WizardPlace place{page ? page->GetTitle() : std::string(), sheet->size(), {}};
    const std::pair<const char*, int> roles[] = {
        {"back", ID_WIZBACK}, {"forward", ID_WIZNEXT}, {"forward", ID_WIZFINISH}, {"cancel", IDCANCEL}};
    for (const auto& [role, id] : roles)
        if (QPushButton* button = sheet->GetButton(id); button && Shown(button))
            place.buttons[role] = PlaceIn(sheet, button);
    return place;
}

// The pages on which the wizard's size or a button's place differs from its first page.
inline std::vector<std::string> Unsteady(const std::vector<WizardPlace>& pages) {
    std::vector<std::string> faults;
    if (pages.empty())
        return faults;
    const WizardPlace& first = pages.front();
    const auto text = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    };
    // Each button's place on the first page that shows it.
    std::map<std::string, std::pair<std::string, QRect>> seen;
    for (const WizardPlace& page : pages) {
        if (page.size != first.size)
            faults.push_back("page \"" + page.page + "\" is " + std::to_string(page.size.width()) + "x" +
                             std::to_string(page.size.height()) + ", page \"" + first.page + "\" " +
                             std::to_string(first.size.width()) + "x" + std::to_string(first.size.height()));
        for (const auto& [role, where] : page.buttons) {
            const auto before = seen.emplace(role, std::make_pair(page.page, where)).first;
            if (before->second.second != where)
                faults.push_back("the " + role + " button of page \"" + page.page + "\" is at " + text(where) +
                                 ", on page \"" + before->second.first + "\" at " + text(before->second.second));
        }
    }
    return faults;
}

} // namespace windowchecks
