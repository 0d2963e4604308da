// The thumbnail of a screen: a picture of the screen's preview as the setup shows it, frame and
// caption included, drawn scaled into the window. Pictures are captured once per screen and
// kept until the owner clears the cache or removes the current screen after an edit.
#pragma once

#include "common/ISImageEx.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class CVRKScreenBase;

// One cached picture.
struct CScreenPreviewData {
    // The screen's identity (never that of another screen, deleted or not): the cache key.
    uint64_t m_nScreen = 0;
    CISImageEx m_captured;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nDrawnWidth = 0;
    int m_nDrawnHeight = 0;
    CISImageEx m_scaled;
};

class CScreenPreviewWindow : public QWidget {
    Q_OBJECT
public:
    // Around the picture inside the window.
    static constexpr int kMargin = 5;

    explicit CScreenPreviewWindow(QWidget* parent = nullptr);
    ~CScreenPreviewWindow() override;

    // Shows the screen (null: nothing) once the window handles the request; returns at once. A
    // newer request replaces one not handled yet.
    void ShowScreen(CVRKScreenBase* screen);
    void ClearCache();
    // Forgets the current screen's picture, so that its next showing is captured anew.
    void RemoveScreen();

    const CScreenPreviewData* GetCurrent() const { return m_pCurrent; }
    size_t GetCacheSize() const { return m_cache.size(); }
    // Where the current picture is drawn, in window coordinates; empty without one.
    QRect GetPictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Fills PICTURE with the screen's preview; leaves it empty when that cannot be done.
    virtual void Capture(CVRKScreenBase& screen, CISImageEx& picture);

private:
    void OnShowScreen(CVRKScreenBase* screen);

    CScreenPreviewData* m_pCurrent = nullptr;
    // The screen of the newest showing request, and whether its handling is on the way.
    CVRKScreenBase* m_pPending = nullptr;
    bool m_bPosted = false;
    std::vector<std::unique_ptr<CScreenPreviewData>> m_cache;
};

// Captures a screen's preview off the visible desktop: runs the preview of a copy hidden and
// renders it with the window frame and caption into a 24-bit picture.
class CGetScreenShotInvisible {
public:
    // Frame and caption as the classic desktop draws them.
    static constexpr int kFrame = 4;
    static constexpr int kCaption = 18;

    void Capture(QWidget* owner, CVRKScreenBase& screen, CISImageEx& picture);
};
