// The lists that choose the design window's looks, shared by the Environment page of the
// Preferences and the Theme page of the Customize dialog. Each list's value is the index of its
// item; the main window maps the indexes to the looks it can apply (its style, where docked
// panes put their tabs, the task pane's drawing and its animation).
#pragma once

class QComboBox;
class QWidget;

enum class GuiThemeList { paint, dockingPanes, taskPanel, taskPanelAnimation };

// A drop-down list with the items of the list, in index order.
QComboBox* MakeGuiThemeList(GuiThemeList list, QWidget* parent);
