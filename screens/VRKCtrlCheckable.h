// What a check box and a radio button on a screen share: a caption and, in a preview,
// a checkable window in the screen's colours, kept within a width that the screen's layout
// may limit to its column.
#pragma once

#include "platform/ControlWindows.h"
#include "screens/VRKCtrlBase.h"

#include <optional>

class CVRKCtrlCheckable : public CVRKCtrlBase, public CControlWindowOwner {
public:
    ~CVRKCtrlCheckable() override;
    CVRKCtrlCheckable(const CVRKCtrlCheckable&) = delete;
    CVRKCtrlCheckable& operator=(const CVRKCtrlCheckable&) = delete;

    void DestroyPreviewWindow() override;
    CPreviewWindow* GetPreviewWindow() const override { return m_pWindow; }
    int HandleMnemonic(char character) override;
    void SetText(const std::string& text) override;

    const CFontSpec& GetFont(const CVRKScreenBase* screen);
    const std::string& GetText() const { return m_strText; }
    // A column's width that the window never grows beyond (0: none), set by the screen layout.
    void SetColumnWidthLimit(int limit) { m_nColumnWidthLimit = limit; }

    void OnWindowTab(CPreviewWindow* window, bool previous) override;

protected:
    explicit CVRKCtrlCheckable(int type) : CVRKCtrlBase(type) {}

    // The type's window from the factory.
    virtual CCheckableWindow* MakeWindow(CControlWindowFactory& factory, CControlHost& host, const CRect& rect) = 0;
    // Makes the window (an old one goes first) with the screen's colours, reading order, the
    // caption, the width limits and the font; false, and no window, when none could be made.
    bool CreateCheckableWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset);

    std::string m_strText;
    CCheckableWindow* m_pWindow = nullptr;

private:
    std::optional<CFontSpec> m_font;
    int m_nColumnWidthLimit = 0;
};
