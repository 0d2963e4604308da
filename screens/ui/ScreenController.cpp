/*
 * Runs one preview from opening to end. Run makes the canvas, shows the start screen and, unless
 * told not to, spins a nested event loop while a filter on the application watches for keys and
 * for the posted end message. Moves between screens end in ShowScreen, which swaps the control
 * windows of the old screen for those of the new one. The screens are borrowed from the caller's
 * list, which must outlive the preview. Close undoes the set-up and may be called again, because
 * it returns at once when there is no canvas.
 */
#include "screens/ui/ScreenController.h"

#include "platform/qt/QtText.h"
#include "screens/ScreenProject.h"
#include "screens/VRKScreenBase.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>

CScreenController::CScreenController() = default;

CScreenController::~CScreenController() { Close(); }

// The first entry with the start name wins. Without a name or a match the front entry is taken,
// and that may be null, so callers check the result.
CVRKScreenBase* CScreenController::FindStartScreen() const {
    if (!m_pScreens || m_pScreens->empty())
        return nullptr;
    if (!m_strStartScreen.empty())
        for (CVRKScreenBase* screen : *m_pScreens)
            if (screen && screen->GetName() == m_strStartScreen)
                return screen;
    return m_pScreens->front();
}

// Compares pointers, not names; -1 means that the screen is not in the list or that there is no
// list.
int CScreenController::IndexOf(const CVRKScreenBase* screen) const {
    if (!m_pScreens)
        return -1;
    for (size_t i = 0; i < m_pScreens->size(); ++i)
        if ((*m_pScreens)[i] == screen)
            return int(i);
    return -1;
}

int CScreenController::Run(const std::vector<CVRKScreenBase*>* screens, QWidget* owner, const std::string& startScreen,
                           int noLoop) {
    m_history.clear();
    if (!screens || !owner)
        return kRunMissingArguments;
    // Must run before m_pScreens is replaced, because Close walks the old list to detach its
    // screens from the old canvas.
    Close();
    m_pScreens = screens;
    m_strStartScreen = startScreen;
    m_owner = owner;
    // Close leaves this pointer alone when there is no canvas. A stale value would make ShowScreen
    // take the start screen for one already shown.
    m_pCurrentScreen = nullptr;
    m_nResult = 0;

    const CVRKScreenBase* start = FindStartScreen();
    const int width = start && start->GetStyle().m_nScreenWidth > 0 ? start->GetStyle().m_nScreenWidth : kDefaultWidth;
    const int height =
        start && start->GetStyle().m_nScreenHeight > 0 ? start->GetStyle().m_nScreenHeight : kDefaultHeight;

    m_canvas = new CScreenCanvasWnd(owner);
    m_canvas->setWindowTitle(ToQt(ExpandProjectVariables("%ProductName% Setup")));
    m_canvas->setFixedSize(width, height);
    if (const QScreen* desktop = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = desktop->geometry();
        // Centres on the owner's screen: a 497 wide canvas on a desktop 1920 wide starting at 0
        // lands at (1920 - 497) / 2 = 711. Adding area.left() matters for a second monitor, whose
        // area does not start at 0.
        m_canvas->move(area.left() + (area.width() - width) / 2, area.top() + (area.height() - height) / 2);
    }
    connect(m_canvas.data(), &CScreenCanvasWnd::closed, this, &CScreenController::OnCanvasClosed);

    if (ShowStartScreen() != kShown)
        Close();
    // The canvas stays open here and the event filter is not installed. With m_pLoop still null,
    // OnCanvasClosed does the clean-up itself.
    if (noLoop)
        return 0;

    QEventLoop loop;
    m_pLoop = &loop;
    // The loop is also the receiver, so this connection ends with it when Run returns.
    connect(owner, &QObject::destroyed, &loop, &QEventLoop::quit);
    qApp->installEventFilter(this);
    // The canvas may be gone already, for instance with an empty list. Entering the loop then
    // would wait for a quit that nobody sends.
    if (IsCanvasWindow())
        loop.exec();
    qApp->removeEventFilter(this);
    // The loop lives on this function's stack, so the pointer to it must not outlast the call.
    m_pLoop = nullptr;
    Close();
    return m_nResult;
}

// With a loop running this only ends it, and Run tears the preview down after exec returns.
void CScreenController::OnCanvasClosed() {
    if (m_pLoop)
        m_pLoop->quit();
    else
        Close();
}

bool CScreenController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_canvas && event->type() == CCanvasMessageEvent::EventType()) {
        const auto* message = static_cast<CCanvasMessageEvent*>(event);
        if (message->m_message != WM_SCREEN_END_PREVIEW)
            return false;
        // The value travels unsigned, so a posted -1 is turned back into -1 here and leaves
        // m_nResult as it was, while a posted 2 becomes the result of Run.
        if (intptr_t(message->m_wParam) >= 0)
            m_nResult = int(message->m_wParam);
        if (m_pLoop)
            m_pLoop->quit();
        return true;
    }
    // Keys are taken where the platform hands them to a window, once each.
    if (event->type() == QEvent::KeyPress && watched->isWindowType())
        return FilterKey(static_cast<QKeyEvent*>(event));
    return false;
}

// Returning true swallows the key. Messages are posted, not sent, so the screen acts on them after
// this key event has been dealt with.
bool CScreenController::FilterKey(QKeyEvent* key) {
    if (!m_canvas)
        return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        m_canvas->PostMessage(WM_SCREEN_KEY_ENTER, 0, 0);
        // Enter is let through as well as posted. The push button ignores it in its keyPressEvent,
        // so the key does not click twice.
        return false;
    }
    if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier)) {
        m_canvas->PostMessage(WM_SCREEN_KEY_SELECTALL, 0, 0);
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        m_canvas->PostMessage(WM_SCREEN_KEY_ESCAPE, 0, 0);
        return true;
    }
    // Qt gives letters their upper-case code, so Alt+n passes 'N'. Function and cursor keys have
    // codes far above 0x100 and drop out here.
    if ((key->modifiers() & Qt::AltModifier) && key->key() >= 0 && key->key() < 0x100)
        return DispatchMnemonic(key->key()) != 0;
    return false;
}

void CScreenController::Close() {
    if (!m_canvas)
        return;
    if (m_pCurrentScreen)
        m_pCurrentScreen->DestroyControlWindows();
    m_canvas->SetScreen(nullptr);
    // Every screen still tied to this canvas is detached, not just the current one, since screens
    // shown earlier were laid out on it too.
    if (m_pScreens)
        for (CVRKScreenBase* screen : *m_pScreens)
            if (screen && screen->GetCanvasWindow() == m_canvas.data())
                screen->DetachCanvasWindow();
    m_canvas->StopTimer();
    m_canvas->hide();
    m_canvas->disconnect(this);
    // Deletion is deferred because Close can run inside the canvas's own closed signal. The
    // pointer is cleared right after, as a QPointer would become null only once the object is
    // destroyed.
    m_canvas->deleteLater();
    m_canvas = nullptr;
    m_pCurrentScreen = nullptr;
}

int CScreenController::ShowScreen(CVRKScreenBase* screen, bool addToHistory) {
    if (!screen)
        return kNoScreen;
    if (screen == m_pCurrentScreen)
        return kShown;
    if (m_pCurrentScreen) {
        // History holds names, which GoBack looks up again. Two different screens that are both
        // outside the list share index -1 and record nothing.
        if (IndexOf(m_pCurrentScreen) != IndexOf(screen) && addToHistory)
            m_history.push_back(m_pCurrentScreen->GetName());
        m_pCurrentScreen->DestroyControlWindows();
    }
    m_pCurrentScreen = screen;
    if (!m_canvas)
        return kShown;
    // Stops the timer of the screen being left, so that its ticks do not reach the new one.
    m_canvas->StopTimer();
    screen->LoadStyleImages();
    m_canvas->SetScreen(screen);
    screen->Layout(m_canvas, 0, CRect{}, {0, 0});
    // Windows that draw what lies behind them (the themed glyphs) take the body's colour.
    const COLORREF body = screen->GetBackgroundColor(STYLE_CLR_BODY_BG);
    QPalette colours = m_canvas->palette();
    colours.setColor(QPalette::Window, QColor(VrkGetRValue(body), VrkGetGValue(body), VrkGetBValue(body)));
    m_canvas->setPalette(colours);
    screen->CreateControlWindows(m_canvas, {0, 0}, {0, 0});

    const int width = screen->GetStyle().m_nScreenWidth, height = screen->GetStyle().m_nScreenHeight;
    // A style size of 0 keeps the canvas's present size on that axis: 0 by 400 on a 497 by 362
    // canvas gives 497 by 400. The layout is repeated because the first one ran at the old size.
    if ((width && width != m_canvas->width()) || (height && height != m_canvas->height())) {
        m_canvas->setFixedSize(width ? width : m_canvas->width(), height ? height : m_canvas->height());
        screen->Layout(m_canvas, 0, CRect{}, {0, 0});
    }
    m_canvas->setWindowTitle(ToQt(screen->GetExpandedMessage("IDS_WINDOW_TITLE") + kTitleSuffix));
    screen->RunPreviewEvent("On Preload");

    const QWidget* mainWindow = m_owner ? m_owner->window() : nullptr;
    const bool iconic = mainWindow && mainWindow->isMinimized();
    if (!m_canvas->isVisible() && !m_nHidden && !iconic)
        m_canvas->show();
    for (const auto& control : screen->GetControls())
        control->SetVisible(control->IsVisible());

    // A focus window the screen already has wins; otherwise the first Tab stop is recorded, and
    // takes the keyboard only when the owner's window is not minimized.
    if (auto* focused = dynamic_cast<QWidget*>(screen->GetFocusedWindow())) {
        focused->setFocus();
    } else if (CPreviewWindow* first = m_canvas->GetNextTabItem(nullptr, false)) {
        screen->SetFocusedWindow(first);
        if (!iconic)
            first->SetFocus();
    }
    screen->SetDefaultButton();
    m_canvas->update();
    return kShown;
}

int CScreenController::ShowStartScreen() {
    if (!m_pScreens)
        return kNoScreen;
    if (m_pScreens->empty())
        return kNoMore;
    ShowScreen(FindStartScreen(), false);
    return kShown;
}

int CScreenController::ShowScreenByName(const std::string& name, bool addToHistory) {
    if (m_pScreens)
        for (CVRKScreenBase* screen : *m_pScreens)
            if (screen && screen->GetName() == name)
                return ShowScreen(screen, addToHistory);
    return kNoScreen;
}

int CScreenController::ShowNextScreen() {
    if (!m_pScreens)
        return kNoScreen;
    if (m_pScreens->empty())
        return kNoMore;
    if (!m_pCurrentScreen)
        return ShowStartScreen();
    const int index = IndexOf(m_pCurrentScreen);
    if (index < 0)
        return kNoScreen;
    // With three screens, index 2 gives 2 + 1 >= 3: the last screen stays up and the caller gets
    // kNoMore.
    if (size_t(index) + 1 >= m_pScreens->size())
        return kNoMore;
    CVRKScreenBase* next = (*m_pScreens)[size_t(index) + 1];
    return next ? ShowScreen(next, true) : kShown;
}

int CScreenController::ShowPreviousScreen() {
    if (!m_pScreens || m_pScreens->empty())
        return kNoScreen;
    if (!m_pCurrentScreen)
        return ShowStartScreen();
    const int index = IndexOf(m_pCurrentScreen);
    if (index < 0)
        return kNoScreen;
    // Unlike the end of the list, the start is not reported: the first screen stays and the answer
    // is kShown.
    if (index == 0)
        return kShown;
    CVRKScreenBase* previous = (*m_pScreens)[size_t(index) - 1];
    // This move is recorded too, so GoBack after it returns to the screen just left.
    return previous ? ShowScreen(previous, true) : kShown;
}

int CScreenController::GoBack() {
    if (m_history.empty())
        return kShown;
    // Copied, because pop_back destroys the string that back() refers to.
    const std::string name = m_history.back();
    m_history.pop_back();
    // Not recorded, or two calls in a row would swing between the same two screens. With A, B in
    // the history and C showing, the first call shows B and the second A.
    return ShowScreenByName(name, false);
}

int CScreenController::DispatchMnemonic(int character) {
    if (!m_canvas || !m_canvas->GetScreen())
        return 0;
    // Controls are asked in the screen's order, so the first of two sharing a mnemonic takes the
    // key.
    for (const auto& control : m_canvas->GetScreen()->GetControls())
        if (int handled = control->HandleMnemonic(char(character)))
            return handled;
    return 0;
}
