// The action editor page: the argument grid of one call that is already in a script. Leaving
// the page (the sheet's OK) writes the grid into the call, or keeps the page open with the
// failed check's message.
#pragma once

#include "actions/ui/QNActionSettingsGrid.h"
#include "platform/qt/PropertySheet.h"

#include <functional>
#include <string>
#include <vector>

class CActionLinkLabel;
class QWidget;

class CVRKActionSettingsPage : public CPropertyPage {
    Q_OBJECT
public:
    CVRKActionSettingsPage();

    // Set by the owner before the page opens.
    CVRKAction* m_pAction = nullptr;
    const CActionTemplate* m_pTemplate = nullptr;
    const std::vector<CScreenControlName>* m_pControls = nullptr;
    // Called with the action's name: the link, and the help of the action.
    std::function<void(const std::string&)> m_pfnLinkHandler;
    std::function<void(const std::string&)> m_pfnActionHelp;

    CQNActionSettingsGrid* GetGrid() const { return m_pGrid; }
    CActionLinkLabel* GetLink() const { return m_pLink; }

    bool OnInitDialog() override;
    bool OnKillActive() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CActionLinkLabel* m_pLink;
    QWidget* m_pPlaceholder;
    CQNActionSettingsGrid* m_pGrid = nullptr;
};

// Edits a call in the action editor page, in a resizable sheet captioned "Action Properties: "
// and the action's name; true after OK (the call then holds the new values).
bool RunActionEditor(CVRKAction& action, const CActionTemplate& definition,
                     const std::vector<CScreenControlName>* controls,
                     const std::function<void(const std::string&)>& linkHandler, QWidget* parent = nullptr);
