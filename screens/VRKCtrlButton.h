// A push button on a screen: the navigation buttons of the wizard screens (their rectangle is
// taken as it stands in the window the screen is shown in) and buttons in the control area.
// In a preview it has a button window that reports clicks to the screen.
#pragma once

#include "platform/ControlWindows.h"
#include "screens/VRKCtrlBase.h"

#include <optional>

class CVRKCtrlButton : public CVRKCtrlBase, public CControlWindowOwner {
    VRK_DECLARE_SERIAL(CVRKCtrlButton)
public:
    CVRKCtrlButton();
    ~CVRKCtrlButton() override;
    CVRKCtrlButton(const CVRKCtrlButton&) = delete;
    CVRKCtrlButton& operator=(const CVRKCtrlButton&) = delete;

    void Serialize(CArchive& ar) override;
    int ReadXML(CQNXMLDocument& doc) override;
    int WriteXML(CXMLOutput out, int rectFlag) override;
    void CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) override;
    void DestroyPreviewWindow() override;
    CPreviewWindow* GetPreviewWindow() const override { return m_pWindow; }
    // Clicks the button (queued) when its window is shown and enabled and the character is a
    // mnemonic of the window's caption.
    int HandleMnemonic(char character) override;
    void SetText(const std::string& text) override;

    // The caption font, made on first use.
    const CFontSpec& GetFont(const CVRKScreenBase* screen);
    const std::string& GetText() const { return m_strText; }
    int GetFTButton() const { return m_nFTButton; }
    void SetFTButton(int flag) { m_nFTButton = flag; }
    // Sends message 110 (clicked) to the screen.
    void Click();

    void OnWindowClicked(CPreviewWindow*) override { Click(); }
    void OnWindowTab(CPreviewWindow* window, bool previous) override;

private:
    static const CFieldTable<CVRKCtrlButton>& TypeFields();

    int m_nFTButton = 0;
    std::string m_strText;
    CPushButtonWindow* m_pWindow = nullptr;
    std::optional<CFontSpec> m_font;
};
