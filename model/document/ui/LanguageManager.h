// The Languages page: the languages the setup supports and which one is the default. It edits
// the project's language list in place and keeps its own undo history of that list; the sheet
// around it (RunLanguagesSheet) restores the list on Cancel.
#pragma once

#include "model/document/Undo.h"
#include "platform/qt/PropertySheet.h"

#include <string>

class CDesignDoc;
class CLanguagesListCtrl;
class CVRKLanguageMap;
template <class T> class CObjectList;
class QPushButton;

class CLanguageManager : public CPropertyPage, public CUndo {
    Q_OBJECT
public:
    static constexpr int kUndoLevels = 25;
    static constexpr size_t kUndoGrowth = 0x8000;
    // The maker's page of further language modules.
    static constexpr const char* kMoreLanguagesUrl = "https://www.quentara.com/route.php?pid=vrk9languages";

    CLanguageManager(CDesignDoc& document, CObjectList<CVRKLanguageMap>& languages, QWidget* parent = nullptr);

    void OnAdd();
    void OnRemove();
    void OnSetDefault();
    void OnBrowse();
    void OnMoreLanguages();
    void OnUndo();
    void OnRedo();
    void OnSelectAll();
    void OnDeselectAll();
    // Whether the selection can become the default: one row, not the default, with a message file.
    bool CanSetDefault() const;

    CLanguagesListCtrl* List() const { return m_list; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RemoveButton() const { return m_remove; }
    QPushButton* SetDefaultButton() const { return m_setDefault; }
    QPushButton* BrowseButton() const { return m_browse; }

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;
    void SerializeState(CArchive& ar) override;
    void DeleteState() override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // The language chosen in the add dialog, or null; the message file chosen to browse to, or
    // empty. Tests answer them without a window.
    virtual CVRKLanguageMap* ChooseLanguage();
    virtual std::string ChooseLanguageFile();
    // Opens the page of further language modules; false when it cannot.
    virtual bool OpenWebPage(const std::string& url);

private:
    void AppendLanguage(CVRKLanguageMap* language);
    void Refill();
    void UpdateButtons();

    CDesignDoc& m_document;
    CObjectList<CVRKLanguageMap>& m_languages;
    CLanguagesListCtrl* m_list;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_setDefault;
    QPushButton* m_browse;
    QPushButton* m_more;
};

// The Languages sheet over the project's languages: on OK every screen and package follows the
// new list, the project records an undo state and is marked modified; on Cancel the list is as
// it was. True for OK.
bool RunLanguagesSheet(CDesignDoc& document, QWidget* parent = nullptr);
