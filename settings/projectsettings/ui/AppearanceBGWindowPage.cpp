/*
 * Builds a property page for a background window and keeps its controls in step with a copy of the
 * settings. Fill takes the settings into members, DoDataExchange moves values between members and
 * controls in either direction, and Store writes the members out again. UpdateControls first reads
 * the controls, then enables each one according to the show box, the chosen fill, the shadow boxes
 * and the uninstall gate. Store sees only the members, so the controls must have been read with
 * UpdateData(true) before it runs.
 */
#include "settings/projectsettings/ui/AppearanceBGWindowPage.h"

#include "common/ui/ImagePreviewFileDlg.h"
#include "common/ui/QNColorPicker.h"
#include "common/ui/QNFontDialog.h"
#include "common/ui/VRKEdit.h"
#include "shell/VRKHelpTopicDisplayer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Red sits in the lowest byte, as COLORREF wants it: Rgb(0, 128, 128) gives 0x808000.
constexpr COLORREF Rgb(unsigned r, unsigned g, unsigned b) { return COLORREF(r | (g << 8) | (b << 16)); }

// Pairs of a description and its patterns, separated by bars and closed by a double bar, as in MFC
// file dialogs.
constexpr const char* kImageFilter =
    "All Graphic Files|*.bmp; *.gif; *.jpg; *.pcx; *.png; *.tga; *.tif|Microsoft Bitmap (*.bmp)|*.bmp|"
    "Graphics Interchange Format (*.gif)|*.gif|JPG Images (*.jpg;*.jpeg)|*.jpg; *.jpeg|"
    "ZSoft Paintbrush (*.pcx)|*.pcx|Portable Network Graphics (*.png)|*.png|Truevision (*.tga)|*.tga|"
    "Aldus Corporation format TIFF (*.tif)|*.tif|All Files (*.*)|*.*||";
// Hide read-only, the file must exist, resizable.
constexpr unsigned kImageDialogFlags = 0x801004;

// The parent widget owns the picker, so nothing here deletes it.
CQNColorPicker* MakePicker(QWidget* parent, COLORREF defaultColor, const char* tip) {
    auto* picker = new CQNColorPicker(parent);
    picker->SetDefaultColor(defaultColor);
    picker->setToolTip(QString::fromLatin1(tip));
    return picker;
}

// Fills the caller's array in the order of the texts; DoDataExchange later lists the buttons in
// that same order. The separate button group is needed because the three alignment rows share one
// parent: Qt would otherwise treat all nine buttons as one exclusive set, and choosing an
// alignment for the footer would clear that of the heading.
void Radios(QWidget* parent, QRadioButton* (&buttons)[3], const char* const texts[3], QBoxLayout* layout) {
    auto* group = new QButtonGroup(parent);
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new QRadioButton(QString::fromLatin1(texts[i]), parent);
        group->addButton(buttons[i]);
        layout->addWidget(buttons[i]);
    }
}

} // namespace

// An empty result means that the dialog was cancelled; OnBrowseImage then changes nothing.
std::string ChooseBackgroundImageFile(QWidget* parent) {
    CImagePreviewFileDlg dialog(true, "", "*.bmp; *.gif; *.jpg; *.pcx; *.png; *.tga; *.tif", kImageDialogFlags,
                                kImageFilter, parent);
    dialog.setWindowTitle(QObject::tr("Select Image File"));
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : std::string();
}

CAppearanceBGWindowPage::CAppearanceBGWindowPage(CVRKHelpTopicDisplayer* help)
    : CPropertyPage("Background"), m_help(help), m_show(new QCheckBox(tr("&Show a background window"), this)),
      m_solid(MakePicker(this, Rgb(0, 128, 128), "Select solid color")),
      m_gradientTop(MakePicker(this, Rgb(89, 113, 182), "Select top gradient color")),
      m_gradientBottom(MakePicker(this, Rgb(180, 194, 227), "Select bottom gradient color")),
      m_image(new CVRKEdit(this)), m_browse(new QPushButton(QStringLiteral("..."), this)) {
    // Until the sheet fills the page no radio button is chosen.
    m_values.WindowStyle = m_values.WindowAppearance = -1;
    m_values.HeadlineAlign = m_values.SubHeadingAlign = m_values.FooterAlign = -1;
    // Both dialogs are reached through stored functions, so the handlers test these for being
    // empty before they call them.
    m_chooseImage = [this] { return ChooseBackgroundImageFile(this); };
    m_editFont = [this](CQNFont& font) { return EditFontDescription(font, this); };

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_show);

    auto* top = new QHBoxLayout;
    auto* style = new QGroupBox(tr("Window style"), this);
    auto* styleLayout = new QVBoxLayout(style);
    static const char* const kStyles[3] = {"S&tandard", "&Bordered", "&Kiosk"};
    Radios(style, m_style, kStyles, styleLayout);
    top->addWidget(style);

    auto* fill = new QGroupBox(tr("Fill"), this);
    auto* fillGrid = new QGridLayout(fill);
    static const char* const kFills[3] = {"S&olid color", "&Gradient", "&Image"};
    // Not built with Radios, because each button needs its own grid row, with the controls that
    // belong to it in column 1 of the same row.
    for (int i = 0; i < 3; ++i) {
        m_fill[i] = new QRadioButton(QString::fromLatin1(kFills[i]), fill);
        fillGrid->addWidget(m_fill[i], i, 0);
    }
    auto* fillGroup = new QButtonGroup(fill);
    for (QRadioButton* radio : m_fill)
        fillGroup->addButton(radio);
    fillGrid->addWidget(m_solid, 0, 1);
    auto* gradient = new QHBoxLayout;
    gradient->addWidget(m_gradientTop);
    gradient->addWidget(m_gradientBottom);
    gradient->addStretch(1);
    fillGrid->addLayout(gradient, 1, 1);
    auto* image = new QHBoxLayout;
    image->addWidget(m_image, 1);
    m_browse->setToolTip(tr("Browse for image file"));
    image->addWidget(m_browse);
    fillGrid->addLayout(image, 2, 1);
    top->addWidget(fill, 1);
    layout->addLayout(top);

    auto* text = new QGroupBox(tr("Text"), this);
    auto* textGrid = new QGridLayout(text);
    static const char* const kLabels[lineCount] = {"&Heading:", "S&ubheading:", "&Footer:"};
    static const char* const kFontTips[lineCount] = {"Choose headline font", "Choose subheading font",
                                                      "Choose footer font"};
    static const char* const kAligns[3] = {"Left", "Center", "Right"};
    // The group boxes themselves stay enabled: a disabled box would disable the shadow pickers
    // inside it, which follow their own boxes alone.
    m_shown = {m_style[0], m_style[1], m_style[2], m_fill[0], m_fill[1], m_fill[2]};
    // The index is also the one used for m_b3d, FontOf and the field table in DoDataExchange:
    // heading, subheading, footer.
    for (int line = 0; line < lineCount; ++line) {
        TextRow& row = m_lines[line];
        auto* label = new QLabel(tr(kLabels[line]), text);
        row.text = new CVRKEdit(text);
        label->setBuddy(row.text);
        row.font = new QPushButton(tr("Font..."), text);
        row.font->setToolTip(QString::fromLatin1(kFontTips[line]));
        row.color = MakePicker(text, Rgb(255, 255, 255), "Select font color");
        auto* aligns = new QHBoxLayout;
        Radios(text, row.align, kAligns, aligns);
        row.shadow = new QCheckBox(tr("3D shadow"), text);
        row.shadowColor = MakePicker(text, Rgb(0, 0, 0), "Select shadow color");
        aligns->addWidget(row.shadow);
        aligns->addWidget(row.shadowColor);
        aligns->addStretch(1);
        const int r = line * 2;
        textGrid->addWidget(label, r, 0);
        textGrid->addWidget(row.text, r, 1);
        textGrid->addWidget(row.font, r, 2);
        textGrid->addWidget(row.color, r, 3);
        // One row high and three columns wide, so it runs below the edit field, the font button
        // and the colour picker.
        textGrid->addLayout(aligns, r + 1, 1, 1, 3);
        // The shadow picker is left out on purpose, since UpdateControls enables it by a rule of
        // its own.
        m_shown.insert(m_shown.end(),
                       {label, row.text, row.font, row.color, row.align[0], row.align[1], row.align[2], row.shadow});
        // The line is captured by value, so each button keeps its own number after the loop has
        // moved on.
        connect(row.font, &QPushButton::clicked, this, [this, line] { OnChooseFont(line); });
        connect(row.shadow, &QCheckBox::clicked, this, &CAppearanceBGWindowPage::UpdateControls);
    }
    textGrid->setColumnStretch(1, 1);
    layout->addWidget(text, 1);

    // Qt sends clicked for the user's clicks but not for setChecked, so checking a box from code
    // does not run UpdateControls through these connections.
    connect(m_show, &QCheckBox::clicked, this, &CAppearanceBGWindowPage::UpdateControls);
    for (QRadioButton* radio : m_fill)
        connect(radio, &QRadioButton::clicked, this, &CAppearanceBGWindowPage::UpdateControls);
    connect(m_browse, &QPushButton::clicked, this, &CAppearanceBGWindowPage::OnBrowseImage);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 works while the focus is on the page or on any control inside it.
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f1, &QShortcut::activated, this, &CAppearanceBGWindowPage::ShowHelp);
}

QLineEdit* CAppearanceBGWindowPage::ImageEdit() const { return m_image; }
// The line is not checked; it must be from 0 to lineCount - 1.
QLineEdit* CAppearanceBGWindowPage::TextEdit(int line) const { return m_lines[line].text; }

void CAppearanceBGWindowPage::ShowHelp() {
    if (m_help)
        m_help->ShowTopic("BACKGROUND_WINDOW");
}

// Sets members only and leaves the controls as they are. The check-box values get integers of
// their own, normalised to 0 or 1, and from here on these count instead of the flags inside
// m_values.
void CAppearanceBGWindowPage::Fill(const CMainWindowSettings& settings) {
    m_values = settings;
    m_bShow = settings.ShowBackGroundWindow ? 1 : 0;
    m_b3d[heading] = settings.Headline3d ? 1 : 0;
    m_b3d[subheading] = settings.SubHeading3d ? 1 : 0;
    m_b3d[footer] = settings.Footer3d ? 1 : 0;
}

// Copies field by field, because m_values is a full copy taken at Fill: assigning it whole would
// also write back any field this page does not edit, as it was then. The show and shadow flags
// come from their separate integers.
void CAppearanceBGWindowPage::Store(CMainWindowSettings& settings) const {
    settings.ShowBackGroundWindow = uint8_t(m_bShow ? 1 : 0);
    settings.WindowStyle = m_values.WindowStyle;
    settings.WindowAppearance = m_values.WindowAppearance;
    settings.SolidBackColor = m_values.SolidBackColor;
    settings.GradientForeColor = m_values.GradientForeColor;
    settings.GradientBackColor = m_values.GradientBackColor;
    settings.ImageFile = m_values.ImageFile;
    settings.Headline = m_values.Headline;
    settings.HeadlineFont = m_values.HeadlineFont;
    settings.HeadlineTextColor = m_values.HeadlineTextColor;
    settings.HeadlineAlign = m_values.HeadlineAlign;
    settings.Headline3d = uint8_t(m_b3d[heading] ? 1 : 0);
    settings.Headline3DColor = m_values.Headline3DColor;
    settings.SubHeading = m_values.SubHeading;
    settings.SubHeadingFont = m_values.SubHeadingFont;
    settings.SubHeadingTextColor = m_values.SubHeadingTextColor;
    settings.SubHeadingAlign = m_values.SubHeadingAlign;
    settings.SubHeading3d = uint8_t(m_b3d[subheading] ? 1 : 0);
    settings.SubHeading3DColor = m_values.SubHeading3DColor;
    settings.Footer = m_values.Footer;
    settings.FooterFont = m_values.FooterFont;
    settings.FooterTextColor = m_values.FooterTextColor;
    settings.FooterAlign = m_values.FooterAlign;
    settings.Footer3d = uint8_t(m_b3d[footer] ? 1 : 0);
    settings.Footer3DColor = m_values.Footer3DColor;
}

// The argument decides the direction. Fonts are missing here because no control holds them;
// OnChooseFont puts them straight into m_values.
void CAppearanceBGWindowPage::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_show, m_bShow);
    DDX_Radio(dx, {m_style[0], m_style[1], m_style[2]}, m_values.WindowStyle);
    // The order of the buttons must match the fill constants, since UpdateControls compares the
    // resulting number with them.
    DDX_Radio(dx, {m_fill[0], m_fill[1], m_fill[2]}, m_values.WindowAppearance);
    DDX_ColorPicker(dx, m_solid, m_values.SolidBackColor);
    DDX_ColorPicker(dx, m_gradientTop, m_values.GradientForeColor);
    DDX_ColorPicker(dx, m_gradientBottom, m_values.GradientBackColor);
    DDX_Text(dx, m_image, m_values.ImageFile);
    // The members are references into m_values, so reading the controls writes straight into the
    // settings copy. The rows must stay in the order of the line indexes.
    struct Fields {
        std::string& text;
        COLORREF& color;
        int32_t& align;
        COLORREF& shadowColor;
    } fields[lineCount] = {
        {m_values.Headline, m_values.HeadlineTextColor, m_values.HeadlineAlign, m_values.Headline3DColor},
        {m_values.SubHeading, m_values.SubHeadingTextColor, m_values.SubHeadingAlign, m_values.SubHeading3DColor},
        {m_values.Footer, m_values.FooterTextColor, m_values.FooterAlign, m_values.Footer3DColor},
    };
    for (int line = 0; line < lineCount; ++line) {
        TextRow& row = m_lines[line];
        DDX_Text(dx, row.text, fields[line].text);
        DDX_ColorPicker(dx, row.color, fields[line].color);
        DDX_Radio(dx, {row.align[0], row.align[1], row.align[2]}, fields[line].align);
        DDX_Check(dx, row.shadow, m_b3d[line]);
        DDX_ColorPicker(dx, row.shadowColor, fields[line].shadowColor);
    }
}

// The base class goes first because UpdateControls begins by reading the controls; if they did not
// show the filled values yet, that read would overwrite the members.
bool CAppearanceBGWindowPage::OnInitDialog() {
    const bool filled = CPropertyPage::OnInitDialog();
    UpdateControls();
    return filled;
}

// Runs the gate again on each activation, as the value behind m_pCreateUninstall may have changed
// while another page was in front.
bool CAppearanceBGWindowPage::OnSetActive() {
    UpdateControls();
    return CPropertyPage::OnSetActive();
}

// Outside uninstall mode the gate is open. In uninstall mode it opens only when m_pCreateUninstall
// is set and points to a value other than 0; a null pointer keeps it closed.
bool CAppearanceBGWindowPage::Gate() const {
    return !m_bUninstallMode || (m_pCreateUninstall && *m_pCreateUninstall != 0);
}

void CAppearanceBGWindowPage::UpdateControls() {
    // Reads the controls first, so the decisions below use the click that has just happened.
    UpdateData(true);
    const bool gate = Gate();
    // Outside uninstall mode the show box is left alone. It is never disabled merely for being
    // unticked, or the user could not tick it again.
    if (m_bUninstallMode)
        m_show->setEnabled(gate);
    const bool shown = m_bShow != 0;
    for (QWidget* w : m_shown)
        w->setEnabled(shown && gate);
    // With the window shown but no fill chosen, value -1, neither branch below runs and the five
    // fill controls keep their state.
    const int fill = m_values.WindowAppearance;
    if (!shown) {
        for (QWidget* w : std::initializer_list<QWidget*>{m_solid, m_gradientTop, m_gradientBottom, m_image, m_browse})
            w->setEnabled(false);
    } else if (fill >= fillSolid && fill <= fillImage) {
        // At most one fill has live controls: with the gradient chosen and the gate open, both
        // gradient pickers are enabled and the solid picker, image field and browse button are
        // not.
        m_solid->setEnabled(gate && fill == fillSolid);
        m_gradientTop->setEnabled(gate && fill == fillGradient);
        m_gradientBottom->setEnabled(gate && fill == fillGradient);
        m_image->setEnabled(gate && fill == fillImage);
        m_browse->setEnabled(gate && fill == fillImage);
    }
    // A shadow picker follows its own box alone while the page shows the window.
    for (int line = 0; line < lineCount; ++line)
        m_lines[line].shadowColor->setEnabled(shown && m_b3d[line] != 0);
}

// Returns a reference into m_values, so OnChooseFont can assign through it. Every number other
// than heading and subheading gives the footer's font, which is why the caller checks the range.
CQNFont& CAppearanceBGWindowPage::FontOf(int line) {
    switch (line) {
    case heading:
        return m_values.HeadlineFont;
    case subheading:
        return m_values.SubHeadingFont;
    default:
        return m_values.FooterFont;
    }
}

void CAppearanceBGWindowPage::OnBrowseImage() {
    const std::string chosen = m_chooseImage ? m_chooseImage() : std::string();
    if (chosen.empty())
        return;
    // The controls are read before the new path is set, because UpdateData(false) writes all
    // members back and would otherwise undo text typed since the last read. Reading after setting
    // the path would replace it with the old one.
    UpdateData(true);
    m_values.ImageFile = chosen;
    UpdateData(false);
}

void CAppearanceBGWindowPage::OnChooseFont(int line) {
    if (line < 0 || line >= lineCount || !m_editFont)
        return;
    // The dialog works on a copy, so a cancelled edit leaves the stored font as it was.
    CQNFont font = FontOf(line);
    if (m_editFont(font))
        FontOf(line) = font;
}
