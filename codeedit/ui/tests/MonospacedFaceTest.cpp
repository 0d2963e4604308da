#include "codeedit/ui/MonospacedFace.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

// Every Qt test program sees the fonts that the project installs and no other, whatever the
// machine has: the results of the window tests depend on no machine's fonts. Qt adds the three
// generic families, each standing for one of them.
TEST(TestFonts, TheWindowTestsSeeOnlyTheProjectsFonts) {
    EXPECT_EQ(QFontDatabase::families().join(", ").toStdString(),
              "DejaVu Sans, DejaVu Sans Mono, DejaVu Serif, Monospace, Sans Serif, Serif");
}

TEST(MonospacedFace, TellsAMonospacedFaceByItsAdvances) {
    EXPECT_TRUE(IsMonospaced(QFont("DejaVu Sans Mono")));
    EXPECT_FALSE(IsMonospaced(QFont("DejaVu Sans")));
    EXPECT_FALSE(IsMonospaced(QFont("DejaVu Serif")));
}

// A face this system lacks gives way to a monospaced face at the same size and weight; a face
// it has is kept, monospaced or not, because the user chose it.
TEST(MonospacedFace, AFaceThisSystemLacksGivesWayToAMonospacedOne) {
    const struct {
        const char* asked;
        const char* drawn;
    } cases[] = {
        {"DejaVu Sans Mono", "DejaVu Sans Mono"},
        {"Courier New", "DejaVu Sans Mono"},
        {"No Such Face", "DejaVu Sans Mono"},
        {"DejaVu Sans", "DejaVu Sans"},
    };
    for (const auto& c : cases) {
        QFont asked(c.asked);
        asked.setPixelSize(16);
        asked.setWeight(QFont::Bold);
        const QFont chosen = WithMonospacedFace(asked);
        const QFontInfo info(chosen);
        EXPECT_EQ(info.family().toStdString(), c.drawn) << c.asked;
        EXPECT_EQ(info.pixelSize(), 16) << c.asked;
        EXPECT_EQ(info.weight(), QFont::Bold) << c.asked;
        EXPECT_EQ(IsMonospaced(chosen), info.family() != "DejaVu Sans") << c.asked;
    }
}
