/*
 * Checks the colour and font rows of a property grid, both of which write through a pointer to a
 * value owned by the caller. Text typed into the colour row is parsed and then shown again in one
 * fixed form. The browse button opens a palette for a colour and a modal dialog for a font. Both
 * tests count ValueChanged to see that an accepted choice is reported once.
 */
#include "common/QNFont.h"
#include "common/ui/QNFontDialog.h"
#include "common/ui/QNPropertyGridItemColor.h"
#include "common/ui/QNPropertyGridItemFont.h"
#include "platform/qt/ModalDriver.h"

#include <QApplication>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(QNPropertyGridItemColor, TypedTextBecomesTheColour) {
    // Text is read as hexadecimal RRGGBB after blanks, # and 0x are dropped. So 0x10 is blue 16,
    // text without a number gives black, and of 123456789 only the last six digits, 456789, count.
    struct Row {
        const char* typed;
        COLORREF color;
        const char* shown;
    } rows[] = {
        {" #ff0080 ", VrkRGB(255, 0, 128), "#FF0080"},
        {"0x10", VrkRGB(0, 0, 16), "#000010"},
        {"zz", 0, "#000000"},
        {"##  00ff00\t", VrkRGB(0, 255, 0), "#00FF00"},
        {"123456789", VrkRGB(0x45, 0x67, 0x89), "#456789"},
    };
    // Starts at a value other than the item's colour, so the check below proves that the
    // constructor already writes to the bound variable.
    COLORREF bound = 1;
    CQNPropertyGridItemColor item("Colour", VrkRGB(255, 0, 128), &bound);
    EXPECT_EQ(item.GetValue(), "#FF0080");
    EXPECT_EQ(bound, VrkRGB(255, 0, 128));
    for (const Row& row : rows) {
        item.SetValue(row.typed);
        EXPECT_EQ(item.GetColor(), row.color) << row.typed;
        EXPECT_EQ(bound, row.color) << "the bound colour follows";
        EXPECT_EQ(item.GetValue(), row.shown) << row.typed;
    }
}

TEST(QNPropertyGridItemColor, PaletteChoiceIsAUserChange) {
    CPropertyGrid grid;
    grid.resize(300, 200);
    COLORREF bound = 0;
    auto* item = grid.AddCategory("Style")->AddChildItem(
        std::make_unique<CQNPropertyGridItemColor>("Text colour", VrkRGB(0, 0, 0), &bound));
    grid.show();
    // The row has to be selected before its browse button is asked for.
    grid.SelectItem(item);
    int changed = 0;
    QObject::connect(&grid, &CPropertyGrid::ValueChanged, [&] { ++changed; });
    ASSERT_NE(grid.GetBrowseButton(), nullptr);
    grid.GetBrowseButton()->click();
    auto* popup = grid.findChild<CCustomItemColorPopup*>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    // The palette's buttons carry their colour text as object name, which is how findChild picks
    // the red one.
    popup->findChild<QToolButton*>("#FF0000")->click();
    EXPECT_EQ(item->GetValue(), "#FF0000");
    EXPECT_EQ(bound, VrkRGB(255, 0, 0));
    EXPECT_EQ(changed, 1);

    CQNPropertyGridItemColor loose("Loose", 0);
    loose.OnInplaceButtonDown();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no palette for a row outside a grid";
}

TEST(QNPropertyGridItemFont, ShowsFaceAndPointsAndCancelChangesNothing) {
    CQNFont font;
    font.FontName = "DejaVu Sans";
    // A negative height is in pixels: 16 * 72 / 96 = 12 points.
    font.Height = -16;
    CPropertyGrid grid;
    auto* item = grid.AddCategory("Style")->AddChildItem(std::make_unique<CQNPropertyGridItemFont>("Font", &font));
    EXPECT_EQ(item->GetValue(), "DejaVu Sans; 12pt") << "16 pixels at 96 pixels per inch";
    grid.show();
    grid.SelectItem(item);
    int changed = 0;
    QObject::connect(&grid, &CPropertyGrid::ValueChanged, [&] { ++changed; });

    const CQNFont before = font;
    WhenModalShown([](QWidget* modal) {
        auto* dlg = qobject_cast<CQNFontDialog*>(modal);
        ASSERT_NE(dlg, nullptr);
        dlg->setCurrentFont(QFont("DejaVu Serif", 30));
        dlg->reject();
    });
    grid.GetBrowseButton()->click();
    EXPECT_EQ(font, before);
    EXPECT_EQ(item->GetValue(), "DejaVu Sans; 12pt");
    EXPECT_EQ(changed, 0);

    // The second run needs a handler of its own, registered before the click, because that click
    // blocks until the dialog closes.
    WhenModalShown([](QWidget* modal) {
        auto* dlg = qobject_cast<CQNFontDialog*>(modal);
        ASSERT_NE(dlg, nullptr);
        QFont chosen("DejaVu Serif");
        chosen.setPointSize(18);
        dlg->setCurrentFont(chosen);
        dlg->accept();
    });
    grid.GetBrowseButton()->click();
    EXPECT_EQ(font.FontName, "DejaVu Serif");
    EXPECT_EQ(item->GetValue(), "DejaVu Serif; 18pt");
    EXPECT_EQ(changed, 1);
}

} // namespace
