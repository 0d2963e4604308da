#include "settings/ui/CustomizeThemePage.h"

#include "settings/Preferences.h"
#include "settings/ui/GuiThemeLists.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

CCustomizeThemePage::CCustomizeThemePage(CPreferences& prefs, std::function<void()> applyLooks)
    : CPropertyPage("Theme"), m_prefs(prefs), m_applyLooks(std::move(applyLooks)),
      m_paint(MakeGuiThemeList(GuiThemeList::paint, this)),
      m_docking(MakeGuiThemeList(GuiThemeList::dockingPanes, this)),
      m_taskPanel(MakeGuiThemeList(GuiThemeList::taskPanel, this)),
      m_animation(MakeGuiThemeList(GuiThemeList::taskPanelAnimation, this)) {
    auto* layout = new QVBoxLayout(this);
    auto* looks = new QGroupBox(tr("Looks of the design window"), this);
    auto* form = new QFormLayout(looks);
    form->addRow(tr("&Main window:"), m_paint);
    form->addRow(tr("&Docking panes:"), m_docking);
    form->addRow(tr("&Task pane:"), m_taskPanel);
    form->addRow(tr("Task pane &animation:"), m_animation);
    layout->addWidget(looks);
    layout->addStretch(1);
    for (QComboBox* list : {m_paint, m_docking, m_taskPanel, m_animation})
        connect(list, &QComboBox::activated, this, [this, list] { OnListChanged(list); });
}

bool CCustomizeThemePage::OnInitDialog() {
    m_nGUIPaintTheme = m_prefs.GUIPaintTheme;
    m_nDockingPaneTheme = m_prefs.DockingPaneTheme;
    m_nTaskPanelTheme = m_prefs.TaskPanelTheme;
    m_nTaskPanelAnimation = m_prefs.TaskPanelAnimation;
    return CPropertyPage::OnInitDialog();
}

void CCustomizeThemePage::DoDataExchange(CDataExchange& dx) {
    DDX_CBIndex(dx, m_paint, m_nGUIPaintTheme);
    DDX_CBIndex(dx, m_docking, m_nDockingPaneTheme);
    DDX_CBIndex(dx, m_taskPanel, m_nTaskPanelTheme);
    DDX_CBIndex(dx, m_animation, m_nTaskPanelAnimation);
}

void CCustomizeThemePage::OnListChanged(QComboBox* list) {
    UpdateData(true);
    if (list == m_paint)
        m_prefs.GUIPaintTheme = m_nGUIPaintTheme;
    else if (list == m_docking)
        m_prefs.DockingPaneTheme = m_nDockingPaneTheme;
    else if (list == m_taskPanel)
        m_prefs.TaskPanelTheme = m_nTaskPanelTheme;
    else
        m_prefs.TaskPanelAnimation = m_nTaskPanelAnimation;
    m_prefs.Save();
    if (m_applyLooks)
        m_applyLooks();
}
