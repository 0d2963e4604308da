/*
 * Shows a screen on a scrollable canvas and turns mouse, key and menu input into changes of
 * m_model, which holds the geometry and the selection. Input is in viewport coordinates and the
 * model's rectangles in canvas coordinates, so SyncScroll must have run before one is converted to
 * the other. A drag lives in m_drag, m_tracker and m_dragStart from press to release. News for the
 * host and work that must wait go through the event queue with Post and PostToParent, and event
 * sorts them into the notified signal or OnMessage.
 */
#include "screenedit/ui/ScreenEditorWnd.h"

#include "common/ClipboardText.h"
#include "model/document/DesignDoc.h"
#include "platform/Archive.h"
#include "platform/qt/QtPainter.h"
#include "platform/qt/QtText.h"
#include "screenedit/ui/CustomCtrlPropDialogs.h"
#include "screenedit/ui/ScreenEditorTrackerView.h"
#include "screenedit/ui/ScreenShotSampleDlg.h"
#include "screens/VRKScreenBase.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// A message posted to the canvas, its rectangle carried by value.
class CEditorMessageEvent : public QEvent {
public:
    static QEvent::Type EventType() {
        // The type number is registered on the first call and kept, so later calls compare against
        // the same value and other registered events cannot match it.
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    CEditorMessageEvent(unsigned message, uintptr_t wParam, intptr_t lParam, CRect rect)
        : QEvent(EventType()), m_message(message), m_wParam(wParam), m_lParam(lParam), m_rect(rect) {}
    unsigned m_message;
    uintptr_t m_wParam;
    intptr_t m_lParam;
    CRect m_rect;
};

CPoint ToPoint(const QPoint& p) { return {p.x(), p.y()}; }

// A drag may go up or left, so the corners are sorted: (50, 40) and (10, 60) give left 10, top 40,
// right 50, bottom 60.
CRect Normalised(CPoint a, CPoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The Add submenu: the kinds the editor places, in menu order.
struct CAddItem {
    int command;
    const char* text;
};
constexpr CAddItem kAddItems[] = {
    {kCmdAddSlideShow, "Slide Show"}, {33106, "Button"},         {33093, "Check Box"},
    {33094, "Combo Box"},            {33097, "Edit Field"},     {33098, "Group Box"},
    {33101, "List Box"},             {33105, "Progress Bar"},   {33108, "Radio Button"},
    {33109, "Scrolling Text"},       {33110, "Package Tree"},   {33111, "Static Text"},
};

bool IsAddCommand(int command) {
    return (command >= kCmdAddFirst && command <= kCmdAddLast) || command == kCmdAddSlideShow;
}

// The language the user is editing texts in, selected in a screen's messages.
void SelectEditingLanguage(CVRKScreenBase* screen) {
    CDesignDoc* document = CDesignDoc::GetCurrent();
    if (!screen || !document)
        return;
    const CVRKLanguageMap& current = document->m_CurrentLanguage;
    if (current.m_nPrimary != -1)
        screen->GetLanguageManager().SelectLanguage(current.m_nPrimary, current.m_secondary);
}

} // namespace

CScreenEditorViewport::CScreenEditorViewport(CScreenEditorWnd* editor) : QWidget(editor), m_editor(editor) {
    // Without tracking, Qt reports moves only while a button is down, and the cursor would not
    // change on hovering.
    setMouseTracking(true);
    // Qt does not clear the background of an opaque widget, so paintEvent has to cover the whole
    // viewport itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CScreenEditorViewport::PostMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    // Queued rather than handled at once: the model is given this viewport to post to, and its
    // call can finish before the canvas reacts.
    m_editor->Post(message, wParam, lParam);
}

// The model is built with m_viewport, so m_viewport has to be declared ahead of m_model in the
// class; members are initialised in the order of their declarations.
CScreenEditorWnd::CScreenEditorWnd(CVRKScreenBase* screen, const CObjectList<CVRKPackage>* packages, int width,
                                   int height, QWidget* parent, CEditorFrameMetrics metrics)
    : QAbstractScrollArea(parent), m_viewport(new CScreenEditorViewport(this)),
      m_model(screen, m_viewport, width, height, metrics), m_packages(packages) {
    setViewport(m_viewport);
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QStringLiteral("ScreenEditor"));
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setSingleStep(CScreenEditorScroller::kLineStep);
        bar->setRange(0, 0);
    }
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { OnBarValueChanged(EScrollBar::Horizontal, value); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { OnBarValueChanged(EScrollBar::Vertical, value); });
    m_scroller.Attach(this);
}

CScreenEditorWnd::~CScreenEditorWnd() {
    m_scroller.Detach();
    // The screen may outlive the canvas and still know its viewport. The test below leaves the
    // link alone if another canvas has since been attached.
    if (CVRKScreenBase* screen = m_model.GetScreen()) {
        screen->DestroyControlWindows();
        if (screen->GetCanvasWindow() == m_viewport)
            screen->DetachCanvasWindow();
    }
}

void CScreenEditorWnd::SyncScroll() {
    // The scroller owns the position and the model keeps a copy for its conversions; call this
    // after a scroll and before converting points.
    m_model.SetScrollPosition({m_scroller.HorizontalPosition(), m_scroller.VerticalPosition()});
}

CRect CScreenEditorWnd::ClientRect(const CRect& canvasRect) const { return canvasRect.Offset(m_model.WindowOffset()); }

// Host calls.

void CScreenEditorWnd::SetScreenSize(int width, int height) {
    SyncScroll();
    m_model.SetScreenSize(width, height);
    // The 1 asks OnMessage to redraw at once when the message arrives; the new frame is rendered
    // then, not here.
    Post(kMsgScreenSizeChanged, 1, 0);
}

void CScreenEditorWnd::RefreshLanguage() {
    SelectEditingLanguage(m_model.GetScreen());
    // Clearing the flag lets MakeControlWindows build the control windows again in the repaint,
    // now with the selected language's texts.
    m_model.m_bControlWindowsMade = false;
    RedrawNow();
}

void CScreenEditorWnd::SetAddMode(const std::string& typeName) {
    m_addTypeName = typeName;
    // Pointer is the name for no placing; another name stays in m_addTypeName until the rubber
    // band ends and its type is looked up.
    m_bAddMode = typeName != "Pointer";
    // The cross says at once, before the mouse moves, that a click places the new control.
    if (m_bAddMode)
        m_viewport->setCursor(Qt::CrossCursor);
    else
        m_viewport->unsetCursor();
}

QSize CScreenEditorWnd::sizeHint() const {
    // The whole drawn window with its margin, so that nothing of the screen hides behind a scroll bar.
    const std::optional<CSize> display = m_model.ScrollDisplaySize();
    if (!display)
        return QAbstractScrollArea::sizeHint();
    // The frame runs along both sides, hence twice its width: a 640 by 480 display with a 1 pixel
    // frame asks for 642 by 482.
    return QSize(display->cx, display->cy) + QSize(2 * frameWidth(), 2 * frameWidth());
}

void CScreenEditorWnd::DeselectAll() {
    m_model.DeselectAllControls();
    // The last 0 marks a bare change of selection; the notices posted after AddControl,
    // DeleteSelected or an accepted properties dialog carry 1.
    PostToParent(kNotifySelectionChanged, 0, 0);
}

bool CScreenEditorWnd::SelectControlByConstant(const std::string& name) {
    if (!m_model.SelectControlByConstant(name))
        return false;
    RedrawNow();
    return true;
}

void CScreenEditorWnd::RedrawNow() { m_viewport->repaint(); }

// Messages.

void CScreenEditorWnd::Post(unsigned message, uintptr_t wParam, intptr_t lParam, CRect rect) {
    QCoreApplication::postEvent(this, new CEditorMessageEvent(message, wParam, lParam, rect));
}

void CScreenEditorWnd::PostToParent(unsigned message, uintptr_t wParam, intptr_t lParam, CRect rect) {
    // Marked as a notification for the host so that the canvas's own handler does not take it.
    Post(message | 0x80000000u, wParam, lParam, rect);
}

bool CScreenEditorWnd::event(QEvent* event) {
    if (event->type() == CEditorMessageEvent::EventType()) {
        const auto& message = *static_cast<CEditorMessageEvent*>(event);
        if (message.m_message & 0x80000000u) {
            const unsigned notice = message.m_message & 0x7FFFFFFFu;
            uintptr_t wParam = message.m_wParam;
            // A control named by a notice may have been deleted (or the screen read back) before
            // the notice arrives; the host then hears of no control rather than a dangling one.
            if ((notice == kNotifySelectionChanged || notice == kNotifyControlMoved) && wParam &&
                !IsControlOfScreen(reinterpret_cast<const CVRKCtrlBase*>(wParam))) {
                // A move without its control tells the host nothing, so it is dropped; a changed
                // selection is still worth reporting with 0.
                if (notice == kNotifyControlMoved)
                    return true;
                wParam = 0;
            }
            const CRect& r = message.m_rect;
            emit notified(notice, quintptr(wParam), qintptr(message.m_lParam), QRect(r.left, r.top, r.Width(), r.Height()));
        } else {
            OnMessage(message.m_message, message.m_wParam, message.m_lParam, message.m_rect);
        }
        return true;
    }
    return QAbstractScrollArea::event(event);
}

// The control may already be deleted, so the pointer is only looked up here and must not be
// dereferenced.
bool CScreenEditorWnd::IsControlOfScreen(const CVRKCtrlBase* control) const {
    CVRKScreenBase* screen = m_model.GetScreen();
    return screen && screen->GetControls().Find(control) >= 0;
}

void CScreenEditorWnd::OnMessage(unsigned message, uintptr_t wParam, intptr_t lParam, const CRect& rect) {
    switch (message) {
    case WM_SCREEN_CTRL_SELECTED: PostToParent(kNotifySelectionChanged, wParam, lParam); break;
    // This number passes twice: first unmarked, from PostControlRectChanged, and then marked, on
    // its way to the host.
    case kNotifyTrackedRect: PostToParent(kNotifyTrackedRect, wParam, lParam, rect); break;
    // RenderFrame posts this from within a paint; the bars are changed here, after that paint has
    // ended.
    case kMsgFrameRendered: UpdateScrollSizes(); break;
    case kMsgScreenSizeChanged:
        // The old image has the wrong size, so a new one is requested. Its rendering posts
        // kMsgFrameRendered, and the scroll sizes are set again once the frame is known.
        m_bFrameRenderRequest = true;
        UpdateScrollSizes();
        if (wParam)
            RedrawNow();
        break;
    default: break;
    }
}

void CScreenEditorWnd::PostControlRectChanged(CRect rect, bool dragging) {
    Post(kNotifyTrackedRect, 0, dragging ? 1 : 0, rect);
}

// Scrolling.

void CScreenEditorWnd::UpdateScrollSizes() {
    // Without a display size the scroller keeps the previous one. The updateGeometry call tells
    // the layout that sizeHint, based on the same size, may have changed.
    if (const std::optional<CSize> size = m_model.ScrollDisplaySize()) {
        m_scroller.SetDisplaySize(size->cx, size->cy);
        updateGeometry();
    }
    SyncScroll();
}

void CScreenEditorWnd::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The scroller gets the display size before it reacts to the new viewport, and the model takes
    // the position it settles on last.
    UpdateScrollSizes();
    m_scroller.OnSize();
    SyncScroll();
}

CRect CScreenEditorWnd::GetClientRect() const { return {0, 0, m_viewport->width(), m_viewport->height()}; }

CRect CScreenEditorWnd::GetWindowRectInClient() const {
    // The origin is the viewport's corner: with the viewport at (1, 1) in an editor 400 by 300,
    // the result is -1, -1, 399, 299.
    const QPoint at = m_viewport->pos();
    return {-at.x(), -at.y(), width() - at.x(), height() - at.y()};
}

int CScreenEditorWnd::VerticalBarWidth() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

int CScreenEditorWnd::HorizontalBarHeight() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

int CScreenEditorWnd::GetBarPosition(EScrollBar bar) const {
    return (bar == EScrollBar::Horizontal ? horizontalScrollBar() : verticalScrollBar())->value();
}

int CScreenEditorWnd::GetBarTrackPosition(EScrollBar bar) const {
    return (bar == EScrollBar::Horizontal ? horizontalScrollBar() : verticalScrollBar())->sliderPosition();
}

void CScreenEditorWnd::SetBar(EScrollBar bar, int maximum, int page, int position) {
    QScrollBar* scrollBar = bar == EScrollBar::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    // Blocked because a changed value would come back through OnBarValueChanged and start the
    // scroller again.
    const QSignalBlocker block(scrollBar);
    // The bar's range 0 .. maximum with a page: Qt counts the last position the page can start at.
    if (maximum <= 0) {
        scrollBar->setRange(0, 0);
    } else {
        // The maximum is inclusive: 999 with a page of 400 gives 999 + 1 - 400 = 600 as the last
        // start, showing 600 to 999. A page larger than the content gives 0.
        scrollBar->setRange(0, std::max(0, maximum + 1 - page));
        scrollBar->setPageStep(std::max(1, page));
    }
    scrollBar->setValue(position);
}

void CScreenEditorWnd::SetBarPosition(EScrollBar bar, int position) {
    QScrollBar* scrollBar = bar == EScrollBar::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    const QSignalBlocker block(scrollBar);
    scrollBar->setValue(position);
}

void CScreenEditorWnd::ScrollContents(int dx, int dy) {
    m_viewport->scroll(dx, dy);
    SyncScroll();
}

void CScreenEditorWnd::OnBarValueChanged(EScrollBar bar, int) {
    // The bar moved by itself (arrows, page clicks, thumb, wheel): the scroller decides how far.
    if (bar == EScrollBar::Horizontal)
        m_scroller.OnHScroll(kScrollThumbPosition);
    else
        m_scroller.OnVScroll(kScrollThumbPosition);
    SyncScroll();
}

// Painting.

std::string CScreenEditorWnd::GetWindowTitle() const {
    CVRKScreenBase* screen = m_model.GetScreen();
    return screen ? screen->GetExpandedMessage("IDS_WINDOW_TITLE") : std::string();
}

void CScreenEditorWnd::RenderFrame() {
    if (!m_bFrameRenderRequest)
        return;
    // Cleared before the work, so later paints reuse m_frameImage until the flag is set again.
    m_bFrameRenderRequest = false;
    m_model.UpdateFrameRects();
    const CRect frame = m_model.FrameRect();
    CScreenShotSampleDlg sample(this);
    sample.m_strCaption = ToQt(GetWindowTitle());
    m_frameImage = sample.Render(frame.Width(), frame.Height());
    Post(kMsgFrameRendered, 0, 0);
}

void CScreenEditorWnd::paintEvent(QPaintEvent*) {
    // The order of the steps gives the layers: background, window frame, controls, trackers, and
    // the moving outline on top.
    SyncScroll();
    QPainter painter(m_viewport);
    painter.fillRect(QRect(0, 0, m_viewport->width() + 2000, m_viewport->height() + 2000), Qt::white);
    RenderFrame();
    const CPoint offset = m_model.WindowOffset();
    if (!m_frameImage.isNull())
        painter.drawImage(QPoint(offset.x, offset.y), m_frameImage);
    m_model.MakeControlWindows();
    CVRKScreenBase* screen = m_model.GetScreen();
    // While the frame is dragged its resting tracker is left out; m_tracker, drawn further down,
    // shows the moving one.
    if (m_model.m_bScreenFrameSelected && m_drag != EDrag::Frame)
        DrawTracker(painter, CScreenEditorRectTracker({}, ClientRect(m_model.FrameRect()), nullptr, nullptr));
    if (screen) {
        CQtPainter target(painter);
        screen->Paint(m_viewport, target, offset);
        for (const auto& control : screen->GetControls()) {
            if (!control->IsSelected() || (m_drag == EDrag::Control && control.get() == m_dragControl))
                continue;
            DrawTracker(painter, CScreenEditorRectTracker(ClientRect(m_model.BodyRect()),
                                                          ClientRect(control->GetScreenRect({0, 0})), nullptr, nullptr));
        }
    }
    if ((m_drag == EDrag::Control || m_drag == EDrag::Frame) && m_tracker)
        DrawTracker(painter, *m_tracker);
    if (m_drag == EDrag::RubberBand) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(m_dragStart.left, m_dragStart.top, m_dragStart.Width(), m_dragStart.Height()));
    }
}

// Mouse.

void CScreenEditorWnd::mousePressEvent(QMouseEvent* event) {
    SyncScroll();
    const CPoint p = ToPoint(event->position().toPoint());
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    CVRKCtrlBase* hit = nullptr;
    if (event->button() == Qt::RightButton) {
        // Remembered for the menu that follows: Add and Paste place their controls at this point.
        m_lastRightClick = p;
        m_bAddMode = false;
        // A right click on a selected control keeps a multiple selection.
        int code = m_model.HitTestSelected(p, &hit);
        if (code == kEditorHitNothing) {
            m_model.DeselectAllControls();
            code = m_model.HitTest(p, shift, &hit);
        }
        m_model.m_bScreenFrameSelected = false;
        if ((code == kEditorHitControl || code == kEditorHitControlHandle) && hit)
            hit->SetSelected(1);
        else if (code == kEditorHitBody)
            m_model.m_bScreenFrameSelected = true;
        m_viewport->update();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    m_bRubberBand = false;
    if (m_bAddMode) {
        m_bRubberBand = true;
        // Add mode is used up by one press; SetAddMode has to be called again for another control.
        m_bAddMode = false;
        m_drag = EDrag::RubberBand;
        m_dragFrom = p;
        m_dragStart = {p.x, p.y, p.x, p.y};
        m_viewport->update();
        return;
    }
    const int code = m_model.HitTest(p, shift, &hit);
    m_model.m_bScreenFrameSelected = false;
    CVRKScreenBase* screen = m_model.GetScreen();
    if ((code == kEditorHitControl || code == kEditorHitControlHandle) && hit) {
        m_model.Select(hit);
        m_tracker = std::make_unique<CScreenEditorRectTracker>(ClientRect(m_model.BodyRect()),
                                                               ClientRect(hit->GetScreenRect({0, 0})), hit, this);
        m_dragHit = m_tracker->HitTest(p);
        // The model has already said that the control was hit, so a miss by the tracker counts as
        // a hit in the middle.
        if (m_dragHit == kHitNothing)
            m_dragHit = kHitMiddle;
        m_drag = EDrag::Control;
        m_dragControl = hit;
    } else if (code == kEditorHitFrameHandle && screen && screen->GetOverrideProjTheme()) {
        // Only a screen with its own style may change its size.
        m_model.m_bScreenFrameSelected = true;
        m_tracker = std::make_unique<CScreenEditorRectTracker>(CRect{}, ClientRect(m_model.FrameRect()), nullptr,
                                                               nullptr);
        m_dragHit = m_tracker->HitTest(p);
        m_drag = EDrag::Frame;
    }
    // A tracker exists here for a control or frame drag. Its starting rectangle serves both
    // TrackTo and the test on release for whether anything moved.
    if (m_tracker) {
        m_dragFrom = p;
        m_dragStart = m_tracker->m_rect;
    }
    m_viewport->update();
}

void CScreenEditorWnd::mouseMoveEvent(QMouseEvent* event) {
    const CPoint p = ToPoint(event->position().toPoint());
    switch (m_drag) {
    case EDrag::RubberBand:
        m_dragStart = Normalised(m_dragFrom, p);
        m_viewport->update();
        break;
    case EDrag::Control:
    case EDrag::Frame:
        // The rectangle and point of the press are passed on each move, so the result can follow
        // from the whole distance dragged and not from the last step.
        m_tracker->TrackTo(m_dragHit, m_dragStart, m_dragFrom, p);
        m_viewport->update();
        break;
    case EDrag::None: UpdateCursor(event->position().toPoint()); break;
    }
}

void CScreenEditorWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    SyncScroll();
    const CPoint p = ToPoint(event->position().toPoint());
    const CPoint scroll = m_model.GetScrollPosition();
    // The drag state is emptied before the result is applied, so repaints and calls made from here
    // find no drag in progress.
    const EDrag drag = std::exchange(m_drag, EDrag::None);
    std::unique_ptr<CScreenEditorRectTracker> tracker = std::move(m_tracker);
    CVRKCtrlBase* control = std::exchange(m_dragControl, nullptr);
    if (drag == EDrag::RubberBand) {
        const CRect band = Normalised(m_dragFrom, p);
        const CRect body = m_model.BodyRect();
        // From viewport to body coordinates: a band left at 120, scrolled by 40, with the body at
        // 10, gives 120 + 40 - 10 = 150. After a click without a move the rectangle is empty.
        const CRect inControl = band.Offset({scroll.x - body.left, scroll.y - body.top});
        if (m_model.AddControl(inControl, CScreenEditorModel::ControlTypeFromName(m_addTypeName)))
            PostToParent(kNotifySelectionChanged, 0, 1);
        m_viewport->update();
        return;
    }
    if (drag == EDrag::Control) {
        const CRect tracked = tracker->m_rect;
        // A plain click leaves the tracker where it began, and then the control is not moved and
        // the host hears of no move.
        if (!(tracked == m_dragStart)) {
            // The tracker was set up in viewport coordinates; with a scroll of 100 its left edge
            // 30 is 130 on the canvas.
            const CRect canvasRect = tracked.Offset(scroll);
            const CRect current = control->GetScreenRect({0, 0});
            if (!(canvasRect == current))
                control->MoveTo(canvasRect, scroll);
            PostToParent(kNotifyControlMoved, reinterpret_cast<uintptr_t>(control), 0);
        }
        m_viewport->update();
        return;
    }
    if (drag == EDrag::Frame) {
        if (!(tracker->m_rect == m_dragStart)) {
            const CSize size = m_model.ScreenSizeForFrame(tracker->m_rect);
            SetScreenSize(size.cx, size.cy);
        }
        m_viewport->update();
        return;
    }
    // Still set after a rubber band until the next press. The second release of a double click can
    // then arrive here with no drag, and leaving at once keeps the selection as it is.
    if (std::exchange(m_bRubberBand, false))
        return;
    // A press that began no drag is settled on release: a hit on the body selects the screen
    // frame, and a miss clears the selection.
    CVRKCtrlBase* hit = nullptr;
    const int code = m_model.HitTest(p, event->modifiers() & Qt::ShiftModifier, &hit);
    m_model.m_bScreenFrameSelected = false;
    m_model.DeselectAllControls();
    if ((code == kEditorHitControl || code == kEditorHitControlHandle) && hit)
        hit->SetSelected(1);
    else if (code == kEditorHitBody)
        m_model.m_bScreenFrameSelected = true;
    m_viewport->update();
}

void CScreenEditorWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    SyncScroll();
    CVRKCtrlBase* hit = nullptr;
    const int code = m_model.HitTest(ToPoint(event->position().toPoint()),
                                     event->modifiers() & Qt::ShiftModifier, &hit);
    if ((code == kEditorHitControl || code == kEditorHitControlHandle) && hit) {
        m_model.Select(hit);
        // A cancelled dialog reads the screen back, so hit may be gone when this returns and must
        // not be used again.
        EditControlProperties(hit);
    } else {
        m_model.DeselectAllControls();
        // A double click off the controls asks the host to edit the screen; 0x8000 tells it that
        // Ctrl was held.
        PostToParent(kNotifyEditScreen, (event->modifiers() & Qt::ControlModifier) ? 0x8000 : 0, 0);
    }
    m_viewport->update();
}

void CScreenEditorWnd::UpdateCursor(QPoint client) {
    if (m_bAddMode) {
        m_viewport->setCursor(Qt::CrossCursor);
        return;
    }
    SyncScroll();
    const CPoint p = ToPoint(client);
    const CPoint canvasPoint = m_model.ToCanvas(p);
    CVRKCtrlBase* hit = nullptr;
    std::optional<Qt::CursorShape> shape;
    switch (m_model.HitTest(p, QGuiApplication::keyboardModifiers() & Qt::ShiftModifier, &hit)) {
    case kEditorHitControl: shape = Qt::PointingHandCursor; break;
    case kEditorHitControlHandle:
        // Here tracker and point are both in canvas coordinates, while HitTest above took the
        // viewport point.
        shape = TrackerCursorAt(CScreenEditorRectTracker(m_model.BodyRect(), hit->GetScreenRect({0, 0}), nullptr, nullptr),
                                QPoint(canvasPoint.x, canvasPoint.y));
        if (!shape || *shape == Qt::SizeAllCursor)
            shape = Qt::SizeAllCursor;
        break;
    case kEditorHitFrameHandle:
        shape = TrackerCursorAt(CScreenEditorRectTracker({}, m_model.FrameRect(), nullptr, nullptr),
                                QPoint(canvasPoint.x, canvasPoint.y));
        break;
    default: break;
    }
    if (shape)
        m_viewport->setCursor(*shape);
    else
        m_viewport->unsetCursor();
}

// Keys.

void CScreenEditorWnd::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int step = (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
    switch (event->key()) {
    // Directions run clockwise from 0 for up, which is the numbering NudgeSelected takes.
    case Qt::Key_Up: NudgeSelected(0, step); break;
    case Qt::Key_Right: NudgeSelected(1, step); break;
    case Qt::Key_Down: NudgeSelected(2, step); break;
    case Qt::Key_Left: NudgeSelected(3, step); break;
    case Qt::Key_Delete: DeleteSelected(); break;
    case Qt::Key_C:
        if (ctrl)
            CopyControl();
        break;
    case Qt::Key_X:
        if (ctrl) {
            CopyControl();
            DeleteSelected();
        }
        break;
    case Qt::Key_V:
        if (ctrl)
            PasteControls(false);
        break;
    default: event->ignore(); return;
    }
    event->accept();
}

void CScreenEditorWnd::NudgeSelected(int direction, int step) {
    SyncScroll();
    CRect changed;
    CVRKCtrlBase* first = m_model.NudgeSelected(direction, step, &changed);
    if (!first)
        return;
    PostToParent(kNotifyControlMoved, reinterpret_cast<uintptr_t>(first), 0);
    const CRect dirty = ClientRect(changed);
    // The tracker reaches beyond the control, so 10 pixels are added on each side: a width of 100
    // becomes 120, starting 10 further left.
    m_viewport->repaint(dirty.left - 10, dirty.top - 10, dirty.Width() + 20, dirty.Height() + 20);
}

// Commands.

bool CScreenEditorWnd::IsCommandEnabled(int command) const {
    const bool selected = m_model.GetSelectedControl() != nullptr;
    if (IsAddCommand(command))
        return !selected;
    switch (command) {
    case kCmdBringForward:
    case kCmdBringToFront:
    case kCmdSendBackward:
    case kCmdSendToBack:
    case kCmdEditSelected:
    case kCmdCut:
    case kCmdCopy:
    case kCmdDelete: return selected;
    case kCmdEditAny: return true;
    // Paste depends on the clipboard and not on the selection, so it can be offered with nothing
    // selected.
    case kCmdPaste: return ClipboardTextHasElement(kControlClipboardElement);
    default: return false;
    }
}

void CScreenEditorWnd::OnCommand(int command) {
    SyncScroll();
    if (IsAddCommand(command)) {
        const int type = CScreenEditorModel::ControlTypeFromCommand(command);
        const CPoint at = m_model.ToControl(m_lastRightClick);
        // A type of 0 adds nothing. The rectangle is empty at the right-clicked point, since a
        // menu command gives no size.
        if (type && m_model.AddControl({at.x, at.y, at.x, at.y}, type))
            PostToParent(kNotifySelectionChanged, 0, 1);
        m_viewport->update();
        return;
    }
    switch (command) {
    case kCmdBringForward:
    case kCmdBringToFront:
    case kCmdSendBackward:
    case kCmdSendToBack: {
        // The four moves share a signature, so the command picks a member function; a result of
        // false skips the repaint.
        bool (CScreenEditorModel::*const move)() =
            command == kCmdBringForward   ? &CScreenEditorModel::BringForward
            : command == kCmdBringToFront ? &CScreenEditorModel::BringToFront
            : command == kCmdSendBackward ? &CScreenEditorModel::SendBackward
                                          : &CScreenEditorModel::SendToBack;
        if ((m_model.*move)())
            m_viewport->update();
        break;
    }
    case kCmdEditSelected:
    case kCmdEditAny:
        // With no control selected both commands fall back to editing the screen; the 1 tells the
        // host that kCmdEditAny asked.
        if (CVRKCtrlBase* control = m_model.GetSelectedControl())
            EditControlProperties(control);
        else
            PostToParent(kNotifyEditScreen, command == kCmdEditAny ? 1 : 0, 0);
        m_viewport->update();
        break;
    case kCmdCut:
        CopyControl();
        DeleteSelected();
        break;
    case kCmdCopy: CopyControl(); break;
    case kCmdPaste: PasteControls(true); break;
    case kCmdDelete: DeleteSelected(); break;
    default: break;
    }
}

QMenu* CScreenEditorWnd::CreateContextMenu() {
    auto* menu = new QMenu(this);
    const auto item = [this](QMenu* into, int command, const QString& text, const QString& shortcut = {}) {
        // The part after the tab is shown in the menu's shortcut column; Qt creates no shortcut
        // from it, and keyPressEvent handles the keys.
        QAction* action = into->addAction(shortcut.isEmpty() ? text : text + QLatin1Char('\t') + shortcut);
        action->setData(command);
        // Enabling is worked out once, so the menu has to be built afresh for each opening, as
        // contextMenuEvent does.
        action->setEnabled(IsCommandEnabled(command));
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    };
    QMenu* add = menu->addMenu(tr("Add"));
    for (const CAddItem& entry : kAddItems)
        item(add, entry.command, QString::fromLatin1(entry.text));
    QMenu* arrange = menu->addMenu(tr("Arrange"));
    item(arrange, kCmdBringForward, tr("Bring Forward"));
    item(arrange, kCmdBringToFront, tr("Bring to Front"));
    item(arrange, kCmdSendBackward, tr("Send Backward"));
    item(arrange, kCmdSendToBack, tr("Send to Back"));
    menu->addSeparator();
    item(menu, kCmdEditSelected, tr("Edit..."));
    menu->addSeparator();
    item(menu, kCmdCut, tr("Cut"), QStringLiteral("Ctrl+X"));
    item(menu, kCmdCopy, tr("Copy"), QStringLiteral("Ctrl+C"));
    item(menu, kCmdPaste, tr("Paste"), QStringLiteral("Ctrl+V"));
    item(menu, kCmdDelete, tr("Delete"));
    return menu;
}

void CScreenEditorWnd::contextMenuEvent(QContextMenuEvent* event) {
    // The chosen command runs before exec returns; the pointer then deletes the menu, which would
    // otherwise stay until its parent is destroyed.
    std::unique_ptr<QMenu> menu(CreateContextMenu());
    menu->exec(event->globalPos());
}

void CScreenEditorWnd::DeleteSelected() {
    if (m_model.DeleteSelected() == 0)
        return;
    PostToParent(kNotifySelectionChanged, 0, 1);
    m_viewport->update();
}

void CScreenEditorWnd::CopyControl() {
    if (CVRKCtrlBase* control = m_model.GetSelectedControl())
        CopyTextToClipboard(CScreenEditorModel::CopyText(*control));
}

void CScreenEditorWnd::PasteControls(bool atRightClickPoint) {
    SyncScroll();
    // The menu pastes at the right-clicked point; from the keyboard no point is given and Paste
    // chooses the place.
    const std::vector<CVRKCtrlBase*> added =
        m_model.Paste(GetClipboardText(), atRightClickPoint ? std::optional<CPoint>(m_lastRightClick) : std::nullopt);
    if (!added.empty())
        m_viewport->update();
}

void CScreenEditorWnd::EditControlProperties(CVRKCtrlBase* control) {
    CVRKScreenBase* screen = m_model.GetScreen();
    if (!control || !screen)
        return;
    // Cancel puts the whole screen back as it was, whatever the dialog changed in it.
    std::vector<uint8_t> snapshot;
    snapshot.reserve(32768);
    {
        // The archive goes out of scope before the dialog opens, so writing the snapshot is
        // finished by then.
        CArchive store(snapshot, CArchive::store);
        screen->Serialize(store);
    }
    const int result = ShowCustomCtrlPropDialog(*control, *screen, m_packages, this);
    if (result == kCustomCtrlDialogCancel) {
        // The screen is emptied before loading, so objects made in the dialog do not remain beside
        // the restored ones.
        screen->Clear();
        CArchive load(snapshot, CArchive::load);
        screen->Serialize(load);
        // The controls were cleared and read back, so the old pointer must not be used.
        control = nullptr;
    }
    PostToParent(kNotifyPropertiesClosed, 0, 0);
    // The dialog or the reload may have left another language selected in the screen's messages;
    // this comes before the repaint, which draws with them.
    SelectEditingLanguage(screen);
    m_model.m_bControlWindowsMade = false;
    RedrawNow();
    if (result == kCustomCtrlDialogOK)
        PostToParent(kNotifySelectionChanged, reinterpret_cast<uintptr_t>(control), 1);
}
