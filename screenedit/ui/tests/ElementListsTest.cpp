/*
 * Checks the list controls that show a screen's elements: the text a cell gives for a record and a
 * column heading, and the signals that mouse clicks send. The first test asks GetColumnText
 * directly about records made by hand, once without a language manager and once with it. The
 * second fills a visible list from an object list and sends mouse events to its viewport, counting
 * the signals as they arrive.
 */
#include "screenedit/ComboElement.h"
#include "screenedit/EditElement.h"
#include "screenedit/RadioElement.h"
#include "screenedit/tests/GalleryFixture.h"
#include "screenedit/ui/ElementListCtrl.h"

#include "screens/VRKScreenButtons.h"
#include "screens/VRKScreenCheckBoxes.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

class ElementListsTest : public GalleryTest {};

TEST_F(ElementListsTest, CellsShowScriptNamesLabelsAndVariables) {
    CGalleryTestScreen screen;
    screen.UpdateLanguages(&m_doc->m_Languages);
    CStaticLanguageManager& texts = screen.GetLanguageManager();
    // The selected language is the one SetMessage writes, and it stays selected for the label
    // lookups further down.
    texts.SelectLanguage(9, {1});
    texts.SetMessage("IDS_CAPTION", "Pick one");
    texts.SetMessage("IDS_DESCRIPTION", "What it does");

    CButtonTextInfo button;
    // IDs count from 0 but script names from 1, padded to two digits: 0 shows as CTRL_BUTTON_01, 9
    // as CTRL_EDIT_10 and 31 as CTRL_CHECK_BOX_32.
    button.m_nID = 0;
    button.m_strButtonText = "IDS_CAPTION";
    button.m_strStaticText = "IDS_DESCRIPTION";
    CCheckBoxInfo box;
    box.m_nID = 31;
    // No message has this ID, so with a manager the label cell falls back to the ID itself;
    // without a manager it is empty like the other labels.
    box.m_strLocCaption = "IDS_MISSING";
    box.m_strVariable = "%Choice%";
    CComboElement combo;
    combo.m_nID = 4;
    combo.m_strCaption = "IDS_CAPTION";
    combo.m_strVariable = "Combo";
    CEditElement edit;
    edit.m_nID = 9;
    edit.m_strLabelText = "IDS_CAPTION";
    edit.m_strVariable = "Name";
    CRadioElement radio;
    radio.m_nID = 1;
    radio.m_strCaption = "IDS_CAPTION";

    CButtonInfoListCtrl buttons;
    CCheckBoxInfoListCtrl boxes;
    CComboElementsListCtrl combos;
    CEditElementsListCtrl edits;
    CRadioElementsListCtrl radios;
    struct Case {
        CElementListCtrl* list;
        CObject* record;
        const char* heading;
        const char* withManager;
        const char* withoutManager;
    };
    const Case cases[] = {
        {&buttons, &button, "ID", "CTRL_BUTTON_01", "CTRL_BUTTON_01"},
        {&buttons, &button, "Label", "Pick one", ""},
        {&buttons, &button, "Description", "What it does", ""},
        {&boxes, &box, "ID", "CTRL_CHECK_BOX_32", "CTRL_CHECK_BOX_32"},
        {&boxes, &box, "Label", "IDS_MISSING", ""},
        {&boxes, &box, "Lua Variable", "%Choice%", "%Choice%"},
        {&combos, &combo, "ID", "CTRL_COMBOBOX_05", "CTRL_COMBOBOX_05"},
        {&combos, &combo, "Label", "Pick one", ""},
        {&combos, &combo, "Session Variable", "Combo", "Combo"},
        {&edits, &edit, "ID", "CTRL_EDIT_10", "CTRL_EDIT_10"},
        {&edits, &edit, "Session Variable", "Name", "Name"},
        {&radios, &radio, "ID", "CTRL_RADIO_BUTTON_02", "CTRL_RADIO_BUTTON_02"},
        {&radios, &radio, "Label", "Pick one", ""},
        {&radios, &radio, "Session Variable", "", ""},
        // Headings compare exactly; a record of another kind shows nothing.
        {&combos, &combo, "id", "", ""},
        {&combos, &radio, "ID", "", ""},
    };
    // Several cases share one list, so the manager is taken away again at the start of each;
    // otherwise the one set by the case before would still answer.
    for (const Case& c : cases) {
        c.list->SetLanguageManager(nullptr);
        EXPECT_EQ(c.list->GetColumnText(c.record, 0, c.heading), c.withoutManager) << c.heading;
        c.list->SetLanguageManager(&texts);
        EXPECT_EQ(c.list->GetColumnText(c.record, 0, c.heading), c.withManager) << c.heading;
    }
}

TEST_F(ElementListsTest, EveryClickNotifiesAndOnlyOneSelectedRowActivates) {
    CObjectList<CRadioElement> records;
    for (int i = 0; i < 3; ++i) {
        auto* radio = records.AddTail(new CRadioElement);
        radio->m_nID = i;
    }
    CRadioElementsListCtrl list;
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.SetList(&records);
    list.m_ColumnNames = {"ID", "Label"};
    list.InitColumns();
    list.resize(300, 200);
    list.show();
    // The list must be shown and laid out before visualRect gives the places that the mouse events
    // below aim at.
    QCoreApplication::processEvents();

    int notified = 0;
    std::vector<int> activated;
    QObject::connect(&list, &CElementListCtrl::selectionNotified, [&] { ++notified; });
    QObject::connect(&list, &CElementListCtrl::itemActivated, [&](int row, CObject* record) {
        activated.push_back(row);
        // The signal must carry the very record at that place in the list, not a copy: the
        // pointers are compared.
        EXPECT_EQ(record, records[size_t(row)]);
    });
    // Aims at the centre of the row's first cell, in viewport coordinates. sendEvent delivers at
    // once, so the counters can be read on the next line, and it leaves the event on the stack to
    // its owner.
    const auto send = [&](QEvent::Type type, int row, Qt::KeyboardModifiers modifiers) {
        const QPoint at = list.visualRect(list.model()->index(row, 0)).center();
        QMouseEvent event(type, at, list.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(list.viewport(), &event);
    };

    send(QEvent::MouseButtonPress, 1, Qt::NoModifier);
    send(QEvent::MouseButtonRelease, 1, Qt::NoModifier);
    EXPECT_EQ(notified, 1);
    send(QEvent::MouseButtonDblClick, 1, Qt::NoModifier);
    EXPECT_EQ(activated, std::vector<int>{1});
    EXPECT_EQ(notified, 2);

    // Two rows selected: a double click is not an activation, but still a notification.
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // Row 1 is still selected from the clicks before, so adding row 2 makes two.
    ASSERT_EQ(list.GetSelectedCount(), 2);
    // Control is held because a plain click in an extended selection would reduce it to the
    // clicked row.
    send(QEvent::MouseButtonDblClick, 2, Qt::ControlModifier);
    EXPECT_EQ(activated, std::vector<int>{1});
    // Only a lower bound is checked: the count stood at 2 before row 2 was selected, so at least
    // one more notification must have come since.
    EXPECT_GE(notified, 3);
    // nullptr has no element type to deduce, so the template argument is spelled out.
    list.SetList<CRadioElement>(nullptr);
    list.DeleteAllItems();
}

} // namespace
