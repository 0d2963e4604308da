/*
 * Edits a style through a property grid whose rows hold pointers into the bound style, so an edit
 * reaches it without a dialog exchange; only the override flag and the banner choice pass through
 * DoDataExchange. The owner sets the style, the screen and the mode first, then OnInitDialog
 * builds the rows and OnOverride decides which are locked. Later edits come back through
 * OnValueChanged, which updates the dependent rows and the preview. The preview draws the bound
 * screen, which in theme mode first receives a copy of the edited style.
 */
#include "screenedit/ui/ScreenPropsStyle.h"

#include "actions/ui/VRKXTPPropertyGridItem.h"
#include "common/DirectoryManager.h"
#include "common/ui/ImagePreviewFileDlg.h"
#include "common/ui/QNPropertyGridItemColor.h"
#include "common/ui/QNPropertyGridItemFont.h"
#include "model/document/DesignDoc.h"
#include "platform/CopyFile.h"
#include "platform/FileFind.h"
#include "platform/FileOperations.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"
#include "platform/ServiceSlot.h"
#include "platform/qt/PropertyGrid.h"
#include "platform/qt/QtText.h"
#include "screenedit/ScreenAttributes.h"
#include "screenedit/ui/ScreenPreviewWindow.h"
#include "screens/StyleData.h"
#include "screens/VRKScreenBase.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTreeWidget>
#include <cstring>

namespace {

// A function-local static is built on the first call, so the slot is usable whatever order the
// static objects of other files are built in.
CServiceSlot<ThemeNameAsker>& NameAsker() {
    static CServiceSlot<ThemeNameAsker> asker{"theme name asker"};
    return asker;
}
VRK_LIST_SERVICE_SLOT(NameAsker);

// Captions and patterns alternate between single bars and a double bar ends the list, the form MFC
// file dialogs use.
constexpr const char* kImageFilter =
    "All Graphic Files|*.bmp; *.gif; *.jpg; *.pcx; *.png; *.tga; *.tif|Microsoft Bitmap (*.bmp)|*.bmp|"
    "Graphics Interchange Format (*.gif)|*.gif|JPG Images (*.jpg;*.jpeg)|*.jpg; *.jpeg|"
    "ZSoft Paintbrush (*.pcx)|*.pcx|Portable Network Graphics (*.png)|*.png|Truevision (*.tga)|*.tga|"
    "Aldus Corporation format TIFF (*.tif)|*.tif|All Files (*.*)|*.*||";

// The colour rows in the order shown, with the colour each edits.
const std::pair<const char*, int> kColors[] = {
    {"Top Banner BG", STYLE_CLR_TOPBANNER_BG},
    {"Top Banner Text", STYLE_CLR_TOPBANNER_TEXT},
    {"Body BG", STYLE_CLR_BODY_BG},
    {"Body Text", STYLE_CLR_BODY_TEXT},
    {"Footer BG", STYLE_CLR_FOOTER_BG},
    {"Controls BG", STYLE_CLR_CTRL_BG},
    {"Controls Text", STYLE_CLR_CTRL_TEXT},
    {"Controls 3D Face", STYLE_CLR_3DFACE},
    {"Button Text", STYLE_CLR_BUTTON_TEXT},
    {"3D Highlight", STYLE_CLR_3DHIGHLIGHT},
    {"3D Light", STYLE_CLR_3DLIGHT},
    {"3D Shadow", STYLE_CLR_3DSHADOW},
    {"3D Dark Shadow", STYLE_CLR_3DDKSHADOW},
    {"Controls Disabled Text", STYLE_CLR_DISABLED_TEXT},
    {"Progress Bar", STYLE_CLR_PROGRESS},
};

// The font rows in the order shown, with the index of each in the style's m_fonts.
const std::pair<const char*, int> kFonts[] = {
    {"Top Banner Heading", STYLE_FONT_HEADER}, {"Top Banner Subheading", STYLE_FONT_SUBHEADER},
    {"Body Heading", STYLE_FONT_HEADING},      {"Body Text", STYLE_FONT_BODY},
    {"Controls", STYLE_FONT_CONTROL},
};

// The order must match imageFields in BuildItems. OnOverride finds the image rows again by these
// same captions.
const char* const kImageCaptions[3] = {"Top Banner", "Side Banner", "Body"};
// The position of a caption is also the index of its offsets in the style's m_offsets.
const char* const kOffsetCaptions[3] = {"Top Banner", "Side Banner", "No Banner"};

// A yes/no row over one of the style's numbers.
class CStyleBoolItem : public CPropertyGridItemBool {
public:
    // The row keeps the pointer, so the number must live as long as the row. Any value other than
    // 0 starts as yes.
    CStyleBoolItem(std::string caption, int32_t* bound)
        : CPropertyGridItemBool(std::move(caption), *bound != 0), m_bound(bound) {}
    void SetValue(const std::string& value) override {
        // The base class takes the text first, because GetBool reads the state it leaves; the
        // style then gets exactly 1 or 0.
        CPropertyGridItemBool::SetValue(value);
        *m_bound = GetBool() ? 1 : 0;
    }

private:
    int32_t* m_bound;
};

// An image row: its "..." asks the page for a file.
class CStyleImageItem : public CPropertyGridItem {
public:
    CStyleImageItem(std::string caption, std::string* bound, CScreenPropsStyle* page)
        : CPropertyGridItem(std::move(caption), *bound, bound), m_page(page) {
        SetFlags(kItemHasEdit | kItemHasExpandButton);
    }
    void OnInplaceButtonDown() override {
        const std::string chosen = m_page->ChooseImageFile();
        // An empty answer means that nothing was chosen, so the row keeps the image it has instead
        // of losing it.
        if (!chosen.empty())
            OnValueChanged(chosen);
    }

private:
    CScreenPropsStyle* m_page;
};

// The order is left, top, right, bottom: offsets of 10, 20, 30 and 40 give "10, 20, 30, 40".
std::string OffsetSummary(const CStyleControlAreaOffsets& offsets) {
    return std::to_string(offsets.m_nLeft) + ", " + std::to_string(offsets.m_nTop) + ", " +
           std::to_string(offsets.m_nRight) + ", " + std::to_string(offsets.m_nBottom);
}

// Goes down through all levels, since the colour, font and offset fields are children of other
// rows and a lock on the category alone is not passed on here.
void SetTreeReadOnly(CPropertyGridItem& item, bool readOnly) {
    item.SetReadOnly(readOnly);
    for (const auto& child : item.GetChilds())
        SetTreeReadOnly(*child, readOnly);
}

// The colon counts as a separator too, so "C:logo.bmp" is not bare although it has no slash. An
// empty name passes as bare, which is why OnOverride tests for empty first.
bool IsBareFileName(const std::string& name) { return name.find_first_of("/\\:") == std::string::npos; }

// Cuts after the last slash of either kind: "D:/Themes/logo.bmp" gives "logo.bmp", and a name
// without a slash comes back whole.
std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

ThemeNameAsker SetThemeNameAsker(ThemeNameAsker asker) { return NameAsker().Install(std::move(asker)); }

CScreenPropsStyle::CScreenPropsStyle() : CPropertyPage("Style") {
    auto* layout = new QGridLayout(this);
    m_override = new QCheckBox(QStringLiteral("&Override project theme"), this);
    m_title = new QLabel(this);
    m_grid = new CPropertyGrid(this);
    m_previewLabel = new QLabel(QStringLiteral("Preview banner style"), this);
    m_preview = new CScreenPreviewWindow(this);
    m_preview->setMinimumSize(200, 150);
    const char* bannerTexts[] = {"&Top", "&Side", "&None"};
    auto* banners = new QHBoxLayout;
    banners->addWidget(m_previewLabel);
    for (int i = 0; i < 3; ++i) {
        m_banner[i] = new QRadioButton(QString::fromLatin1(bannerTexts[i]), this);
        banners->addWidget(m_banner[i]);
        // The clicked signal comes from a click and not from code that checks a button, so loading
        // the page's values does not run this.
        connect(m_banner[i], &QRadioButton::clicked, this, [this] {
            // The choice must reach the screen before the preview is drawn from it; in theme mode
            // the save branch of ExchangeScreen stores it there.
            UpdateData(true);
            RefreshPreview();
        });
    }
    banners->addStretch(1);
    layout->addWidget(m_override, 0, 0);
    // Shares the grid cell of the override box. OnInitDialog shows just one of the two, depending
    // on the mode.
    layout->addWidget(m_title, 0, 0);
    layout->addWidget(m_grid, 1, 0, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("Preview:"), this), 0, 1);
    layout->addWidget(m_preview, 1, 1);
    layout->addLayout(banners, 2, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);

    // Qt sends customContextMenuRequested only under this policy.
    m_grid->GetView()->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view the point comes in the coordinates of its viewport, so it is mapped to
    // the desktop from there and not from the view itself.
    connect(m_grid->GetView(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& point) { ShowGridMenu(m_grid->GetView()->viewport()->mapToGlobal(point)); });
    connect(m_grid, &CPropertyGrid::ValueChanged, this, &CScreenPropsStyle::OnValueChanged);
    connect(m_override, &QCheckBox::clicked, this, &CScreenPropsStyle::OnOverride);
}

CScreenPropsStyle::~CScreenPropsStyle() = default;

// The screen is exchanged on both sides of the controls because the two directions need opposite
// orders. When loading, the first call fills the members that the controls then show. When saving,
// the controls fill the members first and the last call writes them to the screen, replacing what
// the first call wrote.
void CScreenPropsStyle::DoDataExchange(CDataExchange& dx) {
    ExchangeScreen(dx.m_bSaveAndValidate);
    DDX_Check(dx, m_override, m_nOverride);
    DDX_Radio(dx, {m_banner[0], m_banner[1], m_banner[2]}, m_nBanner);
    ExchangeScreen(dx.m_bSaveAndValidate);
}

// Moves the override flag and the banner choice between the members and the screen. Without a
// style or a screen the members keep their values.
void CScreenPropsStyle::ExchangeScreen(bool save) {
    if (!m_pStyleData || !m_pScreen)
        return;
    if (!m_bThemeMode) {
        // The banner belongs to the Attributes page: here it only shows.
        if (save)
            m_pScreen->SetOverrideProjTheme(m_nOverride);
        else {
            m_nOverride = m_pScreen->GetOverrideProjTheme();
            m_nBanner = BannerChoiceFromStyle(m_pScreen->GetBannerStyle(), m_nBanner);
        }
        return;
    }
    if (save) {
        m_pScreen->SetBannerStyle(BannerStyleFromChoice(m_nBanner, m_pScreen->GetBannerStyle()));
        m_pScreen->SetOverrideProjTheme(0);
    } else {
        m_nBanner = BannerChoiceFromStyle(m_pScreen->GetBannerStyle(), m_nBanner);
        // A theme can be edited at all times, so the flag is held at 1 to pass the tests that
        // would lock the grid. The hidden override box gets the same value, and a later save reads
        // it back unchanged. The preview screen itself is stored with 0.
        m_nOverride = 1;
    }
}

bool CScreenPropsStyle::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_override->setVisible(!m_bThemeMode);
    m_title->setVisible(m_bThemeMode);
    if (m_bThemeMode)
        m_title->setText(ToQt("Style Settings for Theme \"" + m_strThemeName + "\""));
    BuildItems();
    // Comes after BuildItems because it finds rows by caption and sets their locks. For a screen
    // that follows the project theme it also puts the theme's style in place of the bound one and
    // builds the rows again.
    OnOverride();
    return true;
}

bool CScreenPropsStyle::OnSetActive() {
    // RefreshPreview does nothing until this is set, so the edits and the setup before the page is
    // first shown cost no drawing.
    m_bShown = true;
    RefreshPreview();
    // The rows took their numbers when they were built, so a screen size changed since then has to
    // be put into them here. In theme mode RefreshPreview has just copied the edited style into
    // the screen, so the numbers are the style's own. With the override off the rows go on showing
    // the theme's size.
    if (m_nOverride && m_pScreen && m_pStyleData) {
        for (const auto& [caption, value] :
             {std::pair{"Screen Width", m_pScreen->GetStyle().m_nScreenWidth},
              std::pair{"Screen Height", m_pScreen->GetStyle().m_nScreenHeight}})
            if (auto* item = dynamic_cast<CPropertyGridItemNumber*>(FindItem("Size", caption)))
                item->SetNumber(value);
    }
    return CPropertyPage::OnSetActive();
}

// Searches depth first and needs both captions to match, because captions repeat: "Top Banner" is
// a row under "Images" and another under "Offsets". Gives null when there is no such row. The
// pointer is good only until BuildItems next resets the grid.
CPropertyGridItem* CScreenPropsStyle::FindItem(const std::string& parent, const std::string& caption) const {
    const std::function<CPropertyGridItem*(const CPropertyGridItem&)> search =
        [&](const CPropertyGridItem& item) -> CPropertyGridItem* {
        for (const auto& child : item.GetChilds()) {
            // The parent is compared at each level, so it may be a category such as "Size" or a
            // row such as "Use Custom Fonts".
            if (item.GetCaption() == parent && child->GetCaption() == caption)
                return child.get();
            if (CPropertyGridItem* found = search(*child))
                return found;
        }
        return nullptr;
    };
    for (const auto& category : m_grid->GetCategories())
        if (CPropertyGridItem* found = search(*category))
            return found;
    return nullptr;
}

void CScreenPropsStyle::BuildItems() {
    m_grid->ResetContent();
    // The reset empties the grid, so the kept pointers to its rows must go as well; ApplyReadOnly
    // follows them whenever they are not null, even if no style is bound.
    m_customColors = nullptr;
    m_customFonts = nullptr;
    if (!m_pStyleData)
        return;
    CStyleData& style = *m_pStyleData;

    CPropertyGridCategory* colors = m_grid->AddCategory("Colors");
    m_customColors = colors->AddChildItem(std::make_unique<CStyleBoolItem>("Use Custom Colors", &style.m_nCustomColors));
    // The colours are children of their switch, which is how ApplyReadOnly reaches them; a colour
    // added beside the switch would not follow it.
    for (const auto& [caption, index] : kColors)
        m_customColors->AddChildItem(
            std::make_unique<CQNPropertyGridItemColor>(caption, style.m_colors[index], &style.m_colors[index]));

    CPropertyGridCategory* fonts = m_grid->AddCategory("Fonts");
    m_customFonts = fonts->AddChildItem(std::make_unique<CStyleBoolItem>("Use Custom Fonts", &style.m_nCustomFonts));
    for (const auto& [caption, index] : kFonts)
        m_customFonts->AddChildItem(std::make_unique<CQNPropertyGridItemFont>(caption, &style.m_fonts[index]));

    CPropertyGridCategory* images = m_grid->AddCategory("Images");
    // In the order of kImageCaptions, as one index serves both.
    std::string* imageFields[3] = {&style.m_strTopBannerImage, &style.m_strSideBannerImage, &style.m_strBodyImage};
    for (int i = 0; i < 3; ++i)
        images->AddChildItem(std::make_unique<CStyleImageItem>(kImageCaptions[i], imageFields[i], this));
    images->AddChildItem(std::make_unique<CStyleBoolItem>("Fill Footer", &style.m_nBodyFill));

    CPropertyGridCategory* separators = m_grid->AddCategory("Separators");
    separators->AddChildItem(std::make_unique<CStyleBoolItem>("Header", &style.m_nHeaderSeparator));
    separators->AddChildItem(std::make_unique<CStyleBoolItem>("Footer", &style.m_nFooterSeparator));

    CPropertyGridCategory* offsets = m_grid->AddCategory("Offsets");
    // The index picks the caption, the style's offsets and the kept summary row alike, so the
    // three arrays must stay in the same order.
    for (int kind = 0; kind < 3; ++kind) {
        CStyleControlAreaOffsets& offset = style.m_offsets[kind];
        auto summary = std::make_unique<CPropertyGridItem>(kOffsetCaptions[kind], OffsetSummary(offset));
        // No flags means neither an edit field nor a button: the summary is only read, and its
        // text is written again by OnValueChanged when one of the four children changes.
        summary->SetFlags(0);
        m_offsetSummary[kind] = offsets->AddChildItem(std::move(summary));
        for (const auto& [caption, field] : {std::pair{"Left", &offset.m_nLeft}, std::pair{"Top", &offset.m_nTop},
                                             std::pair{"Right", &offset.m_nRight}, std::pair{"Bottom", &offset.m_nBottom}})
            m_offsetSummary[kind]->AddChildItem(std::make_unique<CVRKXTPPropertyGridItemNumberSpin>(caption, *field, field));
    }
    offsets->AddChildItem(std::make_unique<CVRKXTPPropertyGridItemNumberSpin>("Banner Text X", style.m_nBannerTextX,
                                                                             &style.m_nBannerTextX));
    offsets->AddChildItem(std::make_unique<CVRKXTPPropertyGridItemNumberSpin>("Banner Text Y", style.m_nBannerTextY,
                                                                             &style.m_nBannerTextY));

    CPropertyGridCategory* size = m_grid->AddCategory("Size");
    size->AddChildItem(std::make_unique<CVRKXTPPropertyGridItemNumberSpin>("Screen Width", style.m_nScreenWidth,
                                                                          &style.m_nScreenWidth));
    size->AddChildItem(std::make_unique<CVRKXTPPropertyGridItemNumberSpin>("Screen Height", style.m_nScreenHeight,
                                                                          &style.m_nScreenHeight));
    for (const auto& category : m_grid->GetCategories())
        category->Expand();
    // With half the width each, the names of the colour and font switches were cut.
    m_grid->FitColumnsToContents();
}

// Applies the state of the override box to the style, the grid and the preview. It runs at the
// start as well as on a click, so each step must also hold when nothing was switched.
void CScreenPropsStyle::OnOverride() {
    UpdateData(true);
    const bool on = m_nOverride != 0;
    m_grid->setEnabled(on);
    m_previewLabel->setEnabled(on);
    for (QRadioButton* banner : m_banner)
        banner->setEnabled(m_bThemeMode);
    CDesignDoc* document = CDesignDoc::GetCurrent();
    // In theme mode no theme is looked up, so the block below, which can overwrite the bound
    // style, runs only for a screen.
    const CVRKThemeData* theme =
        document && !m_bThemeMode ? document->m_Themes.FindTheme(document->GetProjectTheme()) : nullptr;
    if (theme && m_pStyleData) {
        if (on) {
            // Image names of the theme's folder become paths into it, so the screen's own style
            // still finds them.
            const std::string folder = WithoutTrailingSeparators(theme->m_strThemeFolder);
            const std::string program = GetProgramFolder(0);
            for (const char* caption : kImageCaptions) {
                CPropertyGridItem* item = FindItem("Images", caption);
                const std::string name = item ? item->GetValue() : std::string();
                // Leaves alone an empty field, a name that already has a path and a file found in
                // the program folder. Otherwise "logo.bmp" with the theme folder "D:/Themes/Blue"
                // becomes "D:/Themes/Blue/logo.bmp". That is no longer a bare name, so a second
                // run does not change it again.
                if (name.empty() || !IsBareFileName(name) || PathExists(WithoutTrailingSeparators(program) + "/" + name))
                    continue;
                item->SetValue(folder + "/" + name);
            }
        } else {
            // Turning the override off gives up the screen's own style for the theme's. Turning it
            // on again starts from that copy and does not bring the earlier settings back.
            m_pStyleData->SetDefaults();
            *m_pStyleData = theme->m_style;
            // The rows still show the values they were built with, so they are made anew from the
            // theme's style.
            BuildItems();
        }
    }
    // Must come after a possible BuildItems, because the locks are set on the rows themselves and
    // a rebuild replaces those.
    ApplyReadOnly();
    RefreshPreview();
}

// Works in two passes: the first gives every row the state of the override, the second locks the
// colours or fonts whose switch says no. With the override on, custom colours off and custom fonts
// on, the colour rows are locked and the font rows open, while both switches can still be changed.
void CScreenPropsStyle::ApplyReadOnly() {
    const bool locked = !m_nOverride;
    for (const auto& category : m_grid->GetCategories())
        SetTreeReadOnly(*category, locked);
    // With everything locked the second pass must not run, since a switch that says yes would open
    // its rows again.
    if (locked)
        return;
    for (CPropertyGridItemBool* custom : {m_customColors, m_customFonts})
        if (custom)
            for (const auto& child : custom->GetChilds())
                child->SetReadOnly(!custom->GetBool());
}

// Runs after a row has changed its value, and brings the rows that depend on it and the preview up
// to date.
void CScreenPropsStyle::OnValueChanged(CPropertyGridItem* item) {
    if (item == m_customColors || item == m_customFonts)
        ApplyReadOnly();
    for (int kind = 0; kind < 3; ++kind)
        if (item && item->GetParentItem() == m_offsetSummary[kind] && m_pStyleData) {
            // The summary is built from the style and not from the rows, which works because the
            // changed child has already written its number there.
            m_offsetSummary[kind]->SetValue(OffsetSummary(m_pStyleData->m_offsets[kind]));
            m_grid->GetView()->viewport()->update();
        }
    RefreshPreview();
}

void CScreenPropsStyle::RefreshPreview() {
    // Drawing waits until OnSetActive has run once, and there is nothing to draw without a screen.
    if (!m_bShown || !m_pScreen)
        return;
    // In theme mode the edited style belongs to the theme and the screen is only a model for it,
    // so the style is copied over before each drawing.
    if (m_bThemeMode && m_pStyleData) {
        m_pScreen->GetStyle().SetDefaults();
        m_pScreen->GetStyle() = *m_pStyleData;
    }
    // The screen is the same object as before, only with changed contents. Taking it away and
    // clearing the cache first keeps the preview from reusing what it drew earlier.
    m_preview->ShowScreen(nullptr);
    m_preview->ClearCache();
    m_preview->ShowScreen(m_pScreen);
}

std::string CScreenPropsStyle::AskImageFile(const std::string& folder) {
    CImagePreviewFileDlg dialog(true, std::string(), "*.bmp; *.gif; *.jpg; *.pcx; *.png; *.tga; *.tif",
                                OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kImageFilter, this);
    dialog.setWindowTitle(QStringLiteral("Select Image File"));
    if (!folder.empty())
        dialog.setDirectory(ToQt(folder));
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : std::string();
}

// A screen keeps the full path. A theme keeps just the name of a file in its own folder, so
// "D:/Themes/Blue/logo.bmp" becomes "logo.bmp" for the folder "D:/Themes/Blue"; for a file
// elsewhere the user decides between a copy and the full path.
std::string CScreenPropsStyle::ChooseImageFile() {
    const std::string folder = WithoutTrailingSeparators(m_strThemeFolder);
    const std::string path = AskImageFile(m_bThemeMode ? folder : std::string());
    if (path.empty() || !m_bThemeMode)
        return path;
    if (!folder.empty() && IsPathUnderFolder(path, folder))
        return FileNameOf(path);
    if (ShowMessage("The selected image file is not located in the theme's folder. Would you like to copy it to "
                    "and reference it from the theme's folder? Select No to reference it from its current location.",
                    "Confirm File Copy", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return path;
    const std::string name = FileNameOf(path);
    const std::string copy = folder + "/" + name;
    // Asked before the copy, since afterwards the file exists in either case. Only a file that was
    // not there is listed for OnCancel, so a file the folder held before is not deleted. Copying
    // the same name twice lists it once.
    const bool fresh = !PathExists(copy);
    // Zero is success; another value is an errno number, which strerror turns into text.
    if (const int error = CopyFileReplacing(path, copy)) {
        // The theme would name a file its folder does not hold: keep the file where it is.
        ShowMessage("Failed to copy the image file to the theme's folder: " + std::string(std::strerror(error)) +
                        "\r\nIt is referenced from its current location.",
                    "Error", MB_OK | MB_ICONERROR);
        return path;
    }
    if (fresh)
        m_copiedIntoTheme.push_back(copy);
    return name;
}

void CScreenPropsStyle::OnCancel() {
    // The theme keeps the style it had before the sheet, which names none of these files.
    for (const std::string& copy : m_copiedIntoTheme)
        DeleteFileAnyCase(copy);
    // Emptied so that a second cancel does not delete a file that has since been put there under
    // one of these names.
    m_copiedIntoTheme.clear();
}

void CScreenPropsStyle::SaveAsTheme() {
    CDesignDoc* document = CDesignDoc::GetCurrent();
    std::string name;
    // The tests run from left to right, so the user is asked for a name only when there is a
    // style, a document and an installed asker. An empty function must not be called, and a
    // cancelled dialog ends here without a message.
    if (!m_pStyleData || !document || !NameAsker().Get() || !NameAsker().Get()(this, name))
        return;
    if (document->m_Themes.CreateThemeFromStyle(m_pStyleData, name))
        ShowMessage("Theme added successfully.", "Status", MB_OK | MB_ICONEXCLAMATION);
    else
        ShowMessage("Failed to save theme: " + document->m_Themes.GetLastErrorText(), "Error", MB_OK | MB_ICONERROR);
}

void CScreenPropsStyle::ShowGridMenu(const QPoint& where) {
    // The menu is offered only where the grid holds a style of the screen's own; a theme being
    // edited, or a project theme merely shown, has nothing new to save.
    if (m_bThemeMode || !m_nOverride)
        return;
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("Save as Theme...")), &QAction::triggered, this,
            &CScreenPropsStyle::SaveAsTheme);
    // Blocks until the menu closes, so the menu can live on the stack and SaveAsTheme is called
    // while it still exists.
    menu.exec(where);
}

// In screen mode the topic depends on the screen's type. Without a screen it is empty, and
// ShowHelp then opens nothing.
std::string CScreenPropsStyle::GetHelpTopic() const {
    if (m_bThemeMode)
        return "THEME_PROPERTIES";
    return m_pScreen ? GetStyleHelpTopic(m_pScreen->GetType()) : std::string();
}

void CScreenPropsStyle::ShowHelp() {
    const std::string topic = GetHelpTopic();
    CDesignDoc* document = CDesignDoc::GetCurrent();
    if (!topic.empty() && document)
        document->m_HelpTopics.ShowTopic(topic);
}

