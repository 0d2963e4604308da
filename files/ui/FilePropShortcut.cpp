/*
 * Edits where a file's shortcuts are created and the properties and icon they get. DoDataExchange
 * carries most values between members and widgets, while the shortcut key is loaded there but
 * stored in OnKillActive. UpdateControls derives the enabled state of the dependent controls from
 * the location boxes and the icon choice, and runs on each toggle and once after loading.
 * OnKillActive checks the input only when at least one location is checked.
 */
#include "files/ui/FilePropShortcut.h"

#include "common/ui/VRKEdit.h"
#include "files/FilePropChecks.h"
#include "files/ui/FilePropControls.h"
#include "files/ui/HotKeyWord.h"
#include "files/ui/InsertFileReferenceDlg.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// These values index m_locations, and the label texts and the flags in DoDataExchange follow the
// same order. A new location has to go into all three at the same position, and the loops over 7
// boxes must grow with it.
enum Location { desktop, startup, quickLaunch, startRoot, programs, appFolder, custom };

} // namespace

CFilePropShortcut::CFilePropShortcut(CDesignDoc& doc, QWidget* parent) : CPropertyPage("Shortcut", parent), m_doc(doc) {
    const char* locationTexts[] = {"&Desktop",       "Start&up", "&Quick Launch", "&Start Menu", "Start Menu > &Programs",
                                   "Start Menu > &AppFolder", "&Custom:"};
    auto* location = new QGroupBox(tr("Location"), this);
    auto* locationGrid = new QGridLayout(location);
    for (int i = 0; i < 7; ++i) {
        m_locations[i] = new QCheckBox(tr(locationTexts[i]), location);
        // UpdateControls uses widgets that are created further down, so no box may be toggled
        // before the constructor has finished.
        connect(m_locations[i], &QCheckBox::toggled, this, &CFilePropShortcut::UpdateControls);
    }
    m_customPath = MakeFilePropEdit(location, kInsertFolderPath | kInsertVariable);
    m_pinLabel = new QLabel(tr("Windows 8 Start screen:"), location);
    m_pin = new QComboBox(location);
    m_pin->addItems({tr("Default behavior"), tr("Do not pin shortcut to the Start screen"),
                     tr("Pin shortcut to the Start screen")});
    for (int i = 0; i < 3; ++i)
        locationGrid->addWidget(m_locations[i], i, 0);
    // Boxes 3 to 5 fill the second column from the top: box 4, programs, lands in row 1.
    for (int i = 3; i < 6; ++i)
        locationGrid->addWidget(m_locations[i], i - 3, 1);
    locationGrid->addWidget(m_locations[custom], 3, 0);
    locationGrid->addWidget(m_customPath, 3, 1);
    locationGrid->addWidget(m_pinLabel, 4, 0);
    locationGrid->addWidget(m_pin, 4, 1);

    m_properties = new QGroupBox(tr("Properties"), this);
    auto* propGrid = new QGridLayout(m_properties);
    m_desc = MakeFilePropEdit(m_properties, kInsertVariable | kCheckSpelling);
    m_comment = MakeFilePropEdit(m_properties, kAllEditCommands);
    m_work = MakeFilePropEdit(m_properties, kInsertFolderPath | kInsertVariable);
    m_runMode = new QComboBox(m_properties);
    m_runMode->addItems({tr("Normal window"), tr("Minimized window"), tr("Maximized window")});
    m_args = MakeFilePropEdit(m_properties, kInsertFilePath | kInsertFolderPath | kInsertVariable | kInsertFileReference);
    m_hotKey = new QKeySequenceEdit(m_properties);
    // The table order is the order of the rows on the page.
    const struct {
        const char* label;
        QWidget* control;
    } rows[] = {{"Description:", m_desc}, {"Comment:", m_comment},         {"Start in:", m_work},
                {"Run:", m_runMode},      {"Arguments:", m_args}, {"Shortcut key:", m_hotKey}};
    int row = 0;
    for (const auto& r : rows) {
        propGrid->addWidget(new QLabel(tr(r.label), m_properties), row, 0);
        propGrid->addWidget(r.control, row++, 1);
    }
    // A shortcut key is one key with its modifiers.
    connect(m_hotKey, &QKeySequenceEdit::editingFinished, this, [this] {
        // The edit accepts a sequence of several strokes; Ctrl+K, Ctrl+C is cut down to Ctrl+K
        // once editing ends.
        const QKeySequence sequence = m_hotKey->keySequence();
        if (sequence.count() > 1)
            m_hotKey->setKeySequence(QKeySequence(sequence[0]));
    });

    m_icon = new QGroupBox(tr("Icon"), this);
    auto* iconGrid = new QGridLayout(m_icon);
    m_iconMode[0] = new QRadioButton(tr("D&efault"), m_icon);
    m_iconMode[1] = new QRadioButton(tr("Cus&tom"), m_icon);
    m_iconPathLabel = new QLabel(tr("Icon path:"), m_icon);
    m_iconPath = MakeFilePropEdit(m_icon, kInsertFilePath | kInsertVariable | kInsertFileReference);
    m_iconBrowse = MakePictureButton(m_icon, tr("Browse"), QStyle::SP_DirOpenIcon, tr("Browse for icon file"));
    m_iconIndexLabel = new QLabel(tr("Icon index:"), m_icon);
    m_iconIndex = new QSpinBox(m_icon);
    // The spin box limits what can be typed, and setValue moves a value outside the range to the
    // nearer end.
    m_iconIndex->setRange(0, 5000);
    iconGrid->addWidget(m_iconMode[0], 0, 0);
    iconGrid->addWidget(m_iconMode[1], 0, 1);
    iconGrid->addWidget(m_iconPathLabel, 1, 0);
    iconGrid->addWidget(m_iconPath, 1, 1);
    iconGrid->addWidget(m_iconBrowse, 1, 2);
    iconGrid->addWidget(m_iconIndexLabel, 2, 0);
    iconGrid->addWidget(m_iconIndex, 2, 1);
    // One connection is enough: radio buttons with the same parent exclude each other, so choosing
    // Default switches this one off and fires the same signal.
    connect(m_iconMode[1], &QRadioButton::toggled, this, &CFilePropShortcut::UpdateControls);
    connect(m_iconBrowse, &QPushButton::clicked, this, &CFilePropShortcut::OnBrowseIcon);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(location);
    layout->addWidget(m_properties);
    layout->addWidget(m_icon);
    layout->addStretch(1);
}

bool CFilePropShortcut::OnInitDialog() {
    const bool result = CPropertyPage::OnInitDialog();
    // Loading emits toggled just for boxes that change. If none does, this call is what disables
    // the properties and icon controls.
    UpdateControls();
    return result;
}

void CFilePropShortcut::DoDataExchange(CDataExchange& dx) {
    // The order matches the Location enum, since box i is paired with flag i.
    int* flags[] = {&m_bDesktop, &m_bStartup, &m_bQuickLaunch, &m_bStartRoot, &m_bStartProgs, &m_bAppFolder, &m_bCustom};
    for (int i = 0; i < 7; ++i)
        DDX_Check(dx, m_locations[i], *flags[i]);
    DDX_Text(dx, m_customPath, m_strCustomPath);
    // The pin choice must be loaded after the boxes. Each toggle runs UpdateControls, which resets
    // the pin to 0 while no Start-menu box is checked. With Desktop and Programs set and a pin
    // option of 2, the Desktop toggle sets index 0, Programs then enables the list, and this line
    // selects 2.
    DDX_CBIndex(dx, m_pin, m_nPinOption);
    DDX_Text(dx, m_desc, m_strDesc);
    DDX_Text(dx, m_comment, m_strComment);
    DDX_Text(dx, m_work, m_strWorkFolder);
    DDX_CBIndex(dx, m_runMode, m_nRunMode);
    DDX_Text(dx, m_args, m_strArgs);
    DDX_Radio(dx, {m_iconMode[0], m_iconMode[1]}, m_nIconMode);
    DDX_Text(dx, m_iconPath, m_strIconPath);
    if (dx.m_bSaveAndValidate)
        m_nIconIndex = m_iconIndex->value();
    else
        m_iconIndex->setValue(m_nIconIndex);
    // The key is only loaded here; OnKillActive converts it back.
    if (!dx.m_bSaveAndValidate)
        m_hotKey->setKeySequence(SequenceFromHotKeyWord(m_wHotKey));
}

bool CFilePropShortcut::AnyLocation() const {
    for (const QCheckBox* box : m_locations)
        if (box->isChecked())
            return true;
    return false;
}

void CFilePropShortcut::UpdateControls() {
    m_customPath->setEnabled(m_locations[custom]->isChecked());
    const bool any = AnyLocation();
    // The children are switched rather than the groups, so the group boxes themselves stay
    // enabled. Direct children are enough because Qt passes a disabled state down to nested
    // widgets.
    for (QWidget* group : {m_properties, m_icon})
        for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setEnabled(any);
    // This has to follow the loop above, which enables everything in the icon group. With Desktop
    // checked and the default icon, the two radio buttons stay enabled while path, browse and
    // index are disabled again.
    const bool customIcon = any && m_iconMode[1]->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{m_iconPathLabel, m_iconPath, m_iconBrowse, m_iconIndexLabel,
                                                            m_iconIndex})
        control->setEnabled(customIcon);
    // Only Start-menu shortcuts can be pinned.
    const bool startMenu = m_locations[startRoot]->isChecked() || m_locations[programs]->isChecked() ||
                           m_locations[appFolder]->isChecked() || m_locations[custom]->isChecked();
    // Without the reset, a pin choice made earlier would still be saved from the disabled list.
    // Checking a Start-menu box again does not bring the old choice back.
    if (!startMenu)
        m_pin->setCurrentIndex(0);
    m_pinLabel->setEnabled(startMenu);
    m_pin->setEnabled(startMenu);
}

void CFilePropShortcut::OnBrowseIcon() {
    const std::string mask = "*.ico|*.exe|*.dll";
    std::string reference;
    // When set, this callback replaces the dialog and receives the same file mask.
    if (m_chooseIconReference) {
        reference = m_chooseIconReference(mask);
    } else {
        CInsertFileReferenceDlg dialog(m_doc, this);
        dialog.m_strMask = mask;
        if (dialog.DoModal() == IDOK)
            reference = dialog.m_strResult;
    }
    // An empty reference means nothing was chosen, and the current path is kept.
    if (!reference.empty())
        m_iconPath->setText(ToQt(reference));
}

bool CFilePropShortcut::OnKillActive() {
    // With no location checked there is no shortcut to describe, so the fields go unchecked and
    // m_wHotKey keeps its value.
    if (AnyLocation()) {
        // An empty message means the description is accepted. The checks stop at the first
        // failure, so the user sees one message and the focus goes to the control it concerns.
        const std::string message = CheckShortcutDescription(FromQt(m_desc->text()));
        if (!message.empty())
            return RefuseFilePropValue(m_desc, message);
        if (m_locations[custom]->isChecked() && m_customPath->text().isEmpty())
            return RefuseFilePropValue(m_customPath,
                                       "Please specify a custom shortcut path.\nExample: %DesktopFolder%\\MyFolder");
        if (m_iconMode[1]->isChecked() && m_iconPath->text().isEmpty())
            return RefuseFilePropValue(m_iconPath,
                                       "Please specify an external icon path.\nExample: %AppFolder%\\MyIcon.ico");
        m_wHotKey = HotKeyWordFromSequence(m_hotKey->keySequence());
    }
    return CPropertyPage::OnKillActive();
}
