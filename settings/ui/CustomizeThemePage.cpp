/*
 * Shows four looks from the preferences as drop-down lists and, at each choice by the user, stores
 * that list's index, saves the preferences and has the window apply them. The page keeps a
 * reference to the preferences, so they must outlive it. MakeGuiThemeList fills the lists, and the
 * order of its items gives the stored numbers their meaning.
 */
#include "settings/ui/CustomizeThemePage.h"

#include "settings/Preferences.h"
#include "settings/ui/GuiThemeLists.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// A value outside the list shows no selection.
void Show(QComboBox* list, int value) { list->setCurrentIndex(value >= 0 && value < list->count() ? value : -1); }

} // namespace

CCustomizeThemePage::CCustomizeThemePage(CPreferences& prefs, std::function<void()> applyLooks, QWidget* parent)
    : QWidget(parent), m_prefs(prefs), m_applyLooks(std::move(applyLooks)),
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
    Show(m_paint, prefs.GUIPaintTheme);
    Show(m_docking, prefs.DockingPaneTheme);
    Show(m_taskPanel, prefs.TaskPanelTheme);
    Show(m_animation, prefs.TaskPanelAnimation);
    // activated reports choices by the user and not setCurrentIndex, so showing an out-of-range
    // value as no selection never stores -1.
    for (QComboBox* list : {m_paint, m_docking, m_taskPanel, m_animation})
        connect(list, &QComboBox::activated, this, [this, list] { OnListChanged(list); });
}

void CCustomizeThemePage::OnListChanged(QComboBox* list) {
    const int value = list->currentIndex();
    if (list == m_paint)
        m_prefs.GUIPaintTheme = value;
    else if (list == m_docking)
        m_prefs.DockingPaneTheme = value;
    else if (list == m_taskPanel)
        m_prefs.TaskPanelTheme = value;
    else
        m_prefs.TaskPanelAnimation = value;
    // The field is set before this point because m_applyLooks gets no value: the window takes the
    // looks from the preferences.
    m_prefs.Save();
    if (m_applyLooks)
        m_applyLooks();
}
