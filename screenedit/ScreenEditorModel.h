// What the screen editor canvas does to a Custom or Custom Progress screen, without any window:
// where the drawn installer window and its body lie, what a point hits, selection, nudging,
// resizing the screen, the drawing order, adding, deleting, copying and pasting controls. The
// canvas window feeds it mouse points in its client coordinates together with its scroll
// position, and turns what it returns into repaints and notifications.
#pragma once

#include "platform/Geometry.h"

#include <optional>
#include <string>
#include <vector>

class CVRKScreenBase;
class CVRKCtrlBase;
class CScreenCanvas;

// The sizes of a dialog's frame and caption that the drawn window uses; the classic values of
// the desktop the setups were designed for.
struct CEditorFrameMetrics {
    int frameX = 3;
    int frameY = 3;
    int caption = 19;
};

// What a point over the canvas hits.
enum EEditorHit : int {
    kEditorHitNothing = 0,
    kEditorHitFrame = 1,
    kEditorHitBody = 2,
    kEditorHitControl = 3,
    kEditorHitControlHandle = 4,
    kEditorHitFrameHandle = 5,
};

// Menu commands of the canvas.
enum EScreenEditorCommand : int {
    kCmdAddFirst = 33092,
    kCmdAddLast = 33113,
    kCmdAddSlideShow = 33129,
    kCmdBringForward = 33114,
    kCmdBringToFront = 33115,
    kCmdSendBackward = 33116,
    kCmdSendToBack = 33117,
    kCmdEditSelected = 33118,
    kCmdEditAny = 33119,
    kCmdCut = 33120,
    kCmdCopy = 33121,
    kCmdPaste = 33122,
    kCmdDelete = 33123,
};

// What the canvas tells its host (posted, handled after the current event).
enum EScreenEditorNotify : unsigned {
    kNotifyPropertiesClosed = 1049,
    kNotifySelectionChanged = 1058,
    kNotifyControlMoved = 1059,
    kNotifyTrackedRect = 1060,
    kNotifyEditScreen = 1067,
};

// The root element of the clipboard text of copied controls.
inline constexpr const char* kControlClipboardElement = "VRK80_CB_CONTROL";

class CScreenEditorModel {
public:
    // CANVAS hosts the control windows and the screen's layout; it may be null without a display.
    CScreenEditorModel(CVRKScreenBase* screen, CScreenCanvas* canvas, int width, int height,
                       CEditorFrameMetrics metrics = {});

    CVRKScreenBase* GetScreen() const { return m_pScreen; }
    bool IsCustomProgressScreen() const;
    const CEditorFrameMetrics& Metrics() const { return m_metrics; }

    // The scroll position (H, V): canvas coordinates are client coordinates plus it.
    void SetScrollPosition(CPoint position) { m_scroll = position; }
    CPoint GetScrollPosition() const { return m_scroll; }
    // What turns canvas coordinates into client coordinates.
    CPoint WindowOffset() const { return {-m_scroll.x, -m_scroll.y}; }
    CPoint ToCanvas(CPoint client) const { return {client.x + m_scroll.x, client.y + m_scroll.y}; }
    // A client point in the coordinates controls keep their rectangles in.
    CPoint ToControl(CPoint client) const;

    // The drawn window (frame and caption around the screen) and the screen's body inside it.
    int ScreenWidth() const { return m_nWidth; }
    int ScreenHeight() const { return m_nHeight; }
    CRect FrameRect() const { return m_frameRect; }
    CRect BodyRect() const { return m_bodyRect; }
    // Recomputes both rectangles from the screen size.
    void UpdateFrameRects();
    // The scrolled area: the frame with 20 pixels to spare; empty when that is not positive.
    std::optional<CSize> ScrollDisplaySize() const;
    // The screen size a dragged frame rectangle stands for.
    CSize ScreenSizeForFrame(const CRect& frame) const;
    // Stores the size in the editor and the screen's style, fits the controls into it and asks
    // for the control windows to be made again.
    void SetScreenSize(int width, int height);
    // Fits every control but the navigation buttons and the title control into the screen.
    void RefitControls();

    // The control windows exist for the present state; cleared whenever they must be made again.
    bool m_bControlWindowsMade = false;
    // The screen itself is selected: its frame shows resize handles.
    bool m_bScreenFrameSelected = false;
    // Lays the screen out on the canvas and makes its control windows (once per clear).
    void MakeControlWindows();

    // Navigation buttons belong to the screen's footer: they cannot be hit, selected or listed.
    static bool IsNavigationButton(const CVRKCtrlBase& control);
    CVRKCtrlBase* GetSelectedControl() const;
    CVRKCtrlBase* FindControlByID(int id) const;
    void DeselectAllControls();
    void Select(CVRKCtrlBase* control);
    // What the client point hits; a selected control wins over those in front of it unless
    // SHIFT is held.
    int HitTest(CPoint client, bool shift, CVRKCtrlBase** control) const;
    int HitTestSelected(CPoint client, CVRKCtrlBase** control) const;

    // Moves every selected control by STEP pixels (direction 0 up, 1 right, 2 down, 3 left),
    // each kept inside the body with its size unchanged. Returns the first control moved, and
    // in CHANGED the union of the old and new rectangles (canvas coordinates).
    CVRKCtrlBase* NudgeSelected(int direction, int step, CRect* changed);

    // Drawing order of the selected control; false when nothing changed (nothing selected).
    bool BringForward();
    bool BringToFront();
    bool SendBackward();
    bool SendToBack();
    // Removes and deletes every selected control; how many went.
    int DeleteSelected();

    // The control type a toolbox name places, 0 for a kind the editor cannot place.
    static int ControlTypeFromName(const std::string& name);
    // The control type an add command places, 0 for none.
    static int ControlTypeFromCommand(int command);
    // A new control of a placeable type, else null.
    static CVRKCtrlBase* CreateControlOfType(int type);
    // Adds a control of the type on RECT (control coordinates): a drawn rectangle grows to the
    // minimum size, a point gets the default size. The new control is the only one selected.
    CVRKCtrlBase* AddControl(CRect rect, int type);

    // The clipboard text of the control: a VRK80_CB_CONTROL document with its Control element.
    static std::string CopyText(CVRKCtrlBase& control);
    // Adds the controls of a clipboard text, each with a free ID when its own is taken (and then
    // 6 pixels right and down); AT, a client point, places each control's top-left there.
    // Returns the controls added, the last one selected.
    std::vector<CVRKCtrlBase*> Paste(const std::string& text, std::optional<CPoint> at);

    // The script constants of the listed controls, in drawing order, empty names left out.
    void ListControlNames(std::vector<std::string>& names) const;
    // Selects the first control with the constant; false when none has it.
    bool SelectControlByConstant(const std::string& name);

private:
    void AddToCustomScreen(CVRKCtrlBase* control);
    void RemoveFromCustomScreen(CVRKCtrlBase* control);
    void PlaceNewControl(CVRKCtrlBase* control, const CRect& rect);
    long SelectedIndex() const;

    CVRKScreenBase* m_pScreen;
    CScreenCanvas* m_pCanvas;
    int m_nWidth;
    int m_nHeight;
    CEditorFrameMetrics m_metrics;
    CRect m_frameRect;
    CRect m_bodyRect;
    CPoint m_scroll;
};
