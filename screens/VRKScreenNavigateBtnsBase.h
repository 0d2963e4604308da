// The base of the wizard screens that the user steps through with Next, Back, Cancel and Help:
// it makes the four footer buttons, places them in the footer, gives the screen its default
// events and runs them when a footer button is clicked in a preview.
#pragma once

#include "screens/VRKScreenBase.h"

class CVRKCtrlButton;

// Control IDs of the footer buttons.
enum : int { NAV_BUTTON_NEXT = 100, NAV_BUTTON_BACK = 101, NAV_BUTTON_CANCEL = 102, NAV_BUTTON_HELP = 103 };

// The height of a footer button and the narrowest it gets.
constexpr int kFooterButtonHeight = 25;
constexpr int kFooterButtonMinWidth = 90;

class CVRKScreenNavigateBtnsBase : public CVRKScreenBase {
    VRK_DECLARE_SERIAL(CVRKScreenNavigateBtnsBase)
public:
    void CreateDefaults() override;
    void CreateDefaultEvents() override;
    void PutDefaultMessages(CObjectList<CVRKMessageID>& messages) override;
    void Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) override;
    void OnCtrlMessage(CScreenCtrlMsg* message) override;

    // The widest text need of the footer buttons there are, each measured on the canvas in the
    // button's font; 0 without buttons or canvas.
    int MeasureNavigationButtons(CScreenCanvas* canvas);

    // The width a footer button needs for its text: the text's width measured from a copy of
    // the footer, two border lines and 20 pixels of margin.
    static int MeasureFooterButton(CScreenCanvas* canvas, CVRKCtrlButton& button, const CVRKScreenBase& screen,
                                   const CRect& footer, const std::string& text);
    // The width of every footer button for the widest need within the footer's width.
    static int FooterButtonWidth(int need, int footerWidth);
    // Adds a footer button with its message's text.
    CVRKCtrlButton* AddFooterButton(int id, int tabOrder);
    // The message ID of a footer button's text.
    static const char* FooterMessageID(int id);
    // The footer's vertical position of the buttons and their right anchor.
    int FooterButtonTop() const;
    int FooterRightAnchor() const { return m_footerRect.right - 15; }
    // Runs the event of a footer button and closes the canvas, when the screen has that event.
    void RunEventAndClose(const char* eventName);
};
