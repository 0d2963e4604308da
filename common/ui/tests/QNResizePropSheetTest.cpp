/*
 * Tests how a resizable property sheet picks its first size and position, and how it stores them
 * under a name made from its caption. EnsureInitialized does the first-show work without a modal
 * loop, while DoModal also goes through closing, which saves the placement. A later sheet with the
 * same caption then starts from the stored rectangle.
 */
#include "common/ui/QNResizePropSheet.h"
#include "platform/WindowPlacement.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtPlacement.h"
#include "testsupport/TestRoots.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// googletest builds a new fixture for each test, so every test gets its own m_folder and no stored
// placement is carried from one to the next.
class ResizeSheet : public testing::Test {
protected:
    CTestRoots m_folder;
};

// The pages are declared after the sheet, so they are destroyed first. As Qt widgets they leave
// their parent then, and the sheet does not delete them a second time.
struct Sheet {
    explicit Sheet(const std::string& caption, int firstWidth = -1) : sheet(caption, nullptr, 0, 0, firstWidth) {
        for (CPropertyPage* page : {&a, &b}) {
            new QVBoxLayout(page);
            page->layout()->addWidget(new QLabel("content"));
            sheet.AddPage(page);
        }
    }
    CQNResizePropSheet sheet;
    CPropertyPage a{"General"}, b{"Advanced"};
};

} // namespace

TEST_F(ResizeSheet, FirstShowFitsTheWorkAreaAndCentres) {
    const QRect work = GetWorkArea();
    {
        // The wanted width is 500 more than the work area offers, so it is cut to the area and the
        // left edge lands on 0.
        Sheet s("Project Settings", work.width() + 500);
        s.sheet.EnsureInitialized();
        EXPECT_EQ(s.sheet.width(), work.width());
        EXPECT_EQ(s.sheet.geometry().left(), 0);
    }
    {
        Sheet s("Packages", 300);
        s.sheet.EnsureInitialized();
        EXPECT_EQ(s.sheet.width(), 300);
        EXPECT_EQ(s.sheet.geometry().left(), (work.width() - 300) / 2);
        EXPECT_EQ(s.sheet.geometry().top(), (work.height() - s.sheet.height()) / 2);
    }
}

TEST_F(ResizeSheet, PlacementNameComesFromTheCaption) {
    struct Row {
        const char* caption;
        const char* name;
    } rows[] = {{"Build Settings", "Build_Settings"}, {"Resources", "Resources"}, {"A  B ", "A__B_"}};
    // Each space becomes one underscore, with no trimming or merging: two spaces inside and one at
    // the end give A__B_.
    for (const Row& row : rows) {
        Sheet s(row.caption);
        s.sheet.EnsureInitialized();
        EXPECT_EQ(s.sheet.m_strPlacementName, row.name);
    }
    Sheet named("Build Settings");
    named.sheet.m_strPlacementName = "Mine";
    named.sheet.EnsureInitialized();
    EXPECT_EQ(named.sheet.m_strPlacementName, "Mine") << "a name set before the first show stays";
}

TEST_F(ResizeSheet, SheetsWithTheSameCaptionShareTheirPlacement) {
    {
        Sheet s("File Properties");
        WhenModalShown([&](QWidget*) {
            s.sheet.setGeometry(33, 44, 520, 410);
            s.sheet.SetActivePage(1);
            s.sheet.GetButton(IDOK)->click();
        });
        EXPECT_EQ(s.sheet.DoModal(), IDOK);
        EXPECT_EQ(s.sheet.m_nLastActivePage, 1);
    }
    const auto stored = LoadWindowPlacement("File_Properties");
    ASSERT_TRUE(stored.has_value());
    // The rectangle is stored by its edges, not its size: right is 33 + 520 = 553 and bottom is 44
    // + 410 = 454.
    EXPECT_EQ(stored->normalPosition, (CRect{33, 44, 553, 454}));

    // The first sheet is gone by now, so the geometry can only come from storage. The width of 300
    // would apply if nothing were stored.
    Sheet again("File Properties", 300);
    again.sheet.EnsureInitialized();
    EXPECT_EQ(again.sheet.geometry(), QRect(33, 44, 520, 410)) << "the stored placement wins over the first size";
}

TEST_F(ResizeSheet, ApplyCaptionLosesItsMnemonic) {
    Sheet s("Packages");
    ASSERT_EQ(s.sheet.GetButton(ID_APPLY_NOW)->text(), "&Apply");
    s.sheet.EnsureInitialized();
    EXPECT_EQ(s.sheet.GetButton(ID_APPLY_NOW)->text(), "Apply");
}

TEST_F(ResizeSheet, SheetWithoutCaptionKeepsNoPlacement) {
    {
        Sheet s("");
        // Even a cancelled sheet is closed through the modal path here, so the missing file below
        // is due to the empty name.
        WhenModalShown([&](QWidget*) { s.sheet.GetButton(IDCANCEL)->click(); });
        EXPECT_EQ(s.sheet.DoModal(), IDCANCEL);
        EXPECT_EQ(s.sheet.m_strPlacementName, "");
    }
    EXPECT_FALSE(fs::exists(m_folder / "AppData.ini")) << "nothing was written";
}
