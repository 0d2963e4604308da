/*
 * Checks that a command's update handler decides whether it runs and how its action looks, and
 * that a watched menu brings its actions up to date as it opens. The handlers capture locals by
 * reference, so a test changes a local and then executes, triggers or shows.
 */
#include "platform/qt/CommandMap.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

TEST(CommandMap, UpdateHandlersDecideWhatRunsAndHowItShows) {
    CCommandMap map;
    bool building = false;
    int builds = 0, stops = 0;
    map.Action(32771, "&Build");
    map.OnCommand(32771, [&] { ++builds; });
    map.OnUpdate(32771, [&](CCmdUI& ui) { ui.Enable(!building); });
    map.OnCommand(32772, [&] { ++stops; });
    map.OnUpdate(32772, [&](CCmdUI& ui) {
        ui.Enable(building);
        ui.SetCheck(building ? 1 : 0);
        ui.SetText(building ? "Stop Build" : "Stop");
    });

    EXPECT_TRUE(map.Execute(32771));
    EXPECT_FALSE(map.Execute(32772)) << "disabled by its update handler";
    building = true;
    // The count stays at 1 from the first Execute, although the map was not told that the state
    // changed.
    map.Action(32771)->trigger();
    EXPECT_EQ(builds, 1) << "a disabled action does not run, even when triggered";
    EXPECT_TRUE(map.Execute(32772));
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(map.Action(32772)->isChecked());
    EXPECT_EQ(map.Action(32772)->text(), "Stop Build");
}

TEST(CommandMap, CommandWithoutHandlerIsDisabledAndMenusUpdateBeforeShowing) {
    CCommandMap map;
    QMenu menu;
    menu.addAction(map.Action(100, "Orphan"));
    bool enabled = false;
    map.OnCommand(101, [] {});
    map.OnUpdate(101, [&](CCmdUI& ui) { ui.Enable(enabled); });
    menu.addAction(map.Action(101));
    map.WatchMenu(&menu);
    // Turned on only after WatchMenu, so a state taken earlier would be out of date by the time
    // the menu shows.
    enabled = true;
    emit menu.aboutToShow();
    EXPECT_FALSE(map.Action(100)->isEnabled());
    EXPECT_TRUE(map.Action(101)->isEnabled());
    EXPECT_FALSE(map.Execute(100));
}
