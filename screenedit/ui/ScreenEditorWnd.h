// The canvas on which a Custom or Custom Progress screen is designed: the screen as it looks at
// run time inside a drawn installer window, its controls selected, moved, resized, added,
// arranged, removed, copied and pasted with the mouse, the keyboard and a context menu, each
// control edited in its property dialog. The control windows are the screen's own, in design
// mode: they hand their mouse input to the canvas and never take the focus. What the canvas
// tells its host comes as posted notifications (the `notified` signal), handled after the
// event that caused them.
#pragma once

#include "screenedit/ScreenEditorModel.h"
#include "screenedit/ScreenEditorRectTracker.h"
#include "screenedit/ScreenEditorScroller.h"
#include "screens/ScreenWindows.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CVRKPackage;
class QMenu;
template <class T>
class CObjectList;

class CScreenEditorWnd;

// The canvas's drawing surface: the parent of the control windows and the screen's canvas.
class CScreenEditorViewport : public QWidget, public CScreenCanvas {
    Q_OBJECT
public:
    explicit CScreenEditorViewport(CScreenEditorWnd* editor);
    bool IsWindow() const override { return true; }
    CRect GetClientRect() const override { return {0, 0, width(), height()}; }
    CPreviewWindow* GetNextTabItem(CPreviewWindow*, bool) const override { return nullptr; }
    void PostMessage(unsigned message, uintptr_t wParam, intptr_t lParam) override;
    void Close() override {}
    void InvalidateRect(const CRect& rect) override { update(rect.left, rect.top, rect.Width(), rect.Height()); }

private:
    CScreenEditorWnd* m_editor;
};

class CScreenEditorWnd : public QAbstractScrollArea, public IScreenEditorScrollWindow, public IControlRectListener {
    Q_OBJECT
public:
    // The messages the canvas sends itself.
    static constexpr unsigned kMsgFrameRendered = 1026;
    static constexpr unsigned kMsgScreenSizeChanged = 1068;

    CScreenEditorWnd(CVRKScreenBase* screen, const CObjectList<CVRKPackage>* packages, int width, int height,
                     QWidget* parent = nullptr, CEditorFrameMetrics metrics = {});
    ~CScreenEditorWnd() override;

    // Host calls.
    void SetScreenSize(int width, int height);
    void RefreshLanguage();
    // A toolbox kind: the next left drag draws a control of it; "Pointer" ends add mode.
    void SetAddMode(const std::string& typeName);
    bool IsAddMode() const { return m_bAddMode; }
    // The size that shows the whole drawn screen.
    QSize sizeHint() const override;
    void DeselectAll();
    CVRKCtrlBase* GetSelectedControl() const { return m_model.GetSelectedControl(); }
    CVRKCtrlBase* FindControlByID(int id) const { return m_model.FindControlByID(id); }
    void ListControlNames(std::vector<std::string>& names) const { m_model.ListControlNames(names); }
    bool SelectControlByConstant(const std::string& name);
    bool IsCustomProgressScreen() const { return m_model.IsCustomProgressScreen(); }
    bool IsScreenFrameSelected() const { return m_model.m_bScreenFrameSelected; }
    CScreenEditorModel& Model() { return m_model; }
    CScreenEditorScroller& Scroller() { return m_scroller; }
    CScreenEditorViewport* Viewport() const { return m_viewport; }

    // Commands of the context menu and the keys.
    bool IsCommandEnabled(int command) const;
    void OnCommand(int command);
    void NudgeSelected(int direction, int step);
    void DeleteSelected();
    void CopyControl();
    void PasteControls(bool atRightClickPoint);
    void EditControlProperties(CVRKCtrlBase* control);
    // The context menu with its items enabled for the present state; the caller owns it.
    QMenu* CreateContextMenu();
    // The rendered window frame (empty before the first paint after a size change).
    const QImage& FrameImage() const { return m_frameImage; }

    // IScreenEditorScrollWindow.
    CRect GetClientRect() const override;
    CRect GetWindowRectInClient() const override;
    int VerticalBarWidth() const override;
    int HorizontalBarHeight() const override;
    int GetBarPosition(EScrollBar bar) const override;
    int GetBarTrackPosition(EScrollBar bar) const override;
    void SetBar(EScrollBar bar, int maximum, int page, int position) override;
    void SetBarPosition(EScrollBar bar, int position) override;
    void ScrollContents(int dx, int dy) override;
    // IControlRectListener: the rectangle of a dragged control, passed on by value.
    void PostControlRectChanged(CRect rect, bool dragging) override;

    // A message posted to the canvas; handled when the event loop comes to it.
    void Post(unsigned message, uintptr_t wParam, intptr_t lParam, CRect rect = {});

signals:
    // 1049 properties closed, 1058 selection or control set changed, 1059 control moved,
    // 1060 tracked rectangle (in RECT, client coordinates), 1067 edit the screen itself.
    void notified(unsigned message, quintptr wParam, qintptr lParam, QRect rect);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int, int) override {}
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class EDrag { None, RubberBand, Control, Frame };

    void SyncScroll();
    bool IsControlOfScreen(const CVRKCtrlBase* control) const;
    void OnMessage(unsigned message, uintptr_t wParam, intptr_t lParam, const CRect& rect);
    void UpdateScrollSizes();
    void RenderFrame();
    std::string GetWindowTitle() const;
    void PostToParent(unsigned message, uintptr_t wParam, intptr_t lParam, CRect rect = {});
    void OnBarValueChanged(EScrollBar bar, int value);
    void UpdateCursor(QPoint client);
    void RedrawNow();
    CRect ClientRect(const CRect& canvasRect) const;

    CScreenEditorViewport* m_viewport;
    CScreenEditorModel m_model;
    CScreenEditorScroller m_scroller;
    const CObjectList<CVRKPackage>* m_packages;
    QImage m_frameImage;
    bool m_bAddMode = false;
    std::string m_addTypeName;
    CPoint m_lastRightClick;
    bool m_bFrameRenderRequest = false;
    bool m_bRubberBand = false;

    // The drag in progress.
    EDrag m_drag = EDrag::None;
    CPoint m_dragFrom;
    CRect m_dragStart;
    int m_dragHit = kHitNothing;
    CVRKCtrlBase* m_dragControl = nullptr;
    std::unique_ptr<CScreenEditorRectTracker> m_tracker;
};
