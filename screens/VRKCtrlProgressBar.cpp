/*
 * Keeps a progress bar's settings in one field table that serves both the archive and XML, and
 * previews the bar on a screen. Creating the preview resolves the style into m_look, then gives a
 * hidden progress window the text, font, look and range. Paint uses the same m_look and font to
 * draw on the canvas, and does nothing until a window has been created. Since m_look is made only
 * at creation, a later change of style or colours shows after the preview is created again.
 */
#include "screens/VRKCtrlProgressBar.h"

#include "model/base/FieldTable.h"
#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "screens/VRKScreenBase.h"

#include <cstdint>

VRK_IMPLEMENT_SERIAL(CVRKCtrlProgressBar, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

constexpr COLORREF kBlack = VrkRGB(0, 0, 0);

// A one-pixel outline; ROUNDED leaves the corner pixels out and sets one pixel inside each
// corner, as a rounded rectangle with 5 by 5 corners draws at this size.
void DrawOutline(CPainter& painter, const CRect& r, COLORREF color, bool rounded) {
    // With ROUNDED, each edge stops two pixels short of the corner. For a 10 by 10 rectangle at 0,
    // the top line covers x 2 to 7, and the single inner pixels lie at (1,1), (8,1), (1,8) and
    // (8,8).
    const int cut = rounded ? 2 : 0;
    // A rectangle's right and bottom lie one past its last pixel, so the far edges are drawn one
    // less.
    const int right = r.right - 1, bottom = r.bottom - 1;
    painter.DrawLine({r.left + cut, r.top}, {r.right - cut, r.top}, color);
    painter.DrawLine({r.left + cut, bottom}, {r.right - cut, bottom}, color);
    painter.DrawLine({r.left, r.top + cut}, {r.left, r.bottom - cut}, color);
    painter.DrawLine({right, r.top + cut}, {right, r.bottom - cut}, color);
    if (!rounded)
        return;
    painter.DrawLine({r.left + 1, r.top + 1}, {r.left + 2, r.top + 1}, color);
    painter.DrawLine({right - 1, r.top + 1}, {right, r.top + 1}, color);
    painter.DrawLine({r.left + 1, bottom - 1}, {r.left + 2, bottom - 1}, color);
    painter.DrawLine({right - 1, bottom - 1}, {right, bottom - 1}, color);
}

} // namespace

CVRKCtrlProgressBar::CVRKCtrlProgressBar() : CVRKCtrlBase(CTRL_TYPE_PROGRESSBAR) {}

CVRKCtrlProgressBar::~CVRKCtrlProgressBar() { CVRKCtrlProgressBar::DestroyPreviewWindow(); }

const CFieldTable<CVRKCtrlProgressBar>& CVRKCtrlProgressBar::TypeFields() {
    using C = CVRKCtrlProgressBar;
    // Built once, on the first call, and shared by all bars. A field added here reaches Serialize,
    // ReadXML and WriteXML together; m_strText is not in it, so these three do not store the text
    // through the table.
    static const CFieldTable<C> fields = {
        CFieldTable<C>::ArchiveVersion{1},
        {"Style", &C::m_nStyle},
        {"Min", &C::m_nMin},
        {"Max", &C::m_nMax},
        {"XPStyleBars", &C::m_nXPStyleBars},
    };
    return fields;
}

void CVRKCtrlProgressBar::Serialize(CArchive& ar) {
    CVRKCtrlBase::Serialize(ar);
    TypeFields().Serialize(ar, *this);
}

int CVRKCtrlProgressBar::ReadXML(CQNXMLDocument& doc) {
    // When the base part fails, no field of this class is touched. When it succeeds, the document
    // is still inside the control's element, which this method leaves after its own fields.
    if (!CVRKCtrlBase::ReadXML(doc))
        return 0;
    doc.ResetChildPosition();
    TypeFields().ReadXML(doc, *this);
    doc.LeaveElement();
    return 1;
}

int CVRKCtrlProgressBar::WriteXML(CXMLOutput out, int rectFlag) {
    CVRKCtrlBase::WriteXML(out, rectFlag);
    TypeFields().WriteXML(out, *this);
    // The element stays open after the base part so that the fields land inside it; closing it is
    // the last step.
    out.Close();
    return 1;
}

const CFontSpec& CVRKCtrlProgressBar::GetFont(const CVRKScreenBase* screen) {
    // The font is made on the first call and kept, so a different screen passed later has no
    // effect until DestroyPreviewWindow drops it.
    if (!m_font)
        m_font = MakeStyleFont(screen, STYLE_FONT_CONTROL, false);
    return *m_font;
}

void CVRKCtrlProgressBar::MakeLook(const CVRKScreenBase& screen) {
    // Starting from a fresh look matters because the desktop branch sets no border colour; without
    // the reset, the one from an earlier custom style would stay.
    m_look = CProgressLook{};
    const CStyleData& style = screen.GetStyle();
    if (style.m_nCustomColors) {
        m_look.backgroundColor = style.m_colors[STYLE_CLR_CTRL_BG];
        m_look.captionColor = style.m_colors[STYLE_CLR_CTRL_TEXT];
        m_look.barColor = style.m_colors[STYLE_CLR_PROGRESS];
        m_look.borderColor = style.m_colors[STYLE_CLR_3DSHADOW];
    } else {
        // The desktop's progress bar: its colours come from the platform's palette.
        const CSystemMetrics& system = GetSystemMetrics();
        m_look.backgroundColor = system.GetSysColor(SYSCOLOR_WINDOW);
        m_look.barColor = system.GetSysColor(SYSCOLOR_HIGHLIGHT);
        m_look.captionColor = system.GetSysColor(SYSCOLOR_WINDOWTEXT);
    }
    m_look.useTheme = style.m_nCustomColors == 0;
    m_look.smooth = m_nStyle == 1;
    m_look.styled = m_nXPStyleBars != 0;
}

void CVRKCtrlProgressBar::CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin,
                                              CPoint offset) {
    SetScreen(screen);
    SetOrigin(origin);
    if (!screen)
        return;
    // The old window and its cached font go first, so the font below is made for the new screen.
    DestroyPreviewWindow();
    MakeLook(*screen);
    CControlWindowFactory* factory = CControlWindowFactory::Current();
    m_pWindow = factory && host ? factory->CreateProgressBar(*host, GetScreenRect(offset), m_nID, m_nDesignMode != 0)
                                : nullptr;
    if (!m_pWindow) {
        DestroyPreviewWindow();
        return;
    }
    m_pWindow->ShowWindow(false);
    if (m_nRightToLeft)
        m_pWindow->SetRightToLeft(true);
    // Assigns m_strText to itself; the point of the call is to hand the stored text to the new
    // window as its caption.
    SetText(m_strText);
    m_pWindow->SetWindowFont(GetFont(screen));
    m_pWindow->SetLook(m_look);
    // The window's range holds 16-bit ends, as the platform's progress bar does.
    m_pWindow->SetRange(int(uint16_t(m_nMin)), int(uint16_t(m_nMax)));
    if (!m_nEnabled)
        m_pWindow->EnableWindow(false);
}

void CVRKCtrlProgressBar::DestroyPreviewWindow() {
    CPreviewWindow* window = m_pWindow;
    // The member is cleared before the window is destroyed, so a call back into this object
    // meanwhile finds no window. The pointer may be null here, as after a failed creation.
    m_pWindow = nullptr;
    DestroyControlWindow(window);
    m_font.reset();
}

void CVRKCtrlProgressBar::SetText(const std::string& text) {
    m_strText = text;
    if (HasWindow())
        m_pWindow->SetCaption(text);
}

void CVRKCtrlProgressBar::Paint(CScreenCanvas*, CPainter& painter, CPoint offset) {
    if (!m_pScreen || !m_nVisible)
        return;
    if (!m_pWindow)
        return;
    if (m_pWindow->IsWindow())
        m_pWindow->ShowWindow(false);
    const CRect r = GetScreenRect(offset);
    if (m_look.styled) {
        // The inner rectangle moves only its left and top. For a bar 100 wide, both outlines have
        // their right edge at x = 99, so the black one must be drawn last to cover the border
        // colour there.
        CRect inner = r;
        inner.left += 1;
        inner.top += 1;
        painter.FillRect(inner, m_look.backgroundColor);
        DrawOutline(painter, inner, m_look.borderColor, true);
        DrawOutline(painter, r, kBlack, true);
    } else {
        painter.FillRect(r, m_look.backgroundColor);
        DrawOutline(painter, r, kBlack, false);
    }
    if (!m_strText.empty())
        painter.DrawText(m_strText, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, GetFont(m_pScreen),
                         m_look.captionColor);
}
