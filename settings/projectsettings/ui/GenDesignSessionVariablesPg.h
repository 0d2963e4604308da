// The Session Variables page of the Project Settings sheet: the project's session variables in
// a property grid under "Product Information", "Folder Defaults" and "Custom" (types 1, 2 and
// 10; others stay in the list unseen). Values are edited in place, straight into the
// variables; only custom variables can be removed or renamed. The page works on the list it is
// given: its caller keeps a copy (CSessionVariablesCopy) and puts it back on Cancel.
#pragma once

#include "platform/qt/PropertySheet.h"

#include <cstdint>
#include <string>
#include <vector>

class CPropertyGrid;
class CPropertyGridItem;
class CSessionVar;
class CSessionVariableManager;
class CVRKHelpTopicDisplayer;
class QPushButton;

class CGenDesignSessionVariablesPg : public CPropertyPage {
    Q_OBJECT
public:
    explicit CGenDesignSessionVariablesPg(CVRKHelpTopicDisplayer* help = nullptr);

    // The list being edited; set before the sheet opens.
    CSessionVariableManager* m_pVariables = nullptr;

    bool OnInitDialog() override;
    // Names and values of every variable lose their surrounding white space; never refuses.
    bool OnKillActive() override;

    void OnAdd();
    void OnRemove();
    void OnRename();
    void ShowHelp() override;

    CPropertyGrid* Grid() const { return m_grid; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RemoveButton() const { return m_remove; }
    QPushButton* RenameButton() const { return m_rename; }

    // The first free name of "%CustomVar%", "%CustomVar_1%", "%CustomVar_2%"...
    std::string ProposeName() const;

private:
    void FillGrid();
    void UpdateButtons();
    // The custom variable of the selected row, else null.
    CSessionVar* SelectedVariable() const;
    CPropertyGridItem* AddItem(CSessionVar& variable);

    CVRKHelpTopicDisplayer* m_help;
    CPropertyGrid* m_grid;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_rename;
    CPropertyGridItem* m_categories[3] = {};
};

// The archive copy of a session-variable list that the sheet takes before it opens and loads
// back when it is cancelled (every add, remove, rename and value edit undone).
class CSessionVariablesCopy {
public:
    explicit CSessionVariablesCopy(CSessionVariableManager& variables);
    void Restore();

private:
    CSessionVariableManager& m_variables;
    std::vector<uint8_t> m_bytes;
};
