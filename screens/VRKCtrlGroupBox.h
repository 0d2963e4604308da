// A captioned frame on a screen that groups other controls; a flat frame window in a preview.
#pragma once

#include "screens/VRKCtrlBase.h"

#include <optional>

class CVRKCtrlGroupBox : public CVRKCtrlBase {
    VRK_DECLARE_SERIAL(CVRKCtrlGroupBox)
public:
    CVRKCtrlGroupBox();
    ~CVRKCtrlGroupBox() override;
    CVRKCtrlGroupBox(const CVRKCtrlGroupBox&) = delete;
    CVRKCtrlGroupBox& operator=(const CVRKCtrlGroupBox&) = delete;

    // The common children, then leaves the Control element. ReadXMLBase (the base's) stays
    // inside it, as older files need.
    int ReadXML(CQNXMLDocument& doc) override;
    int WriteXML(CXMLOutput out, int rectFlag) override;
    void CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) override;
    void DestroyPreviewWindow() override;
    CPreviewWindow* GetPreviewWindow() const override { return m_pWindow; }
    void SetText(const std::string& text) override;

    const CFontSpec& GetFont(const CVRKScreenBase* screen);
    const std::string& GetText() const { return m_strText; }

private:
    std::string m_strText;
    CPreviewWindow* m_pWindow = nullptr;
    std::optional<CFontSpec> m_font;
};
