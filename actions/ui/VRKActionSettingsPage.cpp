/*
 * Builds a page around one argument grid and runs it in a modal sheet. RunActionEditor fills the
 * page's public fields before the sheet opens, because OnInitDialog creates the grid from them.
 * OnKillActive later has the grid write itself into the call, and returns false to refuse leaving
 * the page when a check fails.
 */
#include "actions/ui/VRKActionSettingsPage.h"

#include "actions/VRKAction.h"
#include "actions/ui/ActionLinkLabel.h"
#include "common/ui/QNResizePropSheet.h"
#include "platform/Prompt.h"
#include "platform/qt/QtText.h"

#include <QKeyEvent>
#include <QVBoxLayout>

CVRKActionSettingsPage::CVRKActionSettingsPage()
    : CPropertyPage("Settings"), m_pLink(new CActionLinkLabel(this)), m_pPlaceholder(new QWidget(this)) {
    m_pLink->setText(tr("Click here to learn more about this action"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pLink);
    layout->addWidget(m_pPlaceholder, 1);
    m_pPlaceholder->hide();
    // The handler and the action are tested at each click, since the owner sets them after the
    // constructor has run.
    connect(m_pLink, &CActionLinkLabel::Clicked, this, [this] {
        if (m_pfnLinkHandler && m_pAction)
            m_pfnLinkHandler(m_pAction->m_strName);
    });
}

bool CVRKActionSettingsPage::OnInitDialog() {
    auto* grid = new CQNActionSettingsGrid(this);
    // Without a call or a definition the page opens with no grid: m_pGrid stays null, and
    // OnKillActive then lets the page go without a check.
    if (!grid->Create(m_pAction, m_pTemplate, m_pControls)) {
        delete grid;
        ShowMessage("Action grid could not be created.", "Creation Error", MB_OK | MB_ICONERROR);
        return true;
    }
    m_pGrid = grid;
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, m_pGrid, 1);
    m_pGrid->SetViewDivider(0.3);
    m_pGrid->SetHelpHeight(65);
    m_pGrid->show();
    return true;
}

bool CVRKActionSettingsPage::OnKillActive() {
    if (!m_pGrid)
        return true;
    std::string message;
    if (!m_pGrid->ApplyToAction(message)) {
        ShowMessage(message, "Data Validation Error", MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void CVRKActionSettingsPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && m_pfnActionHelp && m_pAction) {
        m_pfnActionHelp(m_pAction->m_strName);
        return;
    }
    CPropertyPage::keyPressEvent(event);
}

// The page works on the caller's call itself, not on a copy. m_pfnActionHelp stays unset here, so
// F1 goes on to the base class.
bool RunActionEditor(CVRKAction& action, const CActionTemplate& definition,
                     const std::vector<CScreenControlName>* controls,
                     const std::function<void(const std::string&)>& linkHandler, QWidget* parent) {
    CQNResizePropSheet sheet("Action Properties: " + action.m_strName, parent);
    sheet.m_strPlacementName = "ActionProps";
    sheet.SetApplyButton(false);
    CVRKActionSettingsPage page;
    page.m_pAction = &action;
    page.m_pTemplate = &definition;
    page.m_pControls = controls;
    page.m_pfnLinkHandler = linkHandler;
    sheet.AddPage(&page);
    return sheet.DoModal() == IDOK;
}
