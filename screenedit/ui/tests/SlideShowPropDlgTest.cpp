/*
 * Tests the list of slide images and the property dialog built around it. Paths enter a list by
 * SetPaths and FillFromList, by a drop or by paste, and the tests compare the paths and the
 * selected rows after each action. The dialog takes its values from a slide show control.
 * UpdateData(true) reads and checks the widgets, and ApplyToControl then writes the result to a
 * control, so the two belong in that order. Prompts and the clipboard are replaced for a test by
 * objects that live as long as its scope.
 */
#include "platform/Clipboard.h"
#include "platform/Prompt.h"
#include "platform/qt/QtClipboard.h"
#include "screenedit/PathAndSize.h"
#include "screenedit/ui/CustCtrlSlideShowPropDlg.h"
#include "screenedit/ui/SlideImageListCtrl.h"
#include "screens/VRKCtrlSlideShow.h"
#include "common/ui/QNColorPicker.h"
#include "platform/ListCtrl.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TempFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QDropEvent>
#include <QUrl>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// An opened dialog on a slide show control.
struct CDialogFixture {
    // The dialog is shown and initialised and the waiting events are handled before a test touches
    // it, so its widgets are filled by then. The control's values must be set before this object
    // is made.
    explicit CDialogFixture(CVRKCtrlSlideShow& control) : dialog(control, nullptr) {
        dialog.show();
        dialog.EnsureInitialized();
        QApplication::processEvents();
    }
    ~CDialogFixture() { dialog.hide(); }
    CCustCtrlSlideShowPropDlg dialog;
};

// The paths in the order of the rows, with one that is listed twice appearing twice.
std::vector<std::string> Paths(const CSlideImageListCtrl& list) {
    std::vector<std::string> paths;
    list.GetPaths(paths, true);
    return paths;
}

// Row numbers counted from 0 in rising order, so tests can compare with a plain list. An empty
// list or no selection gives an empty vector.
std::vector<int> SelectedRows(const CSlideImageListCtrl& list) {
    std::vector<int> rows;
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItemState(i, LVIS_SELECTED))
            rows.push_back(i);
    return rows;
}

} // namespace

// Kilobytes are rounded to whole numbers and megabytes have two decimals. The step is chosen by
// the byte count and not by the rounded text: 1,048,575 bytes is below a megabyte and reads "1024
// KB", one byte more reads "1.00 MB". The last row is past 32 bits, so a narrower size would show
// as 0 bytes.
TEST(SlideImageSizes, TextFollowsTheByteKilobyteAndMegabyteSteps) {
    const struct {
        uint64_t size;
        const char* text;
    } rows[] = {
        {0, "0 bytes"},         {1023, "1,023 bytes"},        {1024, "1 KB"},
        {1048575, "1024 KB"},   {1048576, "1.00 MB"},         {5u * 1048576 / 2, "2.50 MB"},
        {0x100000000ull, "4096.00 MB"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CPathAndSize::SizeText(row.size), row.text) << row.size;
    EXPECT_EQ(FormatThousands(1234567), "1,234,567");
    EXPECT_EQ(FormatThousands(123), "123");
    // A file that is not there counts as size 0 and raises no error.
    EXPECT_EQ(CPathAndSize("/no/such/file.png").GetSizeText(), "0 bytes");
    CTempFolder folder;
    EXPECT_EQ(CPathAndSize(folder.Write("a.bmp", std::string(1023, 'x'))).GetSizeText(), "1,023 bytes");
}

TEST(SlideImageList, DroppedFilesAreTakenByTheirImageExtensionInAnyCase) {
    CTempFolder folder;
    CTestPrompt prompt;
    // Queued ahead of the drop, because the question about subfolders is asked while DropPaths is
    // still running.
    prompt.QueueAnswer(IDYES);
    const std::string sub = folder.MakeFolder("pics/deeper");
    const std::string inSub = folder.Write("pics/deeper/c.png", "x");
    const std::string top = folder.Write("pics/b.gif", "x");
    CSlideImageListCtrl list;
    list.PreSubclassWindow();
    // The text file is passed over, and .JPG and .Tiff are taken despite their case. The folder
    // adds two images from its tree, which makes four rows, the last being row 3.
    list.DropPaths({folder.Write("A.JPG", "x"), folder.Write("notes.txt", "x"), folder / "pics",
                    folder.Write("d.Tiff", "x")});
    EXPECT_EQ(Paths(list), (std::vector<std::string>{folder / "A.JPG", inSub, top, folder / "d.Tiff"}))
        << "folders are scanned pattern by pattern, looking into subfolders after Yes";
    ASSERT_EQ(prompt.Messages().size(), 1u) << "one question for the drop";
    EXPECT_EQ(prompt.Messages()[0].caption, "Recurse");
    EXPECT_EQ(SelectedRows(list), (std::vector<int>{3})) << "the last added row is the one selected";
    (void)sub;
}

// Names on disk are UTF-8: a dropped image whose name the project's text holds is listed in that
// text, one it cannot hold is named in one message and left out, never listed as "?" or as its
// UTF-8 bytes read one by one.
TEST(SlideImageList, DroppedNamesBeyondASCIIAreListedAsTheProjectsTextOrRefusedByName) {
    CTempFolder folder;
    CTestPrompt prompt;
    // The é is C3 A9 on disk and the single byte E9 in the project's text. The other name starts
    // with D0 96, which is U+0416 and has no place in that text.
    const std::string held = folder.Write("caf\xC3\xA9.png", "x");
    const std::string unheld = folder.Write("\xD0\x96.png", "x");
    CSlideImageListCtrl list;
    list.PreSubclassWindow();
    // Sends real Qt events instead of calling DropPaths, so the way from file URLs to the
    // project's text is tested too.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromUtf8(held)), QUrl::fromLocalFile(QString::fromUtf8(unheld))});
    // Qt hands a drop only to the widget that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &drop);
    EXPECT_EQ(Paths(list), (std::vector<std::string>{folder / "caf\xE9.png"}));
    // One message for the one refused name, and the other image of the same drop is still added.
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text,
              "The name of \"" + folder / "<U+0416>.png" + "\" holds U+0416, which the project's text cannot hold.");
}

TEST(SlideImageList, CopiedRowsPasteAtTheEndSelectedWithTheOthers) {
    CInstalled<CClipboard, CQtClipboard> clipboard;
    CSlideImageListCtrl list;
    list.SetPaths({"/a.png", "/b.png", "/c.png"});
    // SetPaths only hands over the paths. The rows are made by FillFromList, so selecting a row
    // makes sense only after it.
    list.PreSubclassWindow();
    list.FillFromList();
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_TRUE(list.Copy());
    EXPECT_NE(CClipboard::Current().GetText().find("<KDP70_SLIDES>"), std::string::npos);
    ASSERT_TRUE(list.Paste());
    EXPECT_EQ(Paths(list), (std::vector<std::string>{"/a.png", "/b.png", "/c.png", "/a.png", "/c.png"}));
    // Rows 3 and 4 are the pasted ones. The copied rows 0 and 2 stay selected beside them, and the
    // focus moves to the last pasted row.
    EXPECT_EQ(SelectedRows(list), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(list.GetItemState(4, LVIS_FOCUSED), unsigned(LVIS_FOCUSED));
    // Column 0 shows a position counted from 1, so row 4 reads "5".
    EXPECT_EQ(list.GetShownText(4, 0), "5");

    // Cut takes the rows and their paths away; the positions are counted again.
    list.DeselectAll();
    // The selection was cleared first, otherwise the cut would take the four rows still selected
    // from the paste.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_TRUE(list.Cut());
    EXPECT_EQ(Paths(list), (std::vector<std::string>{"/a.png", "/c.png", "/a.png", "/c.png"}));
    // The former row 2 moved up into row 1 and now reads "2", so positions are renumbered and not
    // carried along.
    EXPECT_EQ(list.GetShownText(1, 0), "2");
}

TEST(SlideImageList, MovingRowsStopsAtTheEnds) {
    CSlideImageListCtrl list;
    list.SetPaths({"/a.png", "/b.png", "/c.png"});
    list.PreSubclassWindow();
    list.FillFromList();
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // A move that cannot happen returns false and changes nothing. From row 0 the image goes to 1
    // and then 2, and the third move down fails at the end.
    EXPECT_FALSE(list.MoveUp());
    EXPECT_TRUE(list.MoveDown());
    EXPECT_TRUE(list.MoveDown());
    EXPECT_FALSE(list.MoveDown());
    EXPECT_EQ(Paths(list), (std::vector<std::string>{"/b.png", "/c.png", "/a.png"}));
    EXPECT_EQ(SelectedRows(list), (std::vector<int>{2}));
    EXPECT_EQ(list.GetShownText(2, 1), "/a.png");
}

TEST(SlideShowPropDlg, OpensWithTheControlsChoicesAndItsResizeModesSorted) {
    CVRKCtrlSlideShow control;
    control.m_nTransparentBackground = 1;
    control.m_nShowBorder = 0;
    control.m_nResizeMode = CVRKCtrlSlideShow::kStretch;
    CDialogFixture f(control);
    CCustCtrlSlideShowPropDlg& dialog = f.dialog;
    // The radio buttons form two separate pairs: 0 and 1 choose a solid or transparent background,
    // 2 and 3 a border or none. A colour picker is enabled only with the first of its pair.
    EXPECT_TRUE(dialog.Radio(1)->isChecked()) << "Transparent";
    EXPECT_TRUE(dialog.Radio(3)->isChecked()) << "no border";
    EXPECT_FALSE(dialog.BackColourPicker()->isEnabled());
    EXPECT_FALSE(dialog.BorderColourPicker()->isEnabled());
    EXPECT_TRUE(dialog.NoEnlargeBox()->isEnabled()) << "enabled at opening whatever the mode";
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Billboard Properties"));

    QComboBox* modes = dialog.ResizeModeCombo();
    ASSERT_EQ(modes->count(), 3);
    EXPECT_EQ(modes->itemText(0), QStringLiteral("Crop"));
    EXPECT_EQ(modes->itemText(1), QStringLiteral("Proportional"));
    EXPECT_EQ(modes->itemText(2), QStringLiteral("Stretch"));
    // The names are sorted, so a row's place is not its mode: Crop in row 0 carries 2 and
    // Proportional in row 1 carries 0. The mode has to be read from the item data.
    EXPECT_EQ(modes->itemData(0).toInt(), 2);
    EXPECT_EQ(modes->itemData(1).toInt(), 0);
    EXPECT_EQ(modes->currentText(), QStringLiteral("Stretch"));
    // Once a mode is picked, only Proportional enables the box. The dialog opened on row 2, so
    // starting with row 0 makes each step a real change, which Qt needs to send its signal.
    for (const auto& [row, enabled] : {std::pair{0, false}, {1, true}, {2, false}}) {
        modes->setCurrentIndex(row);
        EXPECT_EQ(dialog.NoEnlargeBox()->isEnabled(), enabled) << row;
    }

    dialog.Radio(0)->click();
    EXPECT_TRUE(dialog.BackColourPicker()->isEnabled());
    EXPECT_FALSE(dialog.BorderColourPicker()->isEnabled());
}

TEST(SlideShowPropDlg, ListButtonsFollowTheSelection) {
    CVRKCtrlSlideShow control;
    control.m_ImageFiles = {"/a.png", "/b.png", "/c.png"};
    CDialogFixture f(control);
    CCustCtrlSlideShowPropDlg& dialog = f.dialog;
    CSlideImageListCtrl* list = dialog.ImageList();
    // One digit for each button in the order of the names, 1 for enabled, so a whole state is
    // compared at once.
    const auto states = [&] {
        std::string s;
        for (const char* name : {"Replace", "Delete", "MoveUp", "MoveDown"})
            s += dialog.Button(name)->isEnabled() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(states(), "0000");
    list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The first row can be replaced, deleted or moved down, but it has nowhere to go up.
    EXPECT_EQ(states(), "1101");
    list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // With rows 0 and 2 selected only Delete is left, since the other three work on a single row.
    EXPECT_EQ(states(), "0100");
    dialog.Button("Delete")->click();
    EXPECT_EQ(Paths(*list), (std::vector<std::string>{"/b.png"}));
}

TEST(SlideShowPropDlg, OkAppliesEveryValueAndAnEmptiedListLeavesNoImages) {
    CVRKCtrlSlideShow control;
    control.m_ImageFiles = {"/a.png"};
    CDialogFixture f(control);
    CCustCtrlSlideShowPropDlg& dialog = f.dialog;
    dialog.ImageList()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    dialog.Button("Delete")->click();
    dialog.Radio(1)->click();
    dialog.Radio(2)->click();
    {
        // Limited to this block so that it holds only the message about the interval. 100001 is
        // one over the top value.
        CTestPrompt prompt;
        dialog.IntervalEdit()->setText("100001");
        EXPECT_FALSE(dialog.UpdateData(true)) << "the interval goes to 100,000";
        EXPECT_EQ(prompt.Messages().size(), 1u);
    }
    dialog.IntervalEdit()->setText("250");
    dialog.ResizeModeCombo()->setCurrentIndex(0);
    // Has to succeed before ApplyToControl, because this call brings the widgets' values into the
    // dialog.
    ASSERT_TRUE(dialog.UpdateData(true));
    dialog.ApplyToControl(control);
    // The control started with one image, so an empty list must replace its images and not be
    // taken for no change.
    EXPECT_TRUE(control.m_ImageFiles.empty());
    EXPECT_EQ(control.m_nTransparentBackground, 1);
    EXPECT_EQ(control.m_nShowBorder, 1);
    EXPECT_EQ(control.m_nTimer, 250u);
    // Row 0 of the sorted combo box is Crop, so the stored mode comes from the item and not from
    // the row number 0.
    EXPECT_EQ(control.m_nResizeMode, CVRKCtrlSlideShow::kCrop);
}
