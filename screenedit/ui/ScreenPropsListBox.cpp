/*
 * Lays out the list box page and ties its widgets to the screen. The instructions and items are
 * bound to string messages, while the check boxes and the style pair are bound to properties of
 * the one control LIST_BOX_SCREEN_LIST. After the constructor has set up these bindings, the class
 * itself adds just lookups of its widgets.
 */
#include "screenedit/ui/ScreenPropsListBox.h"

#include "common/ui/SpellCheckEdit.h"
#include "screens/VRKCtrlListBox.h"
#include "screens/VRKScreenListBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

CScreenPropsListBox::CScreenPropsListBox() : CScreenTypePage("List Box", "LIST_BOX_SCREEN_PROPERTIES") {
    auto* instructions = new QGroupBox(QStringLiteral("Instructions"), this);
    auto* instructionsGrid = new QGridLayout(instructions);
    auto* top = new CSpellCheckEdit(instructions);
    auto* bottom = new CSpellCheckEdit(instructions);
    instructionsGrid->addWidget(new QLabel(QStringLiteral("Top:"), instructions), 0, 0);
    instructionsGrid->addWidget(top, 0, 1);
    instructionsGrid->addWidget(new QLabel(QStringLiteral("Bottom:"), instructions), 1, 0);
    instructionsGrid->addWidget(bottom, 1, 1);
    Content()->addWidget(instructions, 0, 0, 1, 2);

    auto* list = new QGroupBox(QStringLiteral("List box"), this);
    auto* listGrid = new QGridLayout(list);
    m_items = new CSpellCheckEdit(list);
    listGrid->addWidget(new QLabel(QStringLiteral("Items:"), list), 0, 0);
    listGrid->addWidget(m_items, 1, 0);
    Content()->addWidget(list, 1, 0);

    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    auto* optionsGrid = new QVBoxLayout(options);
    // A row holds what one option needs: the id under which Box() finds it, its label, and the
    // pair that reads and writes the property. A new option is a new row. Its id must be unused,
    // as a repeated one would replace the earlier pointer in m_boxes and Box() could no longer
    // reach that check box.
    const struct {
        int id;
        const char* text;
        ReadOption read;
        WriteOption write;
    } boxes[] = {
        {1012, "&Enabled", ReadEnabled(LIST_BOX_SCREEN_LIST), WriteEnabled(LIST_BOX_SCREEN_LIST)},
        {1013, "&Visible", ReadVisible(LIST_BOX_SCREEN_LIST), WriteVisible(LIST_BOX_SCREEN_LIST)},
        {1200, "&Sort", ReadProperty(LIST_BOX_SCREEN_LIST, &CVRKCtrlListBox::GetSorted),
         WriteProperty(LIST_BOX_SCREEN_LIST, &CVRKCtrlListBox::SetSorted)},
        {1020, "&Multiple selection", ReadProperty(LIST_BOX_SCREEN_LIST, &CVRKCtrlListBox::GetMultiSelect),
         WriteProperty(LIST_BOX_SCREEN_LIST, &CVRKCtrlListBox::SetMultiSelect)},
    };
    for (const auto& box : boxes) {
        m_boxes[box.id] = new QCheckBox(QString::fromLatin1(box.text), options);
        optionsGrid->addWidget(m_boxes[box.id]);
        BindCheck(m_boxes[box.id], box.read, box.write);
    }
    optionsGrid->addWidget(new QLabel(QStringLiteral("Style:"), options));
    // The index is also the stored list type: 0 for the plain list, 1 for the check list, so the
    // order must match the BindRadio call below.
    m_style[0] = new QRadioButton(QStringLiteral("&List box"), options);
    m_style[1] = new QRadioButton(QStringLiteral("&Check list box"), options);
    optionsGrid->addWidget(m_style[0]);
    optionsGrid->addWidget(m_style[1]);
    optionsGrid->addStretch(1);
    Content()->addWidget(options, 1, 1);
    Content()->setRowStretch(1, 1);
    Content()->setColumnStretch(0, 1);
    // The check list box is the style of a new page until the screen tells.
    BindRadio({m_style[0], m_style[1]}, ReadProperty(LIST_BOX_SCREEN_LIST, &CVRKCtrlListBox::GetListType),
              WriteProperty(LIST_BOX_SCREEN_LIST, &CVRKCtrlListBox::SetListType), 1);

    BindMessage(top, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS");
    BindMessage(bottom, "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS");
    BindMessage(m_items, "IDS_CTRL_LISTBOX");
}

QCheckBox* CScreenPropsListBox::Box(int id) const {
    // Looks up with find, since operator[] would add a null entry for an unknown id and cannot be
    // used in a const method.
    const auto found = m_boxes.find(id);
    return found == m_boxes.end() ? nullptr : found->second;
}
