/*
 * Lets the user edit a slide show control through a modal dialog that holds copies of the
 * control's values. The constructor copies the values, builds the widgets and connects them;
 * OnInitDialog then fills the mode box and the image list. DoDataExchange moves the simple
 * settings between widgets and members, while the resize mode is tracked by its own handler and
 * the image paths live in the list control. ApplyToControl writes the result back and is to be
 * called after OK, while the dialog object still exists.
 */
#include "screenedit/ui/CustCtrlSlideShowPropDlg.h"

#include "common/ui/QNColorPicker.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/Prompt.h"
#include "platform/qt/DataExchange.h"
#include "screenedit/PathAndSize.h"
#include "screenedit/ui/SlideImageListCtrl.h"
#include "screens/VRKCtrlSlideShow.h"
#include "shell/ui/ShellFolderDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kHelpTopic = "CUSTOM_BILLBOARD_PROPERTIES";
// Section and entry of the application profile under which AddFolder remembers the last chosen
// folder.
constexpr const char* kFolderSection = "DlgDefaults";
constexpr const char* kFolderEntry = "BillBoardSettingsFolder";

// The object name is the key by which Button() finds the button again, so it must be unique within
// the dialog and match the names used there.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QString& tip = {}) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    return button;
}

} // namespace

// Only reads from the control. The buttons must be created before the connections at the end,
// because those look them up by name.
CCustCtrlSlideShowPropDlg::CCustCtrlSlideShowPropDlg(CVRKCtrlSlideShow& control, CVRKScreenBase* screen,
                                                     QWidget* parent)
    : CDialog(parent), m_control(control), m_pScreen(screen) {
    m_nAutoStart = control.m_nAutoStart;
    m_nLoop = control.m_nLoop;
    m_nShuffle = control.m_nShuffle;
    m_nTransitions = control.m_nShowTransitions;
    m_nNoEnlarge = control.m_nNoEnlarge;
    m_nTimer = control.m_nTimer;
    // The flag becomes a radio index: any nonzero value gives 1, the Transparent button, and 0
    // gives Solid.
    m_nBackgroundChoice = control.m_nTransparentBackground ? 1 : 0;
    // The sense is reversed here: a shown border is choice 0 and a hidden one is choice 1.
    // ApplyToControl reverses it again.
    m_nBorderChoice = control.m_nShowBorder == 0 ? 1 : 0;
    m_BackColor = control.m_BackColor;
    m_BorderColor = control.m_BorderColor;
    m_nResizeMode = control.m_nResizeMode;
    m_paths = control.m_ImageFiles;

    setObjectName(QStringLiteral("SlideShowProperties"));
    auto* layout = new QVBoxLayout(this);

    auto* images = new QGroupBox(tr("Image files"), this);
    auto* imagesLayout = new QVBoxLayout(images);
    m_list = new CSlideImageListCtrl(images);
    m_list->SetPaths(m_paths);
    imagesLayout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(MakeButton(images, "AddFolder", tr("Add Folder"), tr("Add images from a folder.")));
    buttons->addWidget(MakeButton(images, "Add", tr("Add"), tr("Add a new item")));
    buttons->addWidget(MakeButton(images, "Replace", tr("Replace"), tr("Edit the selected item")));
    buttons->addWidget(MakeButton(images, "Delete", tr("Delete"), tr("Delete the selected items")));
    buttons->addWidget(MakeButton(images, "MoveUp", tr("Move Up"), tr("Move the selected item up")));
    buttons->addWidget(MakeButton(images, "MoveDown", tr("Move Down"), tr("Move the selected item down")));
    buttons->addStretch();
    imagesLayout->addLayout(buttons);
    layout->addWidget(images, 1);

    auto* grid = new QGridLayout;
    // The order fixes the meaning of the indexes into m_radios: 0 and 1 are the background pair, 2
    // and 3 the border pair. Within a pair the first button is the solid choice, matching value 0
    // of the choice members.
    const char* radioNames[] = {"BackSolid", "BackTransparent", "BorderSolid", "BorderNone"};
    const QString radioTexts[] = {tr("Solid"), tr("Transparent"), tr("Solid"), tr("None")};
    for (int i = 0; i < 4; ++i) {
        m_radios[i] = new QRadioButton(radioTexts[i], this);
        m_radios[i]->setObjectName(QString::fromLatin1(radioNames[i]));
    }
    auto* background = new QGroupBox(tr("Background style"), this);
    auto* backgroundLayout = new QVBoxLayout(background);
    m_backPicker = new CQNColorPicker(background);
    backgroundLayout->addWidget(m_radios[0]);
    backgroundLayout->addWidget(m_backPicker);
    backgroundLayout->addWidget(m_radios[1]);
    auto* border = new QGroupBox(tr("Border style"), this);
    auto* borderLayout = new QVBoxLayout(border);
    m_borderPicker = new CQNColorPicker(border);
    borderLayout->addWidget(m_radios[2]);
    borderLayout->addWidget(m_borderPicker);
    borderLayout->addWidget(m_radios[3]);
    // Two groups of two: the background's and the border's.
    for (int group = 0; group < 2; ++group) {
        // Each group is exclusive on its own, so choosing a border style never clears the
        // background style. Group 0 takes buttons 0 and 1, group 1 takes 2 and 3.
        auto* buttonsGroup = new QButtonGroup(this);
        buttonsGroup->addButton(m_radios[group * 2]);
        buttonsGroup->addButton(m_radios[group * 2 + 1]);
    }
    auto* timer = new QGroupBox(tr("Timer"), this);
    auto* timerLayout = new QVBoxLayout(timer);
    timerLayout->addWidget(new QLabel(tr("Interval (milliseconds):"), timer));
    m_interval = new QLineEdit(timer);
    m_interval->setObjectName(QStringLiteral("Interval"));
    timerLayout->addWidget(m_interval);
    m_autoStart = new QCheckBox(tr("Auto start"), timer);
    timerLayout->addWidget(m_autoStart);
    auto* options = new QGroupBox(tr("Options"), this);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(new QLabel(tr("Resize mode:"), options));
    m_resizeCombo = new QComboBox(options);
    m_resizeCombo->setObjectName(QStringLiteral("ResizeMode"));
    optionsLayout->addWidget(m_resizeCombo);
    m_loopBox = new QCheckBox(tr("Loop"), options);
    m_shuffleBox = new QCheckBox(tr("Shuffle"), options);
    m_transitionsBox = new QCheckBox(tr("Transitions"), options);
    m_noEnlarge = new QCheckBox(tr("No enlarge"), options);
    for (QCheckBox* box : {m_loopBox, m_shuffleBox, m_transitionsBox, m_noEnlarge})
        optionsLayout->addWidget(box);
    grid->addWidget(background, 0, 0);
    grid->addWidget(border, 0, 1);
    grid->addWidget(timer, 0, 2);
    grid->addWidget(options, 0, 3);
    layout->addLayout(grid);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &CCustCtrlSlideShowPropDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CCustCtrlSlideShowPropDlg::reject);
    connect(box, &QDialogButtonBox::helpRequested, this, &CCustCtrlSlideShowPropDlg::ShowHelp);

    // Ties a button to a list operation given as a member pointer. The operation's result is
    // ignored and the buttons are refreshed either way. The name is used only for the lookup now,
    // so the inner lambda need not capture it.
    const auto listCommand = [this](const char* name, bool (CManagerListCtrlBase::*run)()) {
        connect(Button(name), &QPushButton::clicked, this, [this, run] {
            (m_list->*run)();
            UpdateButtons();
        });
    };
    listCommand("Add", &CManagerListCtrlBase::AddNew);
    listCommand("Replace", &CManagerListCtrlBase::EditSelected);
    listCommand("Delete", &CManagerListCtrlBase::DeleteSelected);
    listCommand("MoveUp", &CManagerListCtrlBase::MoveUp);
    listCommand("MoveDown", &CManagerListCtrlBase::MoveDown);
    connect(Button("AddFolder"), &QPushButton::clicked, this, &CCustCtrlSlideShowPropDlg::AddFolder);
    connect(m_list, &CManagerListCtrlBase::notifyParent, this, &CCustCtrlSlideShowPropDlg::UpdateButtons);
    connect(m_list, &CQtListCtrl::selectionChangedSignal, this, &CCustCtrlSlideShowPropDlg::UpdateButtons);
    // The clicked signal comes from the user's action and not from setChecked, so filling the
    // radios from the members does not start another exchange.
    for (QRadioButton* radio : m_radios)
        connect(radio, &QRadioButton::clicked, this, [this] { UpdateColourPickers(); });
    connect(m_resizeCombo, &QComboBox::currentIndexChanged, this, &CCustCtrlSlideShowPropDlg::OnResizeModeChanged);
}

// The search covers nested children, which is needed because the buttons belong to the image group
// box. An unknown name gives null, and the callers here use the result unchecked.
QPushButton* CCustCtrlSlideShowPropDlg::Button(const char* name) const {
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

// The order matters: the list gets its paths before it is filled, and UpdateColourPickers comes
// last because it reads the widgets back into the members.
bool CCustCtrlSlideShowPropDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    setWindowTitle(QString::fromStdString(CVRKCtrlBase::GetTypeName(CTRL_TYPE_SLIDESHOW) + " Properties"));
    AddResizeMode(CVRKCtrlSlideShow::kProportional, "Proportional");
    AddResizeMode(CVRKCtrlSlideShow::kStretch, "Stretch");
    AddResizeMode(CVRKCtrlSlideShow::kCrop, "Crop");
    m_list->PreSubclassWindow();
    // Handing the paths over again lets changes made to the public m_paths since construction
    // reach the list.
    m_list->SetPaths(m_paths);
    m_list->FillFromList();
    UpdateButtons();
    UpdateColourPickers();
    return true;
}

// One routine serves both directions; dx decides whether the members go to the widgets or the
// widgets to the members. The resize mode and the image paths are not exchanged here.
void CCustCtrlSlideShowPropDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_autoStart, m_nAutoStart);
    DDX_Check(dx, m_loopBox, m_nLoop);
    DDX_Check(dx, m_shuffleBox, m_nShuffle);
    DDX_Check(dx, m_transitionsBox, m_nTransitions);
    DDX_Check(dx, m_noEnlarge, m_nNoEnlarge);
    // The position of a button in the braces is the value stored, so the order must stay solid
    // first.
    DDX_Radio(dx, {m_radios[0], m_radios[1]}, m_nBackgroundChoice);
    DDX_Radio(dx, {m_radios[2], m_radios[3]}, m_nBorderChoice);
    DDX_ColorPicker(dx, m_backPicker, m_BackColor);
    DDX_ColorPicker(dx, m_borderPicker, m_BorderColor);
    // The text exchange works on an int, so the unsigned interval goes through a local. When the
    // widgets are being filled, the same value is simply stored back at the end.
    int timer = int(m_nTimer);
    DDX_Text(dx, m_interval, timer);
    // The accepted interval runs from 0 to 100000 milliseconds, that is up to 100 seconds.
    DDV_MinMaxInt(dx, m_interval, timer, 0, 100000);
    m_nTimer = uint32_t(timer);
}

// Called once for each mode, in whatever order. Adding Proportional, Stretch and Crop puts them at
// rows 0, 1 and 0, which leaves Crop, Proportional, Stretch.
void CCustCtrlSlideShowPropDlg::AddResizeMode(int mode, const char* text) {
    // The list is sorted by its texts; each entry keeps its own mode.
    const QString label = QString::fromLatin1(text);
    int at = 0;
    while (at < m_resizeCombo->count() && m_resizeCombo->itemText(at).compare(label, Qt::CaseInsensitive) < 0)
        ++at;
    // A combo box selects its first item by itself when it was empty. Without the blocker that
    // would run OnResizeModeChanged and overwrite m_nResizeMode before the wanted mode had been
    // added.
    const QSignalBlocker block(m_resizeCombo);
    m_resizeCombo->insertItem(at, label, mode);
    if (mode == m_nResizeMode)
        m_resizeCombo->setCurrentIndex(at);
    else if (m_resizeCombo->currentIndex() >= 0)
        m_resizeCombo->setCurrentIndex(m_resizeCombo->findData(m_nResizeMode));
}

// Runs when the selected row changes. With no row selected the last mode is kept.
void CCustCtrlSlideShowPropDlg::OnResizeModeChanged() {
    const int row = m_resizeCombo->currentIndex();
    if (row < 0)
        return;
    // The mode comes from the item's data, because the sorted row says nothing about the mode's
    // number.
    m_nResizeMode = m_resizeCombo->itemData(row).toInt();
    // Changing to Stretch or Crop disables the box but does not clear it, so its check mark is
    // still saved and returns to use with Proportional.
    m_noEnlarge->setEnabled(m_nResizeMode == CVRKCtrlSlideShow::kProportional);
}

// Runs after each list command and on the list's own signals. Add and Add Folder need no selection
// and are not touched.
void CCustCtrlSlideShowPropDlg::UpdateButtons() {
    Button("Replace")->setEnabled(m_list->HasSingleSelection());
    Button("Delete")->setEnabled(m_list->HasSelection());
    Button("MoveUp")->setEnabled(m_list->CanMoveUp());
    Button("MoveDown")->setEnabled(m_list->CanMoveDown());
}

bool CCustCtrlSlideShowPropDlg::UpdateColourPickers() {
    // Saves all exchanged fields, not just the radios, so an interval that fails its check also
    // ends this call and leaves both pickers as they were.
    if (!UpdateData(true))
        return false;
    m_backPicker->setEnabled(m_nBackgroundChoice == 0);
    m_borderPicker->setEnabled(m_nBorderChoice == 0);
    return true;
}

// The paths come from the list control and not from m_paths, which keeps the paths the dialog
// started with.
void CCustCtrlSlideShowPropDlg::ApplyToControl(CVRKCtrlSlideShow& control) {
    m_list->GetPaths(control.m_ImageFiles, true);
    control.m_nAutoStart = m_nAutoStart;
    control.m_nLoop = m_nLoop;
    control.m_nShuffle = m_nShuffle;
    control.m_nShowTransitions = m_nTransitions;
    control.m_nNoEnlarge = m_nNoEnlarge;
    control.m_nTimer = m_nTimer;
    // Turns the radio choices back into the control's flags: background choice 1 stores
    // transparent 1, and border choice 0 stores show border 1.
    control.m_nTransparentBackground = m_nBackgroundChoice == 1 ? 1 : 0;
    control.m_nShowBorder = m_nBorderChoice == 0 ? 1 : 0;
    control.m_BackColor = m_BackColor;
    control.m_BorderColor = m_BorderColor;
    control.m_nResizeMode = m_nResizeMode;
}

void CCustCtrlSlideShowPropDlg::AddFolder() {
    const std::string last = GetProfileString(kFolderSection, kFolderEntry);
    CShellFolderDialog folders("Select Folder", last.c_str(), this);
    if (folders.DoModal() != IDOK)
        return;
    const std::string folder = folders.GetFolderPath();
    // Remembered as soon as the folder is chosen, whatever the search then finds.
    WriteProfileString(kFolderSection, kFolderEntry, folder);
    // Any answer but Yes limits the search to the folder itself.
    const bool recurse = ShowMessage("Would you like to recursively add images from subfolders?", "Recurse",
                                     MB_YESNO | MB_ICONQUESTION) == IDYES;
    setEnabled(false);
    // Override cursors are stacked, so this call needs exactly one restore; an early return added
    // in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<std::string> paths;
    CollectFolderImages(paths, folder, recurse);
    for (const std::string& path : paths)
        m_list->AddPath(path);
    setEnabled(true);
    // New rows can change whether the selected row may move, so the buttons are checked again.
    UpdateButtons();
    QApplication::restoreOverrideCursor();
}

// Serves both the Help button and F1. Without a current document nothing happens.
void CCustCtrlSlideShowPropDlg::ShowHelp() {
    if (CDesignDoc* document = CDesignDoc::GetCurrent())
        document->m_HelpTopics.ShowTopic(kHelpTopic);
}

// F1 is consumed here; other keys go on to the base class, which keeps the usual dialog keys
// working.
void CCustCtrlSlideShowPropDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ShowHelp();
        return;
    }
    CDialog::keyPressEvent(event);
}
