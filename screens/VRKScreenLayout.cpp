// Layout, background painting, style images, tab order and control messages of a screen.
#include "common/DirectoryManager.h"
#include "common/ImageFileType.h"
#include "common/QNDeleteFiles.h"
#include "platform/ShellFolders.h"
#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "screens/PreviewImageConverter.h"
#include "screens/ScreenCtrlMsg.h"
#include "screens/ScreenProject.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlRadioButton.h"
#include "screens/VRKScreenBase.h"

namespace {

// Pixel sizes that Layout cuts the screen with. On a 500 x 400 screen with a top banner, the
// banner covers y 0 to 63, the body 64 to 349 and the footer 350 to 400; the one-pixel gaps come
// from the +1 and -1 in Layout.
constexpr int kFooterHeight = 50;
constexpr int kTopBannerHeight = 63;
constexpr int kSideBannerWidth = 167;
// The subheader stands this far right of (or, right to left, before) and below the header.
constexpr int kSubheaderIndent = 5;

// Draws unscaled, with the image's top left corner at the given point. DrawImage gets only a
// width, a height and the pixels, so any depth other than 32 bits is skipped here; callers may
// pass an image that never loaded.
void DrawStyleImage(CPainter& painter, CPoint topLeft, const CISImageEx& image) {
    if (!image.IsLoaded() || image.GetBitsPerPixel() != 32)
        return;
    painter.DrawImage(topLeft, {int(image.GetWidth()), int(image.GetHeight()), image.GetPixels()});
}

// Converts and loads one style image; the image stays empty when any step fails.
void LoadStyleImage(CISImageEx& image, CPreviewImageConverter& converter, const std::string& name, bool overrides,
                    int kind, int width, int height) {
    // Without a current project there is no theme to search, so the name is used as the path
    // itself.
    CScreenProject* project = CScreenProject::Current();
    const std::string source = project ? project->ResolveThemeFile(name, overrides) : name;
    std::string converted;
    if (!converter.Convert(source, converted, kind, width, height))
        return;
    // Both calls return 0 on success. Freeing the pixels after a failure keeps a picture that
    // loaded but could not be converted from counting as loaded.
    if (image.LoadFile(converted, false, GetImageTypeFromExtension(converted), 0) != 0 || image.ConvertTo32Bit() != 0)
        image.FreePixels();
}

} // namespace

// Serves text and line colours as well as backgrounds. With custom colours on, the argument
// indexes m_colors directly, so it must be one of the STYLE_CLR values; otherwise the banner is
// black on white and everything without a case of its own, body and footer included, takes the
// button face colour.
COLORREF CVRKScreenBase::GetBackgroundColor(int styleColor) const {
    if (m_style.m_nCustomColors)
        return m_style.m_colors[styleColor];
    const CSystemMetrics& metrics = GetSystemMetrics();
    switch (styleColor) {
    case STYLE_CLR_TOPBANNER_BG: return VrkRGB(255, 255, 255);
    case STYLE_CLR_TOPBANNER_TEXT: return VrkRGB(0, 0, 0);
    case STYLE_CLR_3DSHADOW: return metrics.GetSysColor(SYSCOLOR_BTNSHADOW);
    case STYLE_CLR_3DHIGHLIGHT: return metrics.GetSysColor(SYSCOLOR_BTNHIGHLIGHT);
    default: return metrics.GetSysColor(SYSCOLOR_BTNFACE);
    }
}

// The origin is for the types that place windows; the rectangles stay in screen coordinates.
void CVRKScreenBase::Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint) {
    // Returning here leaves the rectangles and fonts of the previous layout in place, so overrides
    // that call this method test the canvas again before they use m_controlAreaRect.
    if (!canvas || !canvas->IsWindow())
        return;
    // Kept for the keyboard methods below, which ask the canvas for the next tab item.
    m_pCanvas = canvas;
    m_pFocusedWindow = nullptr;
    m_nRightToLeft = m_languageManager.IsCurrentLanguageRTL();

    // Only design mode uses the caller's rectangle; a running preview measures the canvas instead.
    if (designMode) {
        m_screenRect = rect;
    } else {
        m_screenRect = canvas->GetClientRect();
        GetScreenRect();
    }
    const CRect& s = m_screenRect;
    m_headerFont.reset();
    m_subheaderFont.reset();

    m_footerRect = {s.left, s.bottom - kFooterHeight, s.right, s.bottom};
    const CStyleControlAreaOffsets* offsets = nullptr;
    // Style 2 is a banner across the top, 1 a banner down the left side, 0 no banner. With any
    // other value the banner, body and control area keep their earlier rectangles, although the
    // footer has already moved.
    switch (m_nBannerStyle) {
    case 2:
        m_bannerRect = {s.left, s.top, s.right, s.top + kTopBannerHeight};
        m_bodyRect = {s.left, s.top + kTopBannerHeight + 1, s.right, s.bottom - kFooterHeight - 1};
        offsets = &m_style.m_offsets[BANNER_KIND_TOP];
        break;
    case 1:
        m_bannerRect = {s.left, s.top, s.left + kSideBannerWidth, s.bottom - kFooterHeight};
        m_bodyRect = {s.left + kSideBannerWidth + 1, s.top, s.right, s.bottom - kFooterHeight};
        offsets = &m_style.m_offsets[BANNER_KIND_SIDE];
        break;
    case 0:
        m_bannerRect = s;
        m_bodyRect = {s.left, s.top, s.right, s.bottom - kFooterHeight - 1};
        offsets = &m_style.m_offsets[BANNER_KIND_NONE];
        break;
    default: break;
    }
    // The offsets are insets from the body's edges, kept separately for each banner kind. A body
    // from x 168 to 500 with left and right offsets of 20 gives controls the span 188 to 480.
    if (offsets)
        m_controlAreaRect = {m_bodyRect.left + offsets->m_nLeft, m_bodyRect.top + offsets->m_nTop,
                             m_bodyRect.right - offsets->m_nRight, m_bodyRect.bottom - offsets->m_nBottom};

    const CFontSpec guiFont = GetSystemMetrics().GetDefaultGuiFont();
    CFontSpec made;
    // The header falls back to the GUI font in bold (weight 700) both when custom fonts are off
    // and when the custom font cannot be created.
    if (m_style.m_nCustomFonts && m_style.m_fonts[STYLE_FONT_HEADER].CreateGdiFont(&made)) {
        m_headerFont = made;
    } else {
        m_headerFont = guiFont;
        m_headerFont->weight = 700;
    }
    if (m_style.m_nCustomFonts && m_style.m_fonts[STYLE_FONT_SUBHEADER].CreateGdiFont(&made))
        m_subheaderFont = made;
    else
        m_subheaderFont = guiFont;
    // Set only when still empty, so a default font chosen earlier survives every later layout.
    if (!m_defaultFont)
        m_defaultFont = guiFont;

    for (const auto& control : m_controls)
        control->SetDesignMode(designMode);
}

// Paints from back to front: body colour, background, then the controls. It relies on the
// rectangles Layout computed. A pending sort is done before the loop because the order of
// m_controls is also the paint order, with later controls drawn over earlier ones.
void CVRKScreenBase::Paint(CScreenCanvas* context, CPainter& painter, CPoint origin) {
    painter.FillRect(m_screenRect.Offset(origin), GetBackgroundColor(STYLE_CLR_BODY_BG));
    DrawBackground(context, painter, origin);
    if (m_nSortPending) {
        m_nSortPending = 0;
        SortControlsByTabOrder();
    }
    for (const auto& control : m_controls)
        control->Paint(context, painter, origin);
}

void CVRKScreenBase::DrawBackground(CScreenCanvas*, CPainter& painter, CPoint origin) {
    const CRect screen = m_screenRect.Offset(origin);
    const CRect banner = m_bannerRect.Offset(origin);
    // The body image goes first so that the banner and footer cover it where they overlap.
    DrawStyleImage(painter, {screen.left, screen.top}, m_bodyImage);
    if (m_nBannerStyle == 1)
        DrawStyleImage(painter, {banner.left, banner.top}, m_sideBannerImage);
    if (m_nBannerStyle == 2) {
        painter.FillRect(banner, GetBackgroundColor(STYLE_CLR_TOPBANNER_BG));
        // The image is aligned to the banner's right edge: one 120 wide in a banner ending at x
        // 500 starts at 380, and the fill shows to its left. The texts are drawn after it and so
        // stay readable on top.
        if (m_topBannerImage.IsLoaded())
            DrawStyleImage(painter, {banner.right - int(m_topBannerImage.GetWidth()), banner.top}, m_topBannerImage);
        if (m_style.m_nHeaderSeparator)
            DrawHeaderSeparator(painter, origin);
        DrawHeaderTexts(painter, origin);
    }
    // With a body fill the footer is not painted over, so the body image shows through behind the
    // buttons.
    if (!m_style.m_nBodyFill)
        painter.FillRect(m_footerRect.Offset(origin), GetBackgroundColor(STYLE_CLR_FOOTER_BG));
    if (m_style.m_nFooterSeparator)
        DrawFooterSeparator(painter, origin);
}

// A shadow line above a highlight line gives an etched look. They take the banner's last two rows,
// 61 and 62 of a 63-pixel banner, which is why the header texts end at bottom - 2.
void CVRKScreenBase::DrawHeaderSeparator(CPainter& painter, CPoint origin) {
    const CRect banner = m_bannerRect.Offset(origin);
    painter.DrawLine({banner.left, banner.bottom - 2}, {banner.right, banner.bottom - 2},
                     GetBackgroundColor(STYLE_CLR_3DSHADOW));
    painter.DrawLine({banner.left, banner.bottom - 1}, {banner.right, banner.bottom - 1},
                     GetBackgroundColor(STYLE_CLR_3DHIGHLIGHT));
}

// The lines lie inside the footer, one and two pixels below its top, so they must be drawn after
// the footer is filled.
void CVRKScreenBase::DrawFooterSeparator(CPainter& painter, CPoint origin) {
    const CRect footer = m_footerRect.Offset(origin);
    painter.DrawLine({footer.left, footer.top + 1}, {footer.right, footer.top + 1},
                     GetBackgroundColor(STYLE_CLR_3DSHADOW));
    painter.DrawLine({footer.left, footer.top + 2}, {footer.right, footer.top + 2},
                     GetBackgroundColor(STYLE_CLR_3DHIGHLIGHT));
}

// Places the subheader under the header as actually wrapped, so the header is measured first. With
// the banner at y 0, a text offset of 10 and a header 16 high, the header ends at 26 and the
// subheader runs from 31 to 61.
void CVRKScreenBase::DrawHeaderTexts(CPainter& painter, CPoint origin) {
    const CRect banner = m_bannerRect.Offset(origin);
    const int offsetX = m_style.m_nBannerTextX;
    const int x0 = banner.left + offsetX, y0 = banner.top + m_style.m_nBannerTextY;
    const COLORREF color = GetBackgroundColor(STYLE_CLR_TOPBANNER_TEXT);
    const CFontSpec guiFont = GetSystemMetrics().GetDefaultGuiFont();
    // The GUI font stands in when no layout has set the fonts yet.
    const CFontSpec headerFont = m_headerFont.value_or(guiFont);
    const CFontSpec subheaderFont = m_subheaderFont.value_or(guiFont);
    const CTextMetrics& metrics = GetTextMetrics();

    unsigned flags = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
    if (m_nRightToLeft)
        flags |= DT_RIGHT | DT_RTLREADING;
    const std::string header = GetExpandedMessage("IDS_HEADER_TEXT");
    CRect r{x0, y0, banner.right, y0 + metrics.GetTextExtent(headerFont, header).cy};
    // DT_CALCRECT only measures: it moves the rectangle's edges to fit the wrapped text and draws
    // nothing.
    metrics.CalcTextRect(headerFont, r, header, flags | DT_CALCRECT);
    // Only the measured bottom is kept, clipped above the separator. The sides are set again
    // because measuring may have narrowed them, and right-aligned text needs the real right edge,
    // which mirrors the left offset when reading right to left.
    r.bottom = std::min(r.bottom, banner.bottom - 2);
    r.right = m_nRightToLeft ? banner.right - offsetX : banner.right;
    r.left = x0;
    painter.DrawText(header, r, flags, headerFont, color);

    CRect sub = m_nRightToLeft
                    ? CRect{banner.left, r.bottom + kSubheaderIndent, banner.right - offsetX - kSubheaderIndent, banner.bottom - 2}
                    : CRect{x0 + kSubheaderIndent, r.bottom + kSubheaderIndent, banner.right, banner.bottom - 2};
    painter.DrawText(GetExpandedMessage("IDS_SUBHEADER_TEXT"), sub, flags, subheaderFont, color);
}

void CVRKScreenBase::ClearImages() {
    m_topBannerImage.FreePixels();
    m_sideBannerImage.FreePixels();
    m_bodyImage.FreePixels();
}

// Empties the old images first, so each early return or failed conversion leaves no stale picture.
// It must run again after a change of banner style, since only the image of the current style is
// loaded.
void CVRKScreenBase::LoadStyleImages() {
    ClearImages();
    // Without a project (or a temporary folder set) the system's temporary folder serves.
    CScreenProject* project = CScreenProject::Current();
    std::string temp = project ? project->GetTempFilesFolder() : std::string();
    if (temp.empty())
        temp = GetTempPath();
    CreateFolderPath(temp);
    // A folder no one can see into: the pictures may be copies of ones their owner keeps private.
    const std::string folder = GetPreviewImageFolder(temp);
    if (folder.empty())
        return;
    // Clears the pictures of earlier runs. This has to come before the converter starts, or it
    // would delete the new ones. A file that cannot be deleted does not stop the rest, and the
    // folder itself stays because the converter is given it next.
    for (const char* pattern : {"/*.jpg", "/*.bmp"}) {
        CQNDeleteFiles deleter;
        deleter.m_strSource = folder + pattern;
        deleter.m_bContinueAfterFailure = true;
        deleter.m_bRemoveEmptiedFolder = false;
        deleter.DeleteFiles(false);
    }

    CPreviewImageConverter converter(folder);
    const bool overrides = m_nOverrideProjTheme != 0;
    const int width = m_style.m_nScreenWidth, height = m_style.m_nScreenHeight;
    if (!m_style.m_strTopBannerImage.empty() && m_nBannerStyle == 2)
        LoadStyleImage(m_topBannerImage, converter, m_style.m_strTopBannerImage, overrides, STYLE_IMAGE_TOP_BANNER,
                       width, height);
    if (!m_style.m_strSideBannerImage.empty() && m_nBannerStyle == 1)
        LoadStyleImage(m_sideBannerImage, converter, m_style.m_strSideBannerImage, overrides,
                       STYLE_IMAGE_SIDE_BANNER, width, height);
    // The kind passed on tells the converter whether the body image is to fill the screen,
    // matching the footer test in DrawBackground.
    if (!m_style.m_strBodyImage.empty())
        LoadStyleImage(m_bodyImage, converter, m_style.m_strBodyImage, overrides,
                       m_style.m_nBodyFill ? STYLE_IMAGE_BODY_FILL : STYLE_IMAGE_BODY, width, height);
}

// Sorting first makes the windows come into being in tab order. Each control learns its reading
// direction before its window is created, and the direction is read afresh here rather than taken
// from the last layout.
void CVRKScreenBase::CreateControlWindows(CControlHost* parent, CPoint origin, CPoint second) {
    SortControlsByTabOrder();
    m_nRightToLeft = m_languageManager.IsCurrentLanguageRTL();
    for (const auto& control : m_controls) {
        control->SetRightToLeft(m_nRightToLeft);
        control->CreatePreviewWindow(parent, this, origin, second);
    }
}

// Insertion sort in place. Each control moves to just behind the nearest earlier one with a
// strictly lower order, or to the front if there is none: 3, 1, 2 becomes 1, 3, 2 and then 1, 2,
// 3. Because the comparison is strict, a control moves ahead of earlier ones with an equal order.
void CVRKScreenBase::SortControlsByTabOrder() {
    const size_t count = m_controls.GetCount();
    if (count < 2)
        return;
    for (size_t i = 0; i < count; ++i) {
        const int order = m_controls[i]->GetTabOrder();
        size_t target = 0; // the position C moves to
        for (size_t j = i; j-- > 0;) {
            if (m_controls[j]->GetTabOrder() < order) {
                target = j + 1;
                break;
            }
        }
        if (target == i)
            continue;
        // The target is below i here, so taking the control out does not shift the position it
        // goes back to.
        m_controls.InsertAt(target, m_controls.Detach(i));
    }
}

// Messages already handled are dropped, and the script prefix is built only when the screen has
// such an event.
void CVRKScreenBase::OnCtrlMessage(CScreenCtrlMsg* message) {
    if (!message || message->m_nHandled || !FindEvent("On Ctrl Message"))
        return;
    RunPreviewEvent("On Ctrl Message", message->BuildScriptPrefix());
}

void CVRKScreenBase::RunPreviewEvent(const std::string& eventName, const std::string& prefix) {
    if (const CQNEvent* event = FindEvent(eventName))
        RunPreviewScript(m_strName + " > " + eventName, prefix, event->m_strScript);
}

void CVRKScreenBase::RunPreviewScript(const std::string&, const std::string&, const std::string&) {}

namespace {

// SetDefaultButton tests these four as one range, from kNextButton to kHelpButton, so they must
// stay consecutive.
constexpr int kNextButton = 100, kBackButton = 101, kCancelButton = 102, kHelpButton = 103;
constexpr int kFirstRadioButton = 600, kLastRadioButton = 635;
// How far a Tab out of a radio group looks for the first window after the group.
constexpr int kRadioGroupSteps = 33;
constexpr unsigned kKeyLeft = 0x25, kKeyUp = 0x26;

bool IsRadioWindow(CPreviewWindow* window) { return dynamic_cast<CRadioButtonWindow*>(window) != nullptr; }

} // namespace

// Moves the default style to a single button. A focused navigation button wins; otherwise the
// first of Next, Cancel, Back and Help that is visible and enabled gets it. The first loop also
// takes the style away from all other buttons, so it must run to the end even after a choice.
void CVRKScreenBase::SetDefaultButton() {
    bool chosen = false;
    for (const auto& control : m_controls) {
        auto* button = dynamic_cast<CPushButtonWindow*>(control->GetPreviewWindow());
        if (control->GetType() != CTRL_TYPE_BUTTON || !button || !button->IsWindow())
            continue;
        const int id = control->GetID();
        const bool isDefault = !chosen && button->HasFocus() && id >= kNextButton && id <= kHelpButton;
        button->SetDefaultStyle(isDefault);
        chosen = chosen || isDefault;
    }
    if (chosen)
        return;
    for (int id : {kNextButton, kCancelButton, kBackButton, kHelpButton}) {
        const CVRKCtrlBase* control = FindControl(id);
        auto* button = control && control->GetType() == CTRL_TYPE_BUTTON
                           ? dynamic_cast<CPushButtonWindow*>(control->GetPreviewWindow())
                           : nullptr;
        if (button && button->IsWindow() && button->IsWindowVisible() && button->IsWindowEnabled()) {
            button->SetDefaultStyle(true);
            return;
        }
    }
}

// Treats a radio group as one tab stop: Tab leaves the group as a whole and enters it at the
// checked option. A nonzero PREVIOUS walks backwards.
void CVRKScreenBase::FocusNextTabItem(int previous, CPreviewWindow* current) {
    if (!m_pCanvas || !m_pCanvas->IsWindow())
        return;
    CPreviewWindow* next = m_pCanvas->GetNextTabItem(current, previous != 0);
    if (!next) {
        SetDefaultButton();
        return;
    }
    if (IsRadioWindow(next)) {
        if (IsRadioWindow(current)) {
            // Walks on until a window that is no radio button turns up. If the steps run out or
            // nothing follows, the focus goes to the neighbouring radio button after all.
            CPreviewWindow* beyond = next;
            for (int step = 0; beyond && IsRadioWindow(beyond) && step < kRadioGroupSteps; ++step)
                beyond = m_pCanvas->GetNextTabItem(beyond, previous != 0);
            if (beyond && !IsRadioWindow(beyond))
                next = beyond;
        } else {
            // Coming from outside, the checked option takes the focus rather than the first one
            // met: with 603 checked, a Tab that arrives at 602 lands on 603. If none is checked,
            // the window found stays the target.
            for (int id = kFirstRadioButton; id <= kLastRadioButton; ++id) {
                const CVRKCtrlBase* control = FindControl(id);
                auto* radio = control ? dynamic_cast<CRadioButtonWindow*>(control->GetPreviewWindow()) : nullptr;
                if (radio && radio->IsWindow() && radio->GetCheck()) {
                    next = radio;
                    break;
                }
            }
        }
    }
    m_pFocusedWindow = next;
    next->SetFocus();
    // Must follow SetFocus, since the default button depends on which button has the focus.
    SetDefaultButton();
}

// Left and up go back, any other key goes forward. When the neighbour is not a radio button
// nothing changes, so the arrows do not leave the group.
void CVRKScreenBase::SelectNextRadioButton(unsigned key, CPreviewWindow* current) {
    if (!m_pCanvas || !m_pCanvas->IsWindow())
        return;
    CPreviewWindow* next = m_pCanvas->GetNextTabItem(current, key == kKeyLeft || key == kKeyUp);
    auto* radio = dynamic_cast<CRadioButtonWindow*>(next);
    if (!radio)
        return;
    // The window does not tell which control it belongs to, so the controls are searched for it;
    // without an owner there is no ID to report and nothing is changed.
    const CVRKCtrlBase* owner = nullptr;
    for (const auto& control : m_controls)
        if (control->GetPreviewWindow() == next)
            owner = &*control;
    if (!owner)
        return;
    m_pFocusedWindow = next;
    // A radio control checks its option within its group; other owners check the window.
    if (auto* control = dynamic_cast<CVRKCtrlRadioButton*>(const_cast<CVRKCtrlBase*>(owner)))
        control->SetChecked(true);
    else
        radio->SetCheck(true);
    radio->SetFocus();
    // Sent after the check has moved, so that "Checked" carries the new state to the event.
    CScreenCtrlMsg message(owner->GetID(), CTRLMSG_CLICKED);
    message.AddBool("Checked", radio->GetCheck());
    OnCtrlMessage(&message);
    SetDefaultButton();
}
