/*
 * Edits the project's language list through buttons, shortcuts and a context menu that share the
 * same handlers. The handlers change m_languages, and the rows, which hold plain pointers into it,
 * are then appended or rebuilt by Refill; an edit that drops descriptions clears the rows
 * beforehand. After an edit the whole list is saved as an undo state through SerializeState.
 * OnKillActive holds back a list that is empty or does not have exactly one default.
 * RunLanguagesSheet wraps the page and keeps a serialized copy of the list to go back to on
 * Cancel.
 */
#include "model/document/ui/LanguageManager.h"

#include "common/ui/QNResizePropSheet.h"
#include "model/base/VRKLanguageFile.h"
#include "model/document/DesignDoc.h"
#include "model/document/DesignTimePath.h"
#include "model/document/ui/LanguageAddDlg.h"
#include "model/document/ui/LanguagesListCtrl.h"
#include "platform/Archive.h"
#include "platform/Prompt.h"
#include "platform/qt/DesktopLauncher.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr const char* kValidationCaption = "Data Validation Error";

QPushButton* MakeButton(QWidget* parent, const char* text, const char* tip) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setToolTip(QString::fromLatin1(tip));
    return button;
}

} // namespace

CLanguageManager::CLanguageManager(CDesignDoc& document, CObjectList<CVRKLanguageMap>& languages, QWidget* parent)
    : CPropertyPage("Languages", parent), CUndo(kUndoLevels, kUndoGrowth), m_document(document),
      m_languages(languages) {
    m_list = new CLanguagesListCtrl(this);
    m_add = MakeButton(this, "&Add...", "Add support for a new language");
    m_remove = MakeButton(this, "&Remove", "Remove selected language");
    m_setDefault = MakeButton(this, "Set &Default", "Make selected language the default language");
    m_browse = MakeButton(this, "&Browse...", "Browse for a language module");
    m_more = MakeButton(this, "&More Languages...", "Get more language modules on the Web");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_add, m_remove, m_setDefault, m_browse})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(m_more);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, &CLanguageManager::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CLanguageManager::OnRemove);
    connect(m_setDefault, &QPushButton::clicked, this, &CLanguageManager::OnSetDefault);
    connect(m_browse, &QPushButton::clicked, this, &CLanguageManager::OnBrowse);
    connect(m_more, &QPushButton::clicked, this, &CLanguageManager::OnMoreLanguages);
    connect(m_list, &CLanguagesListCtrl::selectionChangedSignal, this, &CLanguageManager::UpdateButtons);

    // The keys reach the handlers even while the matching button is disabled, so OnRemove,
    // OnSetDefault, OnUndo and OnRedo test their own conditions again.
    const std::pair<QKeySequence, void (CLanguageManager::*)()> keys[] = {
        {QKeySequence(Qt::Key_Insert), &CLanguageManager::OnAdd},
        {QKeySequence(Qt::Key_Delete), &CLanguageManager::OnRemove},
        {QKeySequence(Qt::CTRL | Qt::Key_D), &CLanguageManager::OnSetDefault},
        {QKeySequence(Qt::CTRL | Qt::Key_A), &CLanguageManager::OnSelectAll},
        {QKeySequence(Qt::CTRL | Qt::Key_U), &CLanguageManager::OnDeselectAll},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), &CLanguageManager::OnUndo},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), &CLanguageManager::OnRedo},
    };
    for (const auto& [key, handler] : keys) {
        auto* shortcut = new QShortcut(key, this);
        // Limits the keys to the time the focus is on the page or one of its children, so they do
        // not fire from elsewhere in the sheet.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, handler);
    }
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WidgetWithChildrenShortcut);
    connect(help, &QShortcut::activated, this, [this] { m_document.m_HelpTopics.ShowTopic("LANGUAGES"); });
}

bool CLanguageManager::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    Refill();
    UpdateButtons();
    // The history starts empty and takes the opened list as its first state, so that there is a
    // state to go back to after the first edit.
    ClearUndoList();
    ClearRedoList();
    SaveUndoState();
    return true;
}

// The same call both stores and loads, depending on the direction the archive was opened with.
void CLanguageManager::SerializeState(CArchive& ar) { m_languages.Serialize(ar); }

void CLanguageManager::DeleteState() {
    // No row may point at a description that goes.
    m_list->DeleteAllItems();
    m_languages.RemoveAll();
}

void CLanguageManager::Refill() { m_list->Fill(m_languages); }

// Shared by the button and the context menu, so both are enabled under the same condition.
bool CLanguageManager::CanSetDefault() const {
    const std::vector<CVRKLanguageMap*> selected = m_list->GetSelectedLanguages();
    return selected.size() == 1 && !selected[0]->m_nDefault && !selected[0]->m_strMsgFile.empty();
}

void CLanguageManager::UpdateButtons() {
    m_remove->setEnabled(m_list->GetSelectedCount() > 0);
    m_setDefault->setEnabled(CanSetDefault());
}

// Takes ownership of LANGUAGE, which goes to the end of both the project list and the rows, so the
// two keep the same order. The new row becomes the only selected one, and the state is saved last
// so that it includes the addition.
void CLanguageManager::AppendLanguage(CVRKLanguageMap* language) {
    m_languages.AddTail(language);
    const int row = m_list->InsertItem(m_list->GetItemCount(), language);
    m_list->DeselectAll();
    m_list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list->EnsureVisible(row);
    m_list->setFocus();
    UpdateButtons();
    SaveUndoState();
}

// The pointer stays valid after the dialog is gone because it refers to an entry of the document's
// language map, not to something the dialog owns.
CVRKLanguageMap* CLanguageManager::ChooseLanguage() {
    CLanguageAddDlg dialog(m_document, m_languages, this);
    return dialog.DoModal() == IDOK ? dialog.m_pSelectedLanguage : nullptr;
}

void CLanguageManager::OnAdd() {
    const CVRKLanguageMap* chosen = ChooseLanguage();
    if (!chosen)
        return;
    // The chosen description belongs to the language map, so the project list gets a copy of its
    // own; the unique_ptr holds it until the list takes over.
    auto language = std::make_unique<CVRKLanguageMap>();
    CopyLanguageMap(chosen, language.get());
    AppendLanguage(language.release());
}

// Removes the whole selection, or nothing if the default is in it: with A as the default,
// selecting A and B leaves B in place too. An empty selection returns without saving an undo
// state.
void CLanguageManager::OnRemove() {
    const std::vector<CVRKLanguageMap*> selected = m_list->GetSelectedLanguages();
    if (std::any_of(selected.begin(), selected.end(), [](const CVRKLanguageMap* l) { return l->m_nDefault != 0; })) {
        ShowMessage("You cannot remove the default language. You must set a different language as the default "
                    "before you remove the selected one.",
                    "Cannot Remove Item", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (selected.empty())
        return;
    // The rows go first because they point at descriptions about to be removed; the selection was
    // already copied into a vector.
    m_list->DeleteAllItems();
    for (CVRKLanguageMap* language : selected)
        for (size_t i = 0; i < m_languages.GetCount(); ++i)
            if (m_languages[i] == language) {
                // Removing shifts the later entries down, so the scan stops here and begins at 0
                // again for the next selected language.
                m_languages.RemoveAt(i);
                break;
            }
    Refill();
    SaveUndoState();
    UpdateButtons();
    m_document.SetModifiedFlag();
}

void CLanguageManager::OnSetDefault() {
    const std::vector<CVRKLanguageMap*> selected = m_list->GetSelectedLanguages();
    if (selected.size() != 1 || selected[0]->m_nDefault)
        return;
    // The button and the menu entry are disabled in this case, but the shortcut still gets here.
    if (selected[0]->m_strMsgFile.empty()) {
        ShowMessage("A language without a language module of its own cannot be the default language.\r\n\r\nBrowse "
                    "for a language module for it first.",
                    "Cannot Set Default Language", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The flags are all cleared before one is set, which leaves exactly one default, as
    // OnKillActive demands, even if several were marked before.
    for (const auto& language : m_languages)
        language->m_nDefault = 0;
    selected[0]->m_nDefault = 1;
    SaveUndoState();
    // Read before Refill, which deletes the rows and the selection with them. The order of the
    // languages is unchanged, so the same row number still means the same language.
    const int row = m_list->GetNextSelected();
    Refill();
    m_list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list->setFocus();
    UpdateButtons();
}

std::string CLanguageManager::ChooseLanguageFile() {
    QFileDialog dialog(this, QStringLiteral("Open"), QString(), QStringLiteral("*.xml"));
    dialog.setNameFilters({QStringLiteral("XML files (*.xml)"), QStringLiteral("All files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    PrepareFileDialog(dialog);
    return ChosenFileName(dialog);
}

// Adds a language straight from its file, without going through the language map: load, look for a
// duplicate, copy, then append. A cancelled dialog gives an empty path and ends it quietly.
void CLanguageManager::OnBrowse() {
    const std::string path = ChooseLanguageFile();
    if (path.empty())
        return;
    CVRKLanguageFile file;
    if (!LoadLanguageFile(path, &file)) {
        ShowMessage("Failed to open the Varkona language file: \r\n" + path, "Error opening language file",
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The languages are compared, not the paths, so a second file for a listed language is refused
    // just like the same file chosen twice.
    const bool inUse = std::any_of(m_languages.begin(), m_languages.end(), [&](const auto& listed) {
        return IsSameLanguage(listed.get(), &file.m_language);
    });
    if (inUse) {
        ShowMessage("Failed to add the Varkona language file: \r\n" + path +
                        "\r\n\r\nReason: Language map already in use.",
                    "Error adding language file", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // FILE ends with this function, so the list needs a copy. The fields below are set after
    // copying so that the copy cannot overwrite them.
    auto language = std::make_unique<CVRKLanguageMap>();
    CopyLanguageMap(&file.m_language, language.get());
    // The new language must not arrive as a default, since a second one would make OnKillActive
    // refuse the page.
    language->m_nDefault = 0;
    // A file of the project's or the program's folder is kept through that folder's constant,
    // as the shipped languages are, so the project still finds it when either folder moves.
    language->m_strMsgFile = ContractDesignTimePath(m_document, path);
    language->m_nHasMsgFile = 1;
    AppendLanguage(language.release());
}

bool CLanguageManager::OpenWebPage(const std::string& url) {
    return LaunchWithDesktop(QUrl(ToQt(url)));
}

void CLanguageManager::OnMoreLanguages() {
    if (OpenWebPage(kMoreLanguagesUrl))
        return;
    // The system gives no error number for a page it could not open.
    ShowMessage("Failed to open the Varkona Languages download\npage on the Web.  Error # 0", "Error Opening Web Page",
                MB_OK | MB_ICONEXCLAMATION);
}

void CLanguageManager::OnUndo() {
    if (!CanUndo())
        return;
    // DeleteState empties the rows and the restored list holds new descriptions, so Refill has to
    // follow.
    Undo();
    Refill();
    UpdateButtons();
}

void CLanguageManager::OnRedo() {
    if (!CanRedo())
        return;
    Redo();
    Refill();
    UpdateButtons();
}

void CLanguageManager::OnSelectAll() {
    m_list->SelectAll();
    UpdateButtons();
}

void CLanguageManager::OnDeselectAll() {
    m_list->DeselectAll();
    UpdateButtons();
}

// Returning false keeps the user on the page. The count must be exactly 1: no default and two
// defaults both bring the same message, while an empty list is caught first with its own.
bool CLanguageManager::OnKillActive() {
    const char* problem = nullptr;
    if (m_languages.IsEmpty())
        problem = "You must include at least one language module in your setup.";
    else if (std::count_if(m_languages.begin(), m_languages.end(), [](const auto& l) { return l->m_nDefault != 0; }) != 1)
        problem = "You must set one language as the default language.";
    if (problem) {
        ShowMessage(problem, kValidationCaption, MB_OK | MB_ICONEXCLAMATION);
        m_list->setFocus();
        return false;
    }
    return CPropertyPage::OnKillActive();
}

void CLanguageManager::contextMenuEvent(QContextMenuEvent* event) {
    // The position and the geometry are both in the page's coordinates; a click outside the list,
    // such as on the button row, brings up no menu.
    if (!m_list->geometry().contains(event->pos()))
        return;
    const int selected = m_list->GetSelectedCount();
    QMenu menu(this);
    menu.addAction(QStringLiteral("&Undo"), this, &CLanguageManager::OnUndo)->setEnabled(CanUndo());
    menu.addAction(QStringLiteral("&Redo"), this, &CLanguageManager::OnRedo)->setEnabled(CanRedo());
    menu.addSeparator();
    // Disabled once all rows are selected, and also for an empty list, where 0 < 0 is false.
    menu.addAction(QStringLiteral("Select &All"), this, &CLanguageManager::OnSelectAll)
        ->setEnabled(selected < m_list->GetItemCount());
    menu.addAction(QStringLiteral("&Deselect All"), this, &CLanguageManager::OnDeselectAll)->setEnabled(selected > 0);
    menu.addSeparator();
    menu.addAction(QStringLiteral("A&dd..."), this, &CLanguageManager::OnAdd);
    menu.addAction(QStringLiteral("De&lete"), this, &CLanguageManager::OnRemove)->setEnabled(selected > 0);
    menu.addAction(QStringLiteral("Set De&fault"), this, &CLanguageManager::OnSetDefault)->setEnabled(CanSetDefault());
    menu.exec(event->globalPos());
}

namespace {

// Exists to answer the sheet's Help button, with the same topic that F1 shows on the page.
class CLanguagesSheet : public CQNResizePropSheet {
public:
    CLanguagesSheet(CDesignDoc& document, QWidget* parent)
        : CQNResizePropSheet("Languages", parent), m_document(document) {}

protected:
    void OnHelp() override { m_document.m_HelpTopics.ShowTopic("LANGUAGES"); }

private:
    CDesignDoc& m_document;
};

} // namespace

bool RunLanguagesSheet(CDesignDoc& document, QWidget* parent) {
    // The page edits the document's list directly, so these bytes, taken before it opens, are what
    // Cancel goes back to.
    std::vector<uint8_t> saved;
    {
        // The block ends the storing archive before the bytes are read again.
        CArchive store(saved, CArchive::store);
        document.m_Languages.Serialize(store);
    }
    CLanguagesSheet sheet(document, parent);
    sheet.SetApplyButton(false);
    sheet.SetHelpButton(true);
    // Declared after the sheet, so it is destroyed first, while the sheet it was added to still
    // exists.
    CLanguageManager page(document, document.m_Languages);
    sheet.AddPage(&page);
    if (sheet.DoModal() != IDOK) {
        // Emptied before loading, as DeleteState does, so that edited entries do not remain beside
        // the restored ones. Loading makes new descriptions, so pointers taken from the list
        // earlier must not be used after this.
        document.m_Languages.RemoveAll();
        CArchive load(saved, CArchive::load);
        document.m_Languages.Serialize(load);
        return false;
    }
    // The list is synchronized before the undo state is saved, so that the state includes what the
    // synchronization changed.
    document.SyncLanguages();
    document.SaveUndoState();
    document.SetModifiedFlag();
    return true;
}
