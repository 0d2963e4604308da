/*
 * Edits the page's own list of languages through a list control whose rows refer to the same
 * records. Buttons, shortcuts and the context menu share one set of handlers, which work on
 * m_languages directly. Adding, removing and setting the default each save an undo state
 * afterwards, so the history holds the state after each such change on top of the one saved in
 * OnInitDialog. Undo and redo change the records and then rebuild the rows from them.
 */
#include "settings/ui/SAPrefsLanguages.h"

#include "model/base/VRKLanguageMap.h"
#include "model/document/DesignDoc.h"
#include "model/document/ui/LanguageAddDlg.h"
#include "platform/ListCtrl.h"
#include "platform/Prompt.h"
#include "settings/ui/PrefsLanguageListCtrl.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

QPushButton* MakeButton(QWidget* parent, const char* text, const char* tip) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setToolTip(QString::fromLatin1(tip));
    return button;
}

} // namespace

CSAPrefsLanguages::CSAPrefsLanguages(QWidget* parent)
    : CSAPrefsSubDlg("Languages", "PREFERENCES_LANGUAGES", parent), m_list(new CPrefsLanguageListCtrl(this)),
      m_add(MakeButton(this, "&Add...", "Add support for a new language")),
      m_remove(MakeButton(this, "&Remove", "Remove selected language")),
      m_setDefault(MakeButton(this, "Set &Default", "Make selected language the default language")) {
    // Without a current document no dialog opens and the answer is null, which OnAdd takes as
    // nothing chosen.
    m_chooseLanguage = [this]() -> const CVRKLanguageMap* {
        CDesignDoc* doc = CDesignDoc::GetCurrent();
        if (!doc)
            return nullptr;
        // An empty project list: every language of the map is offered.
        const CObjectList<CVRKLanguageMap> none;
        CLanguageAddDlg dialog(*doc, none, this);
        return dialog.DoModal() == IDOK ? dialog.m_pSelectedLanguage : nullptr;
    };
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_add, m_remove, m_setDefault})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, &CSAPrefsLanguages::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CSAPrefsLanguages::OnRemove);
    connect(m_setDefault, &QPushButton::clicked, this, &CSAPrefsLanguages::OnSetDefault);
    connect(m_list, &CPrefsLanguageListCtrl::selectionChanged, this, &CSAPrefsLanguages::UpdateButtons);
    connect(m_list, &CQtListCtrl::selectionChangedSignal, this, &CSAPrefsLanguages::UpdateButtons);

    // Each key leads to the same handler as its menu item. The key names in contextMenuEvent are
    // only text, so a key changed here must be changed there too.
    const std::pair<QKeySequence, void (CSAPrefsLanguages::*)()> keys[] = {
        {QKeySequence(Qt::Key_Insert), &CSAPrefsLanguages::OnAdd},
        {QKeySequence(Qt::Key_Delete), &CSAPrefsLanguages::OnRemove},
        {QKeySequence(Qt::CTRL | Qt::Key_D), &CSAPrefsLanguages::OnSetDefault},
        {QKeySequence(Qt::CTRL | Qt::Key_A), &CSAPrefsLanguages::OnSelectAll},
        {QKeySequence(Qt::CTRL | Qt::Key_U), &CSAPrefsLanguages::OnDeselectAll},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), &CSAPrefsLanguages::OnUndo},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), &CSAPrefsLanguages::OnRedo},
    };
    for (const auto& [key, handler] : keys) {
        auto* shortcut = new QShortcut(key, m_list);
        // The shortcut works only while the list itself has the focus, so Delete or Ctrl+A pressed
        // in another control keeps its own meaning there.
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, handler);
    }
}

// The rows point at the list's records: they go first.
CSAPrefsLanguages::~CSAPrefsLanguages() { m_list->DeleteAllItems(); }

bool CSAPrefsLanguages::OnInitDialog() {
    const bool filled = CSAPrefsSubDlg::OnInitDialog();
    m_list->SetList(&m_languages);
    m_list->InitColumns();
    UpdateButtons();
    // Earlier steps are dropped and the filled list is saved as the first state, which gives the
    // first undo something to go back to.
    m_list->ClearUndoList();
    m_list->ClearRedoList();
    m_list->SaveUndoState();
    return filled;
}

bool CSAPrefsLanguages::CanSetDefault() const {
    // The cast gives null both for no object and for one of another type, so the one null test
    // below covers both.
    const auto* selected = dynamic_cast<const CVRKLanguageMap*>(m_list->GetSelectedObject());
    return selected && !selected->m_nDefault && !selected->m_strMsgFile.empty();
}

void CSAPrefsLanguages::UpdateButtons() {
    m_remove->setEnabled(m_list->GetSelectedCount() > 0);
    const auto* selected = dynamic_cast<const CVRKLanguageMap*>(m_list->GetSelectedObject());
    // Depends on the flag as well as the selection, so OnSetDefault has to call this again
    // although the selection has not changed.
    m_setDefault->setEnabled(selected && !selected->m_nDefault);
}

void CSAPrefsLanguages::OnAdd() {
    const CVRKLanguageMap* chosen = m_chooseLanguage ? m_chooseLanguage() : nullptr;
    if (!chosen)
        return;
    // The name identifies a language: choosing one whose name is already listed ends here, with no
    // second record and no undo step.
    if (std::any_of(m_languages.begin(), m_languages.end(),
                    [&](const auto& listed) { return listed->m_strName == chosen->m_strName; }))
        return;
    auto language = std::make_unique<CVRKLanguageMap>();
    // The list gets its own copy, so setting flags here never touches the record the chooser
    // returned. That record may carry a default flag, which is cleared so that adding cannot bring
    // in a second default.
    CopyLanguageMap(chosen, language.get());
    language->m_nDefault = 0;
    // release() passes the record to the list, and the row is made from the pointer the list
    // returns.
    CVRKLanguageMap* added = m_languages.AddTail(language.release());
    // The count before the insertion is the index of the new row: with three rows it is 3, the
    // fourth. The old selection is then dropped, so that the new row is the only one selected.
    const int row = m_list->GetItemCount();
    m_list->InsertObject(added, row);
    m_list->DeselectAll();
    m_list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list->EnsureVisible(row);
    m_list->setFocus();
    UpdateButtons();
    m_list->SaveUndoState();
}

void CSAPrefsLanguages::OnRemove() {
    // The whole selection is checked before anything is deleted. With rows 0, 2 and 4 selected and
    // row 4 the default, rows 0 and 2 stay as well.
    for (int row = m_list->GetNextSelected(); row >= 0; row = m_list->GetNextSelected(row)) {
        const auto* language = dynamic_cast<const CVRKLanguageMap*>(m_list->GetItemData(row));
        if (language && language->m_nDefault) {
            ShowMessage("You cannot remove the default language. You must set a different language as the default "
                        "before you remove the selected one.",
                        "Cannot Remove Item", MB_OK | MB_ICONEXCLAMATION);
            m_list->setFocus();
            return;
        }
    }
    // An undo state is saved only when a row really went, so Delete with nothing selected leaves
    // no empty step in the history.
    if (m_list->DeleteSelected() > 0) {
        m_list->SaveUndoState();
        UpdateButtons();
        if (CDesignDoc* doc = CDesignDoc::GetCurrent())
            doc->SetModifiedFlag();
    }
    m_list->setFocus();
}

void CSAPrefsLanguages::OnSetDefault() {
    auto* selected = dynamic_cast<CVRKLanguageMap*>(m_list->GetSelectedObject());
    if (!selected || selected->m_nDefault)
        return;
    // Clearing the flag on every record before setting one leaves exactly one default, whatever
    // the flags were before.
    for (const auto& language : m_languages)
        language->m_nDefault = 0;
    selected->m_nDefault = 1;
    m_list->SaveUndoState();
    // The row of the former default changes too, so the full range is redrawn, from 0 to the count
    // less one.
    if (m_list->GetItemCount() > 0)
        m_list->RedrawItems(0, m_list->GetItemCount() - 1);
    m_list->setFocus();
    UpdateButtons();
}

void CSAPrefsLanguages::OnSelectAll() {
    // State and mask are both LVIS_SELECTED, so the focus flag of the rows is left alone.
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        m_list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    UpdateButtons();
}

void CSAPrefsLanguages::OnDeselectAll() {
    m_list->DeselectAll();
    UpdateButtons();
}

void CSAPrefsLanguages::OnUndo() {
    if (!m_list->CanUndo())
        return;
    m_list->Undo();
    // Undo works on the records, so the rows must be rebuilt before UpdateButtons reads the
    // selection from them.
    m_list->FillFromList();
    UpdateButtons();
}

void CSAPrefsLanguages::OnRedo() {
    if (!m_list->CanRedo())
        return;
    m_list->Redo();
    m_list->FillFromList();
    UpdateButtons();
}

void CSAPrefsLanguages::contextMenuEvent(QContextMenuEvent* event) {
    // The event position and the list's geometry are both in the page's coordinates. A right click
    // beside the list, as on the buttons' row, brings up no menu.
    if (!m_list->geometry().contains(event->pos()))
        return;
    const int selected = m_list->GetSelectedCount();
    QMenu menu(this);
    menu.addAction(QStringLiteral("&Add...\tIns"), this, &CSAPrefsLanguages::OnAdd);
    menu.addAction(QStringLiteral("&Remove\tDel"), this, &CSAPrefsLanguages::OnRemove)->setEnabled(selected > 0);
    menu.addAction(QStringLiteral("Set &Default\tCtrl+D"), this, &CSAPrefsLanguages::OnSetDefault)
        ->setEnabled(CanSetDefault());
    menu.addSeparator();
    // Enabled while at least one row is unselected, such as 2 of 5. With an empty list 0 < 0 is
    // false and the item is grey.
    menu.addAction(QStringLiteral("Select &All\tCtrl+A"), this, &CSAPrefsLanguages::OnSelectAll)
        ->setEnabled(selected < m_list->GetItemCount());
    menu.addAction(QStringLiteral("&Clear Selection\tCtrl+U"), this, &CSAPrefsLanguages::OnDeselectAll)
        ->setEnabled(selected > 0);
    menu.addSeparator();
    menu.addAction(QStringLiteral("&Undo\tCtrl+Z"), this, &CSAPrefsLanguages::OnUndo)->setEnabled(m_list->CanUndo());
    menu.addAction(QStringLiteral("Re&do\tCtrl+Y"), this, &CSAPrefsLanguages::OnRedo)->setEnabled(m_list->CanRedo());
    menu.exec(event->globalPos());
}
