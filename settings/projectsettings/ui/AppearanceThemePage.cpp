/*
 * Lets the user pick the project's theme against a preview, and copy, edit or delete themes. The
 * combo box is filled from the document's theme manager and holds raw pointers to its themes,
 * while m_strTheme carries the choice by name across refills. RefreshPreview is the common path:
 * it saves the controls, which writes the project's theme at once, then shows the sample screen in
 * the selected theme. Once the set of themes has changed, the order is FillThemes,
 * UpdateData(false), RefreshPreview. Leaving the page updates the screens' themes, and cancelling
 * puts the starting name back.
 */
#include "settings/projectsettings/ui/AppearanceThemePage.h"

#include "platform/ServiceSlot.h"
#include "common/DirectoryManager.h"
#include "common/QNXMLDocument.h"
#include "common/ui/QNResizePropSheet.h"
#include "model/VRKThemeManager.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/Archive.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"
#include "platform/qt/QtText.h"
#include "screenedit/ui/ScreenPreviewWindow.h"
#include "screenedit/ui/ScreensSheet.h"
#include "screens/VRKScreenBase.h"
#include "settings/projectsettings/ui/NewThemeName.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kProfileSection = "Preferences";
constexpr const char* kBannerEntry = "ThemePrevStyle";
constexpr const char* kDefaultTheme = "Default";
constexpr int kProgramScreensFolder = 3;

// A function-local static is built on first use, so a factory can be registered during another
// file's static initialisation.
CServiceSlot<ThemeStylePageFactory>& StylePage() {
    static CServiceSlot<ThemeStylePageFactory> factory{"theme style page"};
    return factory;
}
VRK_LIST_SERVICE_SLOT(StylePage);

} // namespace

// Fills the slot that OnEdit tests and EditStyle calls.
ThemeStylePageFactory RegisterThemeStylePage(ThemeStylePageFactory factory) { return StylePage().Install(std::move(factory)); }

void InstallScreensThemePage() {
    RegisterScreensThemePage([](CDesignDoc& document) -> CPropertyPage* { return new CAppearanceThemePage(document); });
}

// The page keeps a reference to the document, which must therefore outlive it. The starting theme
// is remembered separately because the selection overwrites the project's theme while the page is
// open.
CAppearanceThemePage::CAppearanceThemePage(CDesignDoc& document)
    : CPropertyPage("Theme"), m_strTheme(document.m_ProjectData.ProjectTheme), m_doc(document),
      m_strStartTheme(document.m_ProjectData.ProjectTheme), m_preview(new CScreenPreviewWindow(this)),
      m_themes(new QComboBox(this)), m_saveAs(new QPushButton(tr("Save &As..."), this)),
      m_edit(new QPushButton(tr("&Edit..."), this)), m_delete(new QPushButton(tr("&Delete"), this)) {
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(tr("Preview"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_preview, 1);
    m_preview->setMinimumSize(300, 220);
    layout->addWidget(frame, 1);

    auto* bannerRow = new QHBoxLayout;
    bannerRow->addWidget(new QLabel(tr("Preview banner style:"), this));
    auto* group = new QButtonGroup(this);
    const char* const texts[3] = {"&Top", "S&ide", "&None"};
    for (int i = 0; i < 3; ++i) {
        m_banner[i] = new QRadioButton(tr(texts[i]), this);
        group->addButton(m_banner[i], i);
        bannerRow->addWidget(m_banner[i]);
        // The clicked signal comes from the user and not from setChecked, so loading the radios in
        // DoDataExchange does not start a refresh.
        connect(m_banner[i], &QRadioButton::clicked, this, &CAppearanceThemePage::RefreshPreview);
    }
    bannerRow->addStretch(1);
    layout->addLayout(bannerRow);

    auto* themeRow = new QHBoxLayout;
    auto* label = new QLabel(tr("Project t&heme:"), this);
    label->setBuddy(m_themes);
    themeRow->addWidget(label);
    themeRow->addWidget(m_themes, 1);
    m_saveAs->setToolTip(tr("Create a new theme based on the current theme"));
    m_edit->setToolTip(tr("Edit the current theme"));
    m_delete->setToolTip(tr("Remove the current theme"));
    for (QPushButton* button : {m_saveAs, m_edit, m_delete})
        themeRow->addWidget(button);
    layout->addLayout(themeRow);

    connect(m_themes, &QComboBox::currentIndexChanged, this, [this] {
        // RefreshPreview saves the controls into the project, so a selection change before the
        // page is created must not reach it.
        if (IsCreated())
            RefreshPreview();
    });
    connect(m_saveAs, &QPushButton::clicked, this, &CAppearanceThemePage::OnSaveAs);
    connect(m_edit, &QPushButton::clicked, this, &CAppearanceThemePage::OnEdit);
    connect(m_delete, &QPushButton::clicked, this, &CAppearanceThemePage::OnDelete);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 opens this topic only while the focus is on the page or one of its children.
    help->setContext(Qt::WidgetWithChildrenShortcut);
    connect(help, &QShortcut::activated, this, &CAppearanceThemePage::ShowHelp);
}

CAppearanceThemePage::~CAppearanceThemePage() = default;

CVRKScreenBase* CAppearanceThemePage::SampleScreen() const { return m_sample.IsEmpty() ? nullptr : m_sample[0]; }

void CAppearanceThemePage::ShowHelp() { m_doc.m_HelpTopics.ShowTopic("THEME"); }

// Null when nothing is selected. The pointer belongs to the theme manager, so don't keep it across
// a call that removes themes. The void* type here must match the one FillThemes stores, or the
// variant yields null.
CVRKThemeData* CAppearanceThemePage::SelectedTheme() const {
    return m_themes->currentIndex() < 0 ? nullptr : static_cast<CVRKThemeData*>(m_themes->currentData().value<void*>());
}

void CAppearanceThemePage::FillThemes() {
    // Filling must not refresh the preview for every item on the way.
    const QSignalBlocker blocker(m_themes);
    m_themes->clear();
    std::vector<CVRKThemeData*> themes;
    for (const auto& theme : m_doc.m_Themes.GetThemes())
        themes.push_back(theme.get());
    // The list shows the themes by name, whatever the manager's order.
    std::stable_sort(themes.begin(), themes.end(), [](const CVRKThemeData* a, const CVRKThemeData* b) {
        // Names differing only in case, such as "Blue" and "blue", compare equal and keep the
        // manager's order thanks to the stable sort.
        return Latin1LowerCase(a->m_strName) < Latin1LowerCase(b->m_strName);
    });
    for (CVRKThemeData* theme : themes)
        m_themes->addItem(ToQt(theme->m_strName), QVariant::fromValue(static_cast<void*>(theme)));
}

// Saving takes the theme's name from the selected item and writes it straight into the project;
// with no selection both names stay as they were. Loading goes the other way and looks for
// m_strTheme in the list, ignoring case.
void CAppearanceThemePage::DoDataExchange(CDataExchange& dx) {
    DDX_Radio(dx, {m_banner[0], m_banner[1], m_banner[2]}, m_nBannerStyle);
    if (dx.m_bSaveAndValidate) {
        if (const CVRKThemeData* theme = SelectedTheme()) {
            m_strTheme = theme->m_strName;
            m_doc.m_ProjectData.ProjectTheme = m_strTheme;
        }
        return;
    }
    if (!m_doc.m_Themes.FindTheme(m_strTheme))
        return;
    // Selecting the item would otherwise signal a change and run RefreshPreview, which saves the
    // controls in the middle of loading them.
    const QSignalBlocker blocker(m_themes);
    for (int i = 0; i < m_themes->count(); ++i)
        if (AsciiEqualNoCase(FromQt(m_themes->itemText(i)), m_strTheme)) {
            m_themes->setCurrentIndex(i);
            break;
        }
}

std::string CAppearanceThemePage::SampleScreenPath() {
    std::string folder = GetProgramFolder(kProgramScreensFolder);
    // Trailing separators are dropped so that exactly one joins the parts: "C:/App/Screens/" and
    // "C:/App/Screens" give the same path.
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    return folder + "/Select Shortcut Folder/Select Shortcut Folder.dat";
}

void CAppearanceThemePage::LoadSampleScreen() {
    // Emptying the list first means that an unreadable file, a missing element or an empty name
    // leaves no sample, and SampleScreen then returns null.
    m_sample.RemoveAll();
    const std::string path = SampleScreenPath();
    CQNXMLDocument xml;
    if (!xml.LoadFile(path) || !xml.FindElement("VRK7ScreenData"))
        return;
    const std::string name = xml.FindChildElement("Name") ? xml.GetChildElementText() : std::string();
    if (name.empty() || !m_doc.LoadScreenDataFile(&m_sample, path, false) || m_sample.IsEmpty())
        return;
    // Themes apply to the sample only while it does not keep a style of its own.
    m_sample[0]->SetOverrideProjTheme(0);
}

bool CAppearanceThemePage::OnInitDialog() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Without a stored entry the side banner, 1, is used. The clamp keeps a stray value within the
    // three radios: 7 becomes 2 and -4 becomes 0.
    m_nBannerStyle = std::clamp(GetProfileInt(kProfileSection, kBannerEntry, 1), 0, 2);
    // The list has to be filled before the base class loads the controls, because that step
    // selects m_strTheme among the items.
    FillThemes();
    LoadSampleScreen();
    CPropertyPage::OnInitDialog();
    RefreshPreview();
    QApplication::restoreOverrideCursor();
    return true;
}

void CAppearanceThemePage::RefreshPreview() {
    // Everything below relies on this save: it brings m_nBannerStyle up to date and sets the
    // project's theme, even when there is no sample to show.
    UpdateData(true);
    WriteProfileInt(kProfileSection, kBannerEntry, m_nBannerStyle);
    m_preview->ClearCache();
    CVRKScreenBase* sample = SampleScreen();
    if (!sample) {
        m_preview->ShowScreen(nullptr);
        return;
    }
    const CVRKThemeData* theme = SelectedTheme();
    if (!theme)
        return;
    // The banner style is set after the theme is applied, so the radio choice has the last word in
    // the preview.
    m_doc.m_Themes.ApplyThemeToScreen(sample, theme);
    // Top, side and no banner are the screen's banner styles 2, 1 and 0.
    sample->SetBannerStyle(2 - std::clamp(m_nBannerStyle, 0, 2));
    sample->ClearImages();
    m_preview->ShowScreen(sample);
}

void CAppearanceThemePage::OnSaveAs() {
    const CVRKThemeData* theme = SelectedTheme();
    if (!theme)
        return;
    CNewThemeName dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    if (!m_doc.m_Themes.SaveThemeAs(theme, dialog.m_strThemeName)) {
        ShowMessage("Failed to save theme: " + m_doc.m_Themes.GetLastErrorText(), "Error", MB_OK | MB_ICONERROR);
        return;
    }
    m_strTheme = dialog.m_strThemeName;
    FillThemes();
    // Refilling loses the selection, so the new name must be selected before RefreshPreview saves.
    // Otherwise the save would read whichever item the refill left current and overwrite
    // m_strTheme with it.
    UpdateData(false);
    RefreshPreview();
}

void CAppearanceThemePage::OnEdit() {
    CVRKThemeData* theme = SelectedTheme();
    // Editing needs the sample as well as a theme, since the style page previews on it.
    if (m_sample.IsEmpty() || !theme)
        return;
    if (theme->m_nIsDefault) {
        const int answer = ShowMessage(
            "The current theme is Varkona's default setup theme and cannot be edited.\r\nWould you like to create a "
            "new theme based on " + theme->m_strName + ".",
            "Cannot Edit Theme", MB_YESNO | MB_ICONQUESTION);
        // The default theme is never edited; Yes leads to a copy, which becomes the selected theme
        // and can then be edited by pressing Edit again.
        if (answer == IDYES)
            OnSaveAs();
        return;
    }
    if (!StylePage().Get()) {
        ShowMessage("The theme's style cannot be edited here: the screen style page is not available.", "Notice",
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // False means Cancel or no page from the factory; in both cases nothing is written to disk.
    if (!EditStyle(*theme))
        return;
    if (m_doc.m_Themes.SaveTheme(theme))
        RefreshPreview();
    else
        ShowMessage("Failed to update theme: " + m_doc.m_Themes.GetLastErrorText(), "Error", MB_OK | MB_ICONERROR);
}

bool CAppearanceThemePage::EditStyle(CVRKThemeData& theme) {
    // The style as it was, so that Cancel can put it back after the page edited it in place.
    std::vector<uint8_t> saved;
    saved.reserve(32768);
    {
        // The inner scope ends the storing archive, so the bytes are complete before the sheet
        // opens.
        CArchive ar(saved, CArchive::store);
        theme.m_style.Serialize(ar);
    }
    CQNResizePropSheet sheet("Theme Properties", this);
    sheet.m_strPlacementName = "ThemeProps";
    sheet.SetApplyButton(false);
    sheet.SetHelpButton(true);
    CPropertyPage* page = StylePage().Get()(theme.m_style, SampleScreen(), theme.m_strName, theme.m_strThemeFolder);
    if (!page)
        return false;
    sheet.AddPage(page);
    if (sheet.DoModal() == IDOK)
        return true;
    // The style is reset first so that reading the saved bytes starts from defaults and not from
    // the cancelled edits.
    theme.m_style.SetDefaults();
    CArchive ar(saved, CArchive::load);
    theme.m_style.Serialize(ar);
    return false;
}

void CAppearanceThemePage::OnDelete() {
    CVRKThemeData* theme = SelectedTheme();
    if (!theme)
        return;
    if (theme->m_nIsDefault) {
        ShowMessage("The default theme cannot be removed.", "Cannot Delete Theme", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const int answer = ShowMessage("Deleting the selected theme will be permanent and cannot be undone.\r\nThe deleted "
                                   "theme will no longer be available to any setups\r\nthat you create or edit.",
                                   "Confirm", MB_OKCANCEL | MB_ICONINFORMATION);
    if (answer != IDOK)
        return;
    // Both names leave the theme before its files go, so the project does not name a deleted
    // theme. FillThemes then drops the list item that still points to it.
    m_strTheme = kDefaultTheme;
    m_doc.m_ProjectData.ProjectTheme = kDefaultTheme;
    m_doc.m_Themes.DeleteThemeFiles(theme);
    FillThemes();
    UpdateData(false);
    RefreshPreview();
}

bool CAppearanceThemePage::OnKillActive() {
    if (!CPropertyPage::OnKillActive())
        return false;
    // The name must be in the project before the screens' themes are updated below. If the base
    // class refuses to leave the page, neither step happens.
    m_doc.m_ProjectData.ProjectTheme = m_strTheme;
    // The sheet's other pages show the screens in the chosen theme.
    m_doc.m_Themes.UpdateScreenThemes(false, std::string());
    return true;
}

void CAppearanceThemePage::OnCancel() { m_doc.m_ProjectData.ProjectTheme = m_strStartTheme; }
