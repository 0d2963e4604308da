// The script editor left larger than the screen, and partly off it (as a place saved on a larger
// screen is), opens next time wholly inside the screen's available area, through the program's own
// set-up on the screen the test got.
#include "scripteditor/ui/tests/ScriptEditorProgramFixture.h"

#include <QAction>
#include <QScreen>

namespace {

using ScriptEditorPlacement = ScriptEditorProgramFixture;

TEST_F(ScriptEditorPlacement, APlaceLeftLargerThanTheScreenOpensWhollyOnIt) {
    StartProgram();
    const QRect area = program->Frame().screen()->availableGeometry();
    program->Frame().setGeometry(area.left() + 141, area.top() + 189, area.width() + 200, area.height() - 68);
    ASSERT_FALSE(area.contains(program->Frame().frameGeometry()));
    program->Frame().Commands().Action(qnse::ID_APP_EXIT)->trigger();
    TearDown();

    StartProgram();
    QCoreApplication::processEvents();
    const QRect frame = program->Frame().frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
                                      << " outside " << area.width() << "x" << area.height();
}

} // namespace
