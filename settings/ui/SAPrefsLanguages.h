// The Languages page: the languages every new project starts with and which of them is the
// default. The page edits its own list (the caller fills it before the dialog and reads it
// after OK); the dialog's exchange never touches it, so a page never shown gives back what it
// was given. The list keeps its own undo history while the page is open.
#pragma once

#include "settings/ui/SAPrefsDialog.h"
// The meta-object compiler cannot read the list header; the class needs nothing of it.
#ifndef Q_MOC_RUN
#include "platform/ObjectList.h"
#endif

#include <functional>

class CPrefsLanguageListCtrl;
class CVRKLanguageMap;
class QPushButton;

class CSAPrefsLanguages : public CSAPrefsSubDlg {
    Q_OBJECT
public:
    explicit CSAPrefsLanguages(QWidget* parent = nullptr);
    ~CSAPrefsLanguages() override;

    // The page's languages; the default one has its default flag set.
    CObjectList<CVRKLanguageMap> m_languages;

    bool OnInitDialog() override;

    void OnAdd();
    void OnRemove();
    void OnSetDefault();
    void OnSelectAll();
    void OnDeselectAll();
    void OnUndo();
    void OnRedo();
    // The Set Default command: one row selected, not the default, with a message file.
    bool CanSetDefault() const;

    CPrefsLanguageListCtrl* List() const { return m_list; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RemoveButton() const { return m_remove; }
    QPushButton* SetDefaultButton() const { return m_setDefault; }

    // Asks for a language of the language map (the open project's languages included); null
    // when none was chosen. Tests answer without a window.
    std::function<const CVRKLanguageMap*()> m_chooseLanguage;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void UpdateButtons();

    CPrefsLanguageListCtrl* m_list;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_setDefault;
};
