/*
 * Puts one item per code template behind a placeholder action, which stays in the menu, hidden
 * once there are templates to list, and marks where the items belong. Watch ties the refill to the
 * menu's aboutToShow signal; FillPopup takes out the run of items left from the last time, then
 * inserts fresh ones. IsItem tells them from neighbouring actions by number range and property
 * together.
 */
#include "scripteditor/ui/QuickScriptsMenu.h"

#include "codeedit/CodeTemplate.h"
#include "platform/qt/MenuText.h"
#include "platform/qt/QtText.h"

#include <QAction>
#include <QMenu>

namespace qnse {

namespace {

bool IsItem(const QAction* action) {
    bool ok = false;
    const int id = action->data().toInt(&ok);
    return ok && id >= CQuickScriptsMenu::kFirstItemId && id <= CQuickScriptsMenu::kLastItemId &&
           action->property("quickScript").toBool();
}

}  // namespace

CQuickScriptsMenu::CQuickScriptsMenu(QAction* placeholder, CCodeTemplateManager* templates,
                                     std::function<void(int)> chosen, QObject* parent)
    : QObject(parent), m_placeholder(placeholder), m_templates(templates), m_chosen(std::move(chosen)) {}

void CQuickScriptsMenu::Watch(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillPopup(menu); });
}

void CQuickScriptsMenu::FillPopup(QMenu* menu) {
    QList<QAction*> actions = menu->actions();
    const qsizetype at = actions.indexOf(m_placeholder);
    if (at < 0)
        return;
    // The loop walks a copy of the action list, so removing from the menu does not shift the
    // index.
    for (qsizetype i = at + 1; i < actions.size() && IsItem(actions[i]); ++i) {
        menu->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    if (!m_templates)
        return;
    m_placeholder->setVisible(false);
    // Items go in before whatever followed the placeholder.
    actions = menu->actions();
    // The removed items all stood after the placeholder, so its index still holds. With nothing
    // behind it, the null makes insertAction append.
    QAction* before = at + 1 < actions.size() ? actions[at + 1] : nullptr;
    int id = kFirstItemId;
    for (const auto& code : m_templates->GetTemplates()) {
        if (id > kLastItemId)
            break;
        // Template and item share one number, the third template 20002.
        code->m_nCommandId = id;
        auto* item = new QAction(ToQtMenuText(code->m_strName), menu);
        item->setData(id);
        item->setProperty("quickScript", true);
        connect(item, &QAction::triggered, this, [this, id] {
            if (m_chosen)
                m_chosen(id);
        });
        menu->insertAction(before, item);
        ++id;
    }
}

}  // namespace qnse
