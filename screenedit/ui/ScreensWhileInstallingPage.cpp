/*
 * Edits the progress screen held first in the data's screen list, along with the flag that says
 * whether it is shown. The controls follow m_bShowProgress: a click on the box copies the tick
 * into it through UpdateData, and UpdateControls then sets the group, the name and the thumbnail
 * from the flag and the current screen. Replace and Edit change the screen itself, so they clear
 * the thumbnail's cache before refreshing. The page stores no pointer to the screen but asks
 * GetCurrentScreen again, since Replace swaps the object.
 */
#include "screenedit/ui/ScreensWhileInstallingPage.h"

#include "common/ui/QNXTPopupButton.h"
#include "common/ui/VRKEdit.h"
#include "model/DuringInstallingScreenData.h"
#include "model/document/DesignDoc.h"
#include "platform/Prompt.h"
#include "platform/qt/QtText.h"
#include "screenedit/ScreenGallery.h"
#include "screenedit/ui/AddScreenGallery.h"
#include "screenedit/ui/ScreenPreviewWindow.h"
#include "screenedit/ui/ScreenPropertiesDisplayer.h"
#include "screens/VRKScreenBase.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

CScreensWhileInstallingPage::CScreensWhileInstallingPage(CDesignDoc& document, CDuringInstallingScreenData& data,
                                                         bool uninstall, const std::string& title)
    : CScreensPageBase(document, title, kGalleryWhileInstalling | kGalleryWhileUninstalling, false), m_data(data),
      m_bUninstall(uninstall) {
    m_show = new QCheckBox(uninstall ? QStringLiteral("&Show progress screen during uninstall")
                                     : QStringLiteral("&Show progress screen during install"),
                           this);
    m_group = new QGroupBox(QStringLiteral("Progress screen"), this);
    m_name = new CVRKEdit(m_group);
    m_name->setReadOnly(true);
    m_replace = new QPushButton(QStringLiteral("&Replace..."), m_group);
    m_replace->setToolTip(QStringLiteral("Select a different screen from the Screen Gallery"));
    m_editButton = new QPushButton(QStringLiteral("&Edit..."), m_group);
    m_editButton->setToolTip(QStringLiteral("Edit the current screen"));
    m_advanced = new CQNXTPopupButton(QStringLiteral("Advanced"), m_group);
    m_advanced->setToolTip(QStringLiteral("Advanced options"));
    // Qt makes push buttons in a dialog auto-default, so Enter could press one of these; turning
    // that off prevents it.
    for (QPushButton* button : {static_cast<QPushButton*>(m_replace), m_editButton,
                                static_cast<QPushButton*>(m_advanced)})
        button->setAutoDefault(false);
    auto* groupRow = new QHBoxLayout(m_group);
    groupRow->addWidget(new QLabel(QStringLiteral("Screen:"), m_group));
    groupRow->addWidget(m_name, 1);
    groupRow->addWidget(m_replace);
    groupRow->addWidget(m_editButton);
    groupRow->addWidget(m_advanced);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_show);
    layout->addWidget(m_group);
    layout->addWidget(new QLabel(QStringLiteral("Preview:"), this));
    layout->addWidget(m_thumbnail, 1);
    m_thumbnail->setMinimumSize(200, 150);

    // Qt sends clicked for a click but not for setChecked, so setting the box from code does not
    // run the handler.
    connect(m_show, &QCheckBox::clicked, this, &CScreensWhileInstallingPage::OnShowProgressClicked);
    connect(m_replace, &QPushButton::clicked, this, &CScreensWhileInstallingPage::Replace);
    connect(m_editButton, &QPushButton::clicked, this, &CScreensWhileInstallingPage::Edit);
    connect(m_advanced, &QPushButton::clicked, this, &CScreensWhileInstallingPage::ShowAdvancedMenu);
}

// Null when the list is empty, which callers must allow for; entries after the first are ignored.
CVRKScreenBase* CScreensWhileInstallingPage::GetCurrentScreen() const {
    return m_data.GetScreens().IsEmpty() ? nullptr : m_data.GetScreens()[0];
}

// Serves both directions: UpdateData(true) copies the box into m_bShowProgress, UpdateData(false)
// copies the flag into the box.
void CScreensWhileInstallingPage::DoDataExchange(CDataExchange& dx) { DDX_Check(dx, m_show, m_bShowProgress); }

bool CScreensWhileInstallingPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    UpdateControls();
    return true;
}

bool CScreensWhileInstallingPage::OnSetActive() {
    const bool result = CPropertyPage::OnSetActive();
    // The screen may have changed while another page was showing, so a cached picture is not
    // reused.
    m_thumbnail->ClearCache();
    ShowCurrent();
    return result;
}

void CScreensWhileInstallingPage::OnShowProgressClicked() {
    // Must come first: UpdateControls reads m_bShowProgress, not the box.
    UpdateData(true);
    UpdateControls();
}

void CScreensWhileInstallingPage::UpdateControls() {
    const bool on = m_bShowProgress != 0;
    // Disabling the group disables the buttons inside it as well, so with the box cleared the user
    // cannot replace or edit the screen, though its name stays visible.
    m_group->setEnabled(on);
    CVRKScreenBase* screen = GetCurrentScreen();
    m_name->setText(screen ? ToQt(screen->GetName()) : QString::fromLatin1(kNoScreenText));
    ShowCurrent();
}

void CScreensWhileInstallingPage::ShowCurrent() {
    // With the flag off the thumbnail is given null even when a screen exists.
    m_thumbnail->ShowScreen(m_bShowProgress ? GetCurrentScreen() : nullptr);
}

void CScreensWhileInstallingPage::Edit() {
    CVRKScreenBase* screen = GetCurrentScreen();
    if (!screen)
        return;
    CScreenPropertiesDisplayer displayer;
    displayer.Show(screen, this);
    // The refresh runs however the property sheet was closed, as its result is not looked at.
    m_thumbnail->ClearCache();
    UpdateControls();
}

void CScreensWhileInstallingPage::Replace() {
    CAddScreenGallery gallery(m_document, true, this);
    gallery.m_nFilter = m_nGalleryFilter;
    gallery.m_bSingleSelection = 1;
    if (gallery.DoModal() != IDOK)
        return;
    // OK without exactly one file chosen skips the replacement and merely refreshes the page.
    if (gallery.m_result.size() == 1) {
        if (ShowMessage("Warning: Selecting a different screen from the gallery will overwrite your current screen "
                        "with its settings.",
                        "Confirm", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return;
        CObjectList<CVRKScreenBase>& screens = m_data.GetScreens();
        CDesignDoc::KeepFirstEntryOnly(screens);
        // The former screen is detached, not deleted, so that a failed load can put it back.
        // KeepFirstEntryOnly and Detach leave the list empty, so the loaded screen lands at index
        // 0, where GetCurrentScreen looks. After a successful load FORMER still owns the old
        // screen and deletes it on leaving this block.
        std::unique_ptr<CVRKScreenBase> former(screens.IsEmpty() ? nullptr : screens.Detach(0));
        if (!m_document.LoadScreenDataFile(&screens, gallery.m_result[0], true)) {
            ShowMessage("Failed to add screen.", "Error", MB_OK | MB_ICONERROR);
            if (former)
                screens.AddTail(former.release());
        }
        m_document.m_Themes.UpdateScreenThemes(false, std::string());
    }
    m_thumbnail->ClearCache();
    UpdateControls();
}

void CScreensWhileInstallingPage::OnLanguageImported(CVRKScreenBase&) {
    m_thumbnail->ClearCache();
    ShowCurrent();
}

void CScreensWhileInstallingPage::ShowAdvancedMenu() {
    CVRKScreenBase* screen = GetCurrentScreen();
    if (!screen)
        return;
    QMenu menu(this);
    FillAdvancedMenu(menu, screen);
    // exec returns once the menu has closed, so the local menu is still alive while a chosen
    // command runs.
    menu.exec(m_advanced->mapToGlobal(m_advanced->rect().topRight()));
}
