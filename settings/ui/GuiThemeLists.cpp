/*
 * Creates a drop-down list under the given parent and fills it with the fixed, translated items
 * for one kind of look.
 */
#include "settings/ui/GuiThemeLists.h"

#include <QComboBox>

QComboBox* MakeGuiThemeList(GuiThemeList list, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    switch (list) {
    case GuiThemeList::paint:
        // The position is the stored number, so Fusion is 1; inserting an item before it would
        // make saved preferences select another look.
        combo->addItems({QObject::tr("Default"), QObject::tr("Fusion"), QObject::tr("Classic Windows")});
        break;
    case GuiThemeList::dockingPanes:
        combo->addItems({QObject::tr("Default"), QObject::tr("Tabs at the top"), QObject::tr("Tabs at the bottom")});
        break;
    case GuiThemeList::taskPanel:
        combo->addItems({QObject::tr("Default"), QObject::tr("Plain"), QObject::tr("Toolbar")});
        break;
    case GuiThemeList::taskPanelAnimation:
        combo->addItems({QObject::tr("System default"), QObject::tr("On"), QObject::tr("Off")});
        break;
    }
    return combo;
}
