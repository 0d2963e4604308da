// The lists of the numbered-element screen pages (Buttons, Check Boxes, Combo Boxes, Edit
// Fields, Radio Buttons): one row per element record, its script name, its label in the
// language being edited and, for some kinds, a second text. Each list's undo snapshot holds
// the rows and the screen's message tables, so an undo brings back the texts a page changed
// together with the rows.
#pragma once

#include "shell/ui/ManagerListCtrl.h"

#include <string>

class CStaticLanguageManager;

class CElementListCtrl : public CManagerListCtrl {
    Q_OBJECT
public:
    using CManagerListCtrl::CManagerListCtrl;

    // The screen's manager: it chooses the language of the labels and holds the tables that the
    // snapshots cover. Set before the undo list is used; none shows empty labels.
    void SetLanguageManager(CStaticLanguageManager* manager) { m_pLanguageManager = manager; }
    CStaticLanguageManager* GetLanguageManager() const { return m_pLanguageManager; }

signals:
    // After every click and key in the list.
    void selectionNotified();
    // A double click while exactly one row is selected.
    void itemActivated(int row, CObject* record);

protected:
    // The text of the message in the manager's selected table (the ID when it lacks it); empty
    // without a manager.
    std::string MessageText(const std::string& id) const;

    void OnSelectionChanged() override;
    void OnItemDoubleClick(int row, CObject* record) override;
    void SerializeState(CArchive& ar) override;

private:
    CStaticLanguageManager* m_pLanguageManager = nullptr;
};

// Rows of CButtonTextInfo: "ID", "Label", "Description".
class CButtonInfoListCtrl : public CElementListCtrl {
    Q_OBJECT
public:
    using CElementListCtrl::CElementListCtrl;
    std::string GetColumnText(CObject* record, int column, const std::string& caption) const override;
};

// Rows of CCheckBoxInfo: "ID", "Label", "Lua Variable".
class CCheckBoxInfoListCtrl : public CElementListCtrl {
    Q_OBJECT
public:
    using CElementListCtrl::CElementListCtrl;
    std::string GetColumnText(CObject* record, int column, const std::string& caption) const override;
};

// Rows of CComboElement: "ID", "Label", "Session Variable".
class CComboElementsListCtrl : public CElementListCtrl {
    Q_OBJECT
public:
    using CElementListCtrl::CElementListCtrl;
    std::string GetColumnText(CObject* record, int column, const std::string& caption) const override;
};

// Rows of CEditElement: "ID", "Label", "Session Variable".
class CEditElementsListCtrl : public CElementListCtrl {
    Q_OBJECT
public:
    using CElementListCtrl::CElementListCtrl;
    std::string GetColumnText(CObject* record, int column, const std::string& caption) const override;
};

// Rows of CRadioElement: "ID", "Label".
class CRadioElementsListCtrl : public CElementListCtrl {
    Q_OBJECT
public:
    using CElementListCtrl::CElementListCtrl;
    std::string GetColumnText(CObject* record, int column, const std::string& caption) const override;
};
