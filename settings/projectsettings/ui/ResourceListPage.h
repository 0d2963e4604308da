// What the list pages of the Resources sheet share: the list commands with their ids, their
// keys in the list and the list's context menu, each command enabled by the page's own rule.
// The page binds its manager list, registers the commands it offers and updates its buttons.
#pragma once

#include "platform/qt/PropertySheet.h"

#include <functional>
#include <vector>

class CCmdUI;
class CCommandMap;
class CManagerListCtrl;

class CResourceListPage : public CPropertyPage {
    Q_OBJECT
public:
    enum Command : int {
        kUndo = 32906,
        kRedo = 32907,
        kCut = 33055,
        kCopy = 33056,
        kPaste = 33057,
        kSelectAll = 33058,
        kDeselectAll = 33059,
        kAdd = 33060,
        kDelete = 33061,
        kMoveUp = 33062,
        kMoveDown = 33063,
        kProperties = 33064,
    };

    CCommandMap& Commands() const { return *m_commands; }
    // Runs the command as its menu item, key or button does: only while it is enabled.
    bool Execute(int command);

protected:
    explicit CResourceListPage(const std::string& title, QWidget* parent = nullptr);

    // The list whose keys and context menu run the commands; the menu offers them in order (0
    // for a separator).
    void AttachList(CManagerListCtrl* list, std::vector<int> menu);
    void AddCommand(int id, const char* text, std::function<void()> run, std::function<bool()> enabled);
    // Undo and Redo of the list's own undo store, refilling its rows.
    void AddUndoCommands();
    // Select All and Deselect All of the list.
    void AddSelectCommands();
    // After a command or a selection change: buttons and commands follow the selection.
    virtual void UpdateButtons();

    bool eventFilter(QObject* watched, QEvent* event) override;

    CManagerListCtrl* m_pList = nullptr;

private:
    void ShowContextMenu(const QPoint& point);

    CCommandMap* m_commands;
    std::vector<int> m_menu;
};
