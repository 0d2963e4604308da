// A window-less drawing object that shows one image at a time from a list of image files in a
// display rectangle of some window: it loads and fits the images, keeps the five most recently
// loaded ones, draws background, border and the current image, steps through the list (next,
// previous, first, last, random, shuffle, loop), keeps the state of a fade between two images
// and tells a notification object when it changed.
#pragma once

#include "common/ISImageEx.h"
#include "platform/SystemColors.h"

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QPainter;

// What the control posts to its notification object: a code and the notification parameter.
class CSlideShowEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 89);
    enum Code : int { playStarted = 0, ranOffTheEnd = 2, imageShown = 3 };
    CSlideShowEvent(int code, intptr_t param) : QEvent(kType), m_code(code), m_param(param) {}
    const int m_code;
    const intptr_t m_param;
};

class CQNSlideShowCtrl {
public:
    enum ResizeMode : int { fitKeepingAspect = 0, stretch = 1, crop = 2 };
    enum GoToKind : int { goFirst = 0, goLast = 1, goNext = 2, goPrevious = 3, goRandom = 4 };
    static constexpr size_t kCachedImages = 5;

    CQNSlideShowCtrl();
    virtual ~CQNSlideShowCtrl();
    CQNSlideShowCtrl(const CQNSlideShowCtrl&) = delete;
    CQNSlideShowCtrl& operator=(const CQNSlideShowCtrl&) = delete;

    // Settings. The display rectangle, the border and the no-enlarge flag drop the cached
    // images and reload the current one when they change what an image is fitted to.
    void SetDisplayRect(const QRect& rect);
    QRect GetDisplayRect() const { return m_displayRect; }
    QRect GetInnerRect() const { return m_innerRect; }
    void SetShowBorder(bool show);
    void SetBorderColor(COLORREF colour) { m_borderColor = colour; }
    void SetOpaqueBackground(bool opaque) { m_opaqueBackground = opaque; }
    void SetBackColor(COLORREF colour) { m_backColor = colour; }
    void SetNoEnlarge(bool noEnlarge);
    // 1 and 2 are kept, any other value becomes 0; cached images stay as they were fitted.
    void SetResizeMode(int mode);
    int GetResizeMode() const { return m_resizeMode; }
    void SetLoop(bool loop) { m_loop = loop; }
    void SetShuffle(bool shuffle) { m_shuffle = shuffle; }
    void SetShowTransitions(bool show) { m_showTransitions = show; }
    // Kept for the owner that drives the playback; the control itself does not time anything.
    void SetInterval(int milliseconds) { m_interval = milliseconds; }
    int GetInterval() const { return m_interval; }
    void SetNotifyWnd(QObject* window) { m_notify = window; }
    void SetNotifyParam(intptr_t param) { m_notifyParam = param; }
    QObject* GetNotifyHwnd() const { return m_notify.data(); }

    // The image list. AddImage appends for index -1 (or any negative index) and returns the new
    // index; another index inserts there, an index past the end first extending the list with
    // empty paths.
    int AddImage(const std::string& path, int index = -1);
    void AddImages(const std::vector<std::string>& paths);
    // Every file of the folder that matches a file mask, mask by mask (all BMP files first, GIF
    // files last), optionally with its subfolders.
    void AddFolder(const std::string& folder, bool clearFirst, bool recursive);
    bool RemoveImage(int index);
    void RemoveAllImages();
    int GetImageCount() const { return int(m_images.size()); }
    std::string GetImagePath(int index) const;
    std::string GetCurrentImagePath() const { return GetImagePath(m_current); }
    int GetCurrentIndex() const { return m_current; }
    int GetPreviousIndex() const { return m_previous; }
    bool IsPlaying() const { return m_playing; }
    const std::vector<std::string>& GetImageList() const { return m_images; }
    const std::vector<std::string>& GetFileMasks() const { return m_fileMasks; }

    // Playback.
    void ShowImage(int index);
    bool ShowImageWithTransition(int index);
    void Play(bool fromStart);
    void Next();
    void Previous();
    void ShowRandom();
    int GoTo(int kind);
    // Clears the playing flag; whether it had been set.
    bool Stop();
    int NextIndex() const;
    // One fade step: the incoming image grows more opaque, the outgoing one less; true when the
    // fade has finished.
    bool TransitionStep();
    int GetIncomingOpacity() const { return m_incomingOpacity; }
    int GetOutgoingOpacity() const { return m_outgoingOpacity; }
    void LoadImage(int index);

    // Paints background or border, then the current image (and during a fade the previous one).
    void Draw(QPainter& painter);

    // The rectangle an image of W x H gets in the inner rectangle under the current settings.
    QRect ComputeImageRect(int w, int h) const;
    // Whether the image of the path is cached, and the paths cached, oldest first.
    bool IsCached(const std::string& path) const { return m_cache.count(path) != 0; }
    std::vector<std::string> GetCacheOrder() const { return {m_cacheOrder.begin(), m_cacheOrder.end()}; }

private:
    struct CachedImage {
        CISImageEx image;
        QImage picture; // what is drawn, made once when the image is loaded
        QRect rect;
    };

    void DropCacheAndReload();
    void UpdateInnerRect();
    void LoadImageFile(const std::string& path, CachedImage& entry) const;
    void AddToCache(const std::string& path, std::unique_ptr<CachedImage> entry);
    void DrawImage(QPainter& painter, int index, int opacity);
    void Shuffle();
    void Notify(int code) const;
    void Invalidate() const;

    std::map<std::string, std::unique_ptr<CachedImage>> m_cache;
    std::deque<std::string> m_cacheOrder;
    int m_previous = -1;
    bool m_noEnlarge = false;
    bool m_opaqueBackground = false;
    COLORREF m_backColor = 0;
    bool m_showBorder = true;
    COLORREF m_borderColor = 0;
    std::vector<std::string> m_fileMasks{"*.bmp", "*.jpg", "*.pcx", "*.png", "*.tga", "*.tif", "*.gif"};
    std::vector<std::string> m_images;
    bool m_loop = false;
    bool m_shuffle = false;
    bool m_drawing = false;
    QRect m_displayRect;
    QRect m_innerRect;
    int m_resizeMode = fitKeepingAspect;
    int m_current = -1;
    QPointer<QObject> m_notify;
    int m_interval = 3000;
    bool m_playing = false;
    bool m_showTransitions = false;
    int m_fadeStep = 1;
    int m_outgoingOpacity = 255;
    int m_incomingOpacity = 0;
    intptr_t m_notifyParam = 0;
};
