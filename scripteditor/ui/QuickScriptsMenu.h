// The quick-scripts placeholder of the Edit menu: each time the menu opens, the placeholder
// gives way to one item per code template (ids 20000 and up, in file order), so that changes to
// the templates show at the next opening. The ids end at 20499: later templates are not listed.
#pragma once

#include <QObject>
#include <functional>

class CCodeTemplateManager;
class QAction;
class QMenu;

namespace qnse {

class CQuickScriptsMenu : public QObject {
    Q_OBJECT
public:
    static constexpr int kPlaceholderId = 32773;
    static constexpr int kFirstItemId = 20000;
    static constexpr int kLastItemId = 20499;

    // TEMPLATES is not owned and may be null; CHOSEN gets the id of a chosen item.
    CQuickScriptsMenu(QAction* placeholder, CCodeTemplateManager* templates, std::function<void(int)> chosen,
                      QObject* parent = nullptr);

    // Replaces the items after the placeholder in MENU by the current templates.
    void FillPopup(QMenu* menu);
    // Fills the menu every time before it shows.
    void Watch(QMenu* menu);

private:
    QAction* m_placeholder;
    CCodeTemplateManager* m_templates;
    std::function<void(int)> m_chosen;
};

}  // namespace qnse
