/*
 * Each route to a command ends in Execute, which refreshes the entry through Update before it
 * decides, so a stale menu state cannot let a command run. Registering a handler or an update
 * handler makes the action first, so Update can rely on a found entry having one.
 */
#include "platform/qt/CommandMap.h"

#include "platform/qt/QtText.h"

#include <QAction>
#include <QMenu>

CCommandMap::CCommandMap(QObject* parent) : QObject(parent) {}

QAction* CCommandMap::Action(int id, const std::string& text) {
    Entry& entry = m_entries[id];
    // The text counts only in the call that makes the action; later calls for the id return it
    // unchanged.
    if (!entry.action) {
        entry.action = new QAction(ToQt(text), this);
        entry.action->setData(id);
        connect(entry.action, &QAction::triggered, this, [this, id] { Execute(id); });
    }
    return entry.action;
}

void CCommandMap::OnCommand(int id, std::function<void()> handler) {
    Action(id);
    m_entries[id].handler = std::move(handler);
}

void CCommandMap::OnUpdate(int id, std::function<void(CCmdUI&)> update) {
    Action(id);
    m_entries[id].update = std::move(update);
}

void CCommandMap::Update(int id) {
    auto it = m_entries.find(id);
    if (it == m_entries.end())
        return;
    Entry& entry = it->second;
    CCmdUI ui(id);
    // Without a handler the command starts out disabled. The update handler runs after this and
    // may overrule it, but Execute still requires a handler.
    ui.Enable(bool(entry.handler));
    if (entry.update)
        entry.update(ui);
    entry.action->setEnabled(ui.m_bEnabled);
    entry.action->setCheckable(ui.m_nCheck != 0 || entry.action->isCheckable());
    entry.action->setChecked(ui.m_nCheck != 0);
    if (ui.m_strText)
        entry.action->setText(ToQt(*ui.m_strText));
}

void CCommandMap::UpdateAll() {
    for (auto& [id, entry] : m_entries)
        Update(id);
}

void CCommandMap::WatchMenu(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction* action : menu->actions())
            if (action->data().isValid())
                Update(action->data().toInt());
    });
}

bool CCommandMap::Execute(int id) {
    Update(id);
    auto it = m_entries.find(id);
    if (it == m_entries.end() || !it->second.handler || !it->second.action->isEnabled())
        return false;
    it->second.handler();
    return true;
}
