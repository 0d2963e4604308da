// A progress bar on a screen, with an optional text. In a preview it keeps a progress window that
// holds its colours, range, text and look, but it paints the frame and the text on the canvas
// itself and keeps that window hidden.
#pragma once

#include "platform/ControlWindows.h"
#include "screens/VRKCtrlBase.h"

#include <optional>
#include <string>

class CVRKCtrlProgressBar : public CVRKCtrlBase {
    VRK_DECLARE_SERIAL(CVRKCtrlProgressBar)
public:
    CVRKCtrlProgressBar();
    ~CVRKCtrlProgressBar() override;
    CVRKCtrlProgressBar(const CVRKCtrlProgressBar&) = delete;
    CVRKCtrlProgressBar& operator=(const CVRKCtrlProgressBar&) = delete;

    void Serialize(CArchive& ar) override;
    int ReadXML(CQNXMLDocument& doc) override;
    int WriteXML(CXMLOutput out, int rectFlag) override;
    void CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) override;
    void DestroyPreviewWindow() override;
    CPreviewWindow* GetPreviewWindow() const override { return HasWindow() ? m_pWindow : nullptr; }
    // Hides the window and draws the frame and the text; the filled part is not drawn.
    void Paint(CScreenCanvas* context, CPainter& painter, CPoint offset) override;
    // Keeps the text and hands it to a live window.
    void SetText(const std::string& text) override;

    const CFontSpec& GetFont(const CVRKScreenBase* screen);
    const std::string& GetText() const { return m_strText; }
    int GetStyle() const { return m_nStyle; }
    void SetStyle(int style) { m_nStyle = style; }
    int GetMin() const { return m_nMin; }
    int GetMax() const { return m_nMax; }
    void SetRange(int min, int max) {
        m_nMin = min;
        m_nMax = max;
    }
    int GetXPStyleBars() const { return m_nXPStyleBars; }
    void SetXPStyleBars(int styled) { m_nXPStyleBars = styled; }
    // The look the window was given: colours from the style's own colours or the desktop's.
    const CProgressLook& GetLook() const { return m_look; }

private:
    static const CFieldTable<CVRKCtrlProgressBar>& TypeFields();
    bool HasWindow() const { return m_pWindow && m_pWindow->IsWindow(); }
    void MakeLook(const CVRKScreenBase& screen);

    int m_nStyle = 0;
    int m_nMin = 0;
    int m_nMax = 100;
    // New bars get the rounded frame that current desktops give their progress bars.
    int m_nXPStyleBars = 1;
    std::string m_strText;
    CProgressLook m_look;
    CProgressWindow* m_pWindow = nullptr;
    std::optional<CFontSpec> m_font;
};
