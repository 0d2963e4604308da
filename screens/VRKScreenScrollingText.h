// The Scrolling Text screen: one long text (a read-me or any other) filling the control area,
// typed into its message or read from the file another message names.
#pragma once

#include "screens/VRKScreenNavigateBtnsBase.h"

class CVRKCtrlScrollingText;

// The control ID of the scrolling text on the Scrolling Text, License Agreement and Scrolling
// Text Progress screens.
constexpr int kScreenScrollingTextID = 400;

class CVRKScreenScrollingText : public CVRKScreenNavigateBtnsBase {
    VRK_DECLARE_SERIAL(CVRKScreenScrollingText)
public:
    CVRKScreenScrollingText();

    void CreateDefaults() override;
    void PutDefaultMessages(CObjectList<CVRKMessageID>& messages) override;
    void Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) override;

    static CVRKScreenBase* Create(bool whileInstalling);

    // Adds the screen's scrolling text with its default settings and tab order 1.
    static CVRKCtrlScrollingText* AddScrollingText(CVRKScreenBase& screen);
    // When the control takes its text from a file: reads the file that the file message names
    // (project variables expanded in its content with EXPAND) into the control, or shows why
    // it could not, with the path.
    static void LoadTextFile(CVRKScreenBase& screen, CVRKCtrlScrollingText& text, bool expand);
};
