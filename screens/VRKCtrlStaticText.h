// A text on a screen: a heading or body text, drawn by the screen's canvas (it has no window of
// its own). Its mnemonic moves the focus to the control after it.
#pragma once

#include "screens/VRKCtrlBase.h"

#include <optional>

class CVRKCtrlStaticText : public CVRKCtrlBase {
    VRK_DECLARE_SERIAL(CVRKCtrlStaticText)
public:
    CVRKCtrlStaticText();

    void Serialize(CArchive& ar) override;
    int ReadXML(CQNXMLDocument& doc) override;
    int WriteXML(CXMLOutput out, int rectFlag) override;
    // Repaint the text's place on the host after the base's change.
    void SetVisible(int visible) override;
    void SetEnabled(int enabled) override;
    // Makes the font and remembers the host the text is drawn on.
    void CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) override;
    void DestroyPreviewWindow() override;
    void Paint(CScreenCanvas* context, CPainter& painter, CPoint offset) override;
    // Gives the focus to the first visible control after the text when that one can take it.
    int HandleMnemonic(char character) override;
    // Keeps the text; the canvas repaints on its own invalidation.
    void SetText(const std::string& text) override { m_strText = text; }

    const CFontSpec& GetFont(const CVRKScreenBase* screen);
    const std::string& GetText() const { return m_strText; }
    int IsHeading() const { return m_nIsHeading; }
    void SetHeading(int heading) {
        m_nIsHeading = heading;
        m_font.reset();
    }
    // 1: '&' marks a mnemonic and "&&" draws one; 0: every character is drawn. Not stored.
    int GetPrefixProcessing() const { return m_nPrefixProcessing; }
    void SetPrefixProcessing(int processing) { m_nPrefixProcessing = processing; }
    // The DrawText flags the text is drawn with.
    unsigned GetDrawFlags() const;

private:
    static const CFieldTable<CVRKCtrlStaticText>& TypeFields();
    void InvalidateOnHost();

    int m_nIsHeading = 0;
    std::string m_strText;
    int m_nPrefixProcessing = 1;
    CControlHost* m_pHost = nullptr;
    std::optional<CFontSpec> m_font;
};
