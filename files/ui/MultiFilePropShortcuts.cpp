/*
 * Edits the shortcut settings of several files at once, keeping each value in a holder that can
 * also mean "leave as it is". DoDataExchange moves the boxes and lists to and from their holders,
 * while the three text fields are tied to their holders when they are made. ApplyShortcutRules
 * then sets which controls are enabled from the state of the location boxes. It runs once when the
 * page opens and again after each click on a location box.
 */
#include "files/ui/MultiFilePropShortcuts.h"

#include "files/ui/MultiPropInfo.h"
#include "files/ui/MultiPropTextField.h"
#include "platform/qt/DataExchange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kUseOriginalValues = "Use original values";

// The "use original" entry takes index 0, so the given texts start at index 1. Code that selects
// by number, as ApplyShortcutRules does for the pin list, relies on this.
void FillChoices(QComboBox* list, std::initializer_list<const char*> texts) {
    list->addItem(QString::fromLatin1(CMultiPropCombo::kUseOriginal));
    for (const char* text : texts)
        list->addItem(QObject::tr(text));
}

} // namespace

CMultiFilePropShortcuts::CMultiFilePropShortcuts(CVRKHelpTopicDisplayer* help, QWidget* parent)
    : CPropertyPage("Shortcuts", parent), m_help(help) {
    const QString tip = MultiPropEditTip(false);
    const char* texts[] = {"&Desktop",       "Start&up", "&Quick Launch", "&Start Menu", "Start Menu > &Programs",
                           "Start Menu > &AppFolder", "&Custom:"};
    auto* location = new QGroupBox(tr("Location"), this);
    auto* locationGrid = new QGridLayout(location);
    // The texts and boxes follow the order of the Location enum, so a new location needs its
    // caption at the same position.
    for (int i = 0; i < locationCount; ++i) {
        m_boxes[i] = new QCheckBox(tr(texts[i]), location);
        m_boxes[i]->setTristate(true);
        // clicked is sent for user clicks but not when code sets the state, which is why
        // OnInitDialog has to apply the rules itself.
        connect(m_boxes[i], &QCheckBox::clicked, this, [this] {
            UpdateData(true);
            ApplyShortcutRules();
        });
    }
    for (int i = 0; i < 3; ++i)
        locationGrid->addWidget(m_boxes[i], i, 0);
    // Boxes 3 to 5 go into rows 0 to 2 of the second column, beside boxes 0 to 2.
    for (int i = 3; i < 6; ++i)
        locationGrid->addWidget(m_boxes[i], i - 3, 1, 1, 2);
    locationGrid->addWidget(m_boxes[custom], 3, 0);
    auto* customGrid = new QGridLayout;
    locationGrid->addLayout(customGrid, 4, 0, 1, 3);
    m_custom = new CMultiPropTextField(m_CustSCPath, location, customGrid, 0, tr("Custom folder:"), tip);
    m_pinLabel = new QLabel(tr("Windows 8 Start screen:"), location);
    m_pin = new QComboBox(location);
    FillChoices(m_pin, {"Default behavior", "Do not pin shortcut to the Start screen", "Pin shortcut to the Start screen"});
    locationGrid->addWidget(m_pinLabel, 5, 0);
    locationGrid->addWidget(m_pin, 5, 1, 1, 2);

    m_properties = new QGroupBox(tr("Properties"), this);
    auto* grid = new QGridLayout(m_properties);
    m_desc = new QLineEdit(m_properties);
    m_comment = new QLineEdit(m_properties);
    m_hotKey = new QLineEdit(m_properties);
    for (QLineEdit* box : {m_desc, m_comment, m_hotKey})
        box->setReadOnly(true);
    grid->addWidget(new QLabel(tr("Description:"), m_properties), 0, 0);
    grid->addWidget(m_desc, 0, 1, 1, 2);
    grid->addWidget(new QLabel(tr("Comment:"), m_properties), 1, 0);
    grid->addWidget(m_comment, 1, 1, 1, 2);
    m_work = new CMultiPropTextField(m_SCWork, m_properties, grid, 2, tr("Start in:"), tip);
    m_args = new CMultiPropTextField(m_SCArgs, m_properties, grid, 3, tr("Arguments:"), tip);
    m_runModeLabel = new QLabel(tr("Run:"), m_properties);
    m_runMode = new QComboBox(m_properties);
    FillChoices(m_runMode, {"Normal window", "Minimized window", "Maximized window"});
    grid->addWidget(m_runModeLabel, 4, 0);
    grid->addWidget(m_runMode, 4, 1, 1, 2);
    auto* hotKeyLabel = new QLabel(tr("Shortcut key:"), m_properties);
    grid->addWidget(hotKeyLabel, 5, 0);
    grid->addWidget(m_hotKey, 5, 1, 1, 2);
    // The shortcut key and the comment stay each file's own.
    hotKeyLabel->setEnabled(false);
    // Disabled in its own right, so Qt keeps it grey when ApplyShortcutRules enables the
    // surrounding group again.
    m_hotKey->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(location);
    layout->addWidget(m_properties);
    layout->addStretch(1);
}

bool CMultiFilePropShortcuts::OnInitDialog() {
    // The holders are public and may be filled after construction, so the fields take their texts
    // here and not in the constructor.
    for (CMultiPropTextField* field : {m_custom, m_work, m_args}) {
        field->m_help = m_help;
        field->Refresh();
    }
    for (QLineEdit* box : {m_hotKey, m_desc, m_comment})
        box->setText(tr(kUseOriginalValues));
    const bool result = CPropertyPage::OnInitDialog();
    // The rules read the boxes, not the holders, so the boxes must have been loaded by the base
    // call first.
    ApplyShortcutRules();
    return result;
}

void CMultiFilePropShortcuts::DoDataExchange(CDataExchange& dx) {
    for (int i = 0; i < locationCount; ++i) {
        // The local carries the value in both directions: on loading it brings the holder's state
        // to the box, on saving it brings the box's state back.
        int state = m_Locations[i].m_nState;
        DDX_Check(dx, m_boxes[i], state);
        m_Locations[i].m_nState = state;
    }
    for (auto [list, holder] : {std::pair{m_runMode, &m_IcoShowMd}, std::pair{m_pin, &m_SCStartPinOption}}) {
        int selection = holder->m_nSelection;
        DDX_CBIndex(dx, list, selection);
        holder->m_nSelection = selection;
    }
}

void CMultiFilePropShortcuts::ApplyShortcutRules() {
    // Only an unchecked box counts as clear. A partly checked one counts as a location in use, so
    // its dependent controls stay enabled.
    auto clear = [this](int location) { return m_boxes[location]->checkState() == Qt::Unchecked; };
    m_custom->Box()->setEnabled(!clear(custom));
    bool allClear = true;
    for (int i = 0; i < locationCount; ++i)
        allClear = allClear && clear(i);
    m_custom->Button()->setEnabled(!allClear && !clear(custom));
    // With no location in use there is no shortcut to describe, so the whole group goes grey.
    m_properties->setEnabled(!allClear);
    for (QWidget* control : std::initializer_list<QWidget*>{m_desc, m_runModeLabel, m_runMode})
        control->setEnabled(!allClear);
    m_work->SetEnabled(!allClear);
    m_args->SetEnabled(!allClear);
    // Entries that get a location they did not have may need a description made for them.
    bool newLocation = false;
    // A location is new when its box is fully checked now but was not when the files' values were
    // collected. Ticking a box that began partly checked therefore changes the hint, and unticking
    // it brings the old text back.
    for (int i = 0; i < locationCount; ++i)
        newLocation = newLocation || (m_boxes[i]->checkState() == Qt::Checked &&
                                      m_Locations[i].m_nCollectedState != CMultiPropCheckbox::checked);
    m_desc->setText(newLocation ? tr("Use original values or generate new descriptions as needed")
                                : tr(kUseOriginalValues));
    // The custom folder counts as a Start menu location here, so it alone keeps the pin choice
    // enabled. Desktop, Startup and Quick Launch do not.
    const bool startMenu = !clear(startRoot) || !clear(programs) || !clear(appFolder) || !clear(custom);
    if (!startMenu) {
        // Index 1 is "Default behavior". List and holder are both set because no data exchange
        // need follow. The earlier choice is not kept, so ticking a Start menu location again
        // leaves the list on this entry.
        m_pin->setCurrentIndex(1);
        m_SCStartPinOption.m_nSelection = 1;
    }
    m_pinLabel->setEnabled(startMenu);
    m_pin->setEnabled(startMenu);
}
