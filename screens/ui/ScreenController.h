// Runs a live preview over a list of screens: makes the preview window, shows one screen at a
// time, keeps the names of the screens left by forward moves and, unless told otherwise, runs
// a nested event loop until the window closes or a result is posted to it.
#pragma once

#include "screens/ui/ScreenCanvasWnd.h"

#include <QObject>
#include <QPointer>
#include <string>
#include <vector>

class CVRKScreenBase;
class QEventLoop;

class CScreenController : public QObject {
    Q_OBJECT
public:
    // Results of Run.
    enum : int { kRunMissingArguments = 1, kRunNoCanvas = 3 };
    // Results of the moves between screens.
    enum : int { kShown = 0, kNoScreen = 1, kNoMore = 10 };
    // The client size of a screen whose style gives none.
    static constexpr int kDefaultWidth = 497;
    static constexpr int kDefaultHeight = 362;

    CScreenController();
    ~CScreenController() override;

    // 1 without a list or a live owner, 3 when the window cannot be made, 0 when the preview
    // started with NOLOOP set; otherwise, once the loop ends, the code posted with
    // WM_SCREEN_END_PREVIEW, or 0 when the window was closed another way.
    int Run(const std::vector<CVRKScreenBase*>* screens, QWidget* owner, const std::string& startScreen, int noLoop);
    // Destroys the current screen's control windows and the preview window.
    void Close();
    int ShowScreen(CVRKScreenBase* screen, bool addToHistory);
    int ShowStartScreen();
    int ShowScreenByName(const std::string& name, bool addToHistory);
    int ShowNextScreen();
    int ShowPreviousScreen();
    int GoBack();
    // The first non-zero answer of the current screen's controls to an Alt+key; 0 when none.
    int DispatchMnemonic(int character);

    // Set before Run: showing a screen never makes the window visible.
    void SetHidden(int hidden) { m_nHidden = hidden; }
    CScreenCanvasWnd* GetCanvas() const { return m_canvas.data(); }
    bool IsCanvasWindow() const { return m_canvas && m_canvas->IsWindow(); }
    CVRKScreenBase* GetCurrentScreen() const { return m_pCurrentScreen; }
    const std::vector<std::string>& GetHistory() const { return m_history; }

    // Appended to each screen's window title in the preview.
    static constexpr const char* kTitleSuffix = " (Preview)";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CVRKScreenBase* FindStartScreen() const;
    int IndexOf(const CVRKScreenBase* screen) const;
    bool FilterKey(QKeyEvent* key);
    void OnCanvasClosed();

    const std::vector<CVRKScreenBase*>* m_pScreens = nullptr;
    std::string m_strStartScreen;
    QPointer<QWidget> m_owner;
    QPointer<CScreenCanvasWnd> m_canvas;
    CVRKScreenBase* m_pCurrentScreen = nullptr;
    int m_nHidden = 0;
    std::vector<std::string> m_history;
    QEventLoop* m_pLoop = nullptr;
    int m_nResult = 0;
};
