// Commands by id: each id has a Qt action (for menus, toolbars and shortcuts), a handler and
// optionally an update handler. Before a menu shows, and whenever UpdateAll runs, the update
// handlers decide whether each command is enabled, checked and how it reads; a disabled
// command does not run.
#pragma once

#include "platform/CmdUI.h"

#include <QObject>
#include <functional>
#include <map>
#include <string>

class QAction;
class QMenu;

class CCommandMap : public QObject {
    Q_OBJECT
public:
    explicit CCommandMap(QObject* parent = nullptr);

    // The action of the id, made with the text the first time.
    QAction* Action(int id, const std::string& text = "");
    void OnCommand(int id, std::function<void()> handler);
    void OnUpdate(int id, std::function<void(CCmdUI&)> update);

    // Runs the update handler of the id and applies the result to its action.
    void Update(int id);
    void UpdateAll();
    // Updates the menu's commands every time before it shows.
    void WatchMenu(QMenu* menu);
    // Runs the command when its update handler leaves it enabled (and it has a handler).
    bool Execute(int id);

private:
    struct Entry {
        QAction* action = nullptr;
        std::function<void()> handler;
        std::function<void(CCmdUI&)> update;
    };
    std::map<int, Entry> m_entries;
};
