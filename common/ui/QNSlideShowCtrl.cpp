/*
 * Runs a slide show over a list of paths, decoding and scaling pictures for a display rectangle
 * and painting them with a painter the caller supplies. Navigation ends in ShowImage, which moves
 * the current index, loads through a small cache keyed by path, asks for a repaint and posts an
 * event. Draw only reads that cache, so a picture that was not loaded is not painted. Nothing here
 * starts a timer: the show and its fade advance through calls to Next and TransitionStep.
 */
#include "common/ui/QNSlideShowCtrl.h"

#include "common/FileInfoArray.h"
#include "common/ImageFileType.h"
#include "common/ui/ISImageQt.h"
#include "common/ui/PainterArea.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

QColor ToColor(COLORREF c) {
    return QColor(int(VrkGetRValue(c)), int(VrkGetGValue(c)), int(VrkGetBValue(c)));
}

} // namespace

CQNSlideShowCtrl::CQNSlideShowCtrl() = default;

CQNSlideShowCtrl::~CQNSlideShowCtrl() {
    m_playing = false;
}

void CQNSlideShowCtrl::UpdateInnerRect() {
    // The border takes one pixel on each side: a display rectangle of 100 by 80 leaves 98 by 78
    // for the picture.
    m_innerRect = m_showBorder ? m_displayRect.adjusted(1, 1, -1, -1) : m_displayRect;
}

// Cached pictures are already scaled, so a new inner size or enlarging rule makes them all stale.
void CQNSlideShowCtrl::DropCacheAndReload() {
    m_cache.clear();
    m_cacheOrder.clear();
    LoadImage(m_current);
}

void CQNSlideShowCtrl::SetDisplayRect(const QRect& rect) {
    if (rect == m_displayRect)
        return;
    const QSize before = m_innerRect.size();
    m_displayRect = rect;
    UpdateInnerRect();
    // A mere move keeps the cache, because DrawImage works out the position anew each time; only a
    // new size needs reloading.
    if (m_innerRect.size() != before)
        DropCacheAndReload();
}

void CQNSlideShowCtrl::SetShowBorder(bool show) {
    if (show == m_showBorder)
        return;
    m_showBorder = show;
    UpdateInnerRect();
    DropCacheAndReload();
}

void CQNSlideShowCtrl::SetNoEnlarge(bool noEnlarge) {
    if (noEnlarge == m_noEnlarge)
        return;
    m_noEnlarge = noEnlarge;
    DropCacheAndReload();
}

void CQNSlideShowCtrl::SetResizeMode(int mode) {
    // An unknown mode falls back to fitting.
    m_resizeMode = mode == stretch || mode == crop ? mode : fitKeepingAspect;
}

// A negative index appends. An index past the end first pads the list with empty paths: index 5 in
// a list of 3 grows it to 5 entries and then inserts, which makes 6. Returns the picture's index,
// or -1 when memory runs out.
int CQNSlideShowCtrl::AddImage(const std::string& path, int index) {
    try {
        if (index < 0) {
            m_images.push_back(path);
            return int(m_images.size()) - 1;
        }
        if (size_t(index) > m_images.size())
            m_images.resize(size_t(index));
        m_images.insert(m_images.begin() + index, path);
        return index;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

void CQNSlideShowCtrl::AddImages(const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        AddImage(path);
}

void CQNSlideShowCtrl::AddFolder(const std::string& folder, bool clearFirst, bool recursive) {
    const bool wasPlaying = m_playing;
    m_playing = false;
    if (clearFirst)
        RemoveAllImages();
    // Each mask is searched on its own, so the pictures are grouped in the order of the masks.
    for (const std::string& mask : m_fileMasks) {
        CFileInfoArray files;
        files.AddFolder(folder, mask, recursive, CFileInfoArray::noSort, false);
        for (const CFileInfo& file : files)
            AddImage(file.GetFilePath());
    }
    if (clearFirst && wasPlaying)
        m_playing = true;
}

bool CQNSlideShowCtrl::RemoveImage(int index) {
    if (index < 0 || index >= GetImageCount())
        return false;
    m_images.erase(m_images.begin() + index);
    if (m_images.empty()) {
        m_current = -1;
    } else if (index == m_current) {
        // The following picture, if there is one, has moved into the removed one's place, so the
        // same index is loaded again.
        LoadImage(m_current);
        Invalidate();
    }
    return true;
}

void CQNSlideShowCtrl::RemoveAllImages() {
    m_cache.clear();
    m_cacheOrder.clear();
    m_images.clear();
}

std::string CQNSlideShowCtrl::GetImagePath(int index) const {
    return index >= 0 && index < GetImageCount() ? m_images[size_t(index)] : std::string();
}

void CQNSlideShowCtrl::ShowImage(int index) {
    if (index < 0 || index >= GetImageCount())
        return;
    // The old index is kept as the picture to fade out. Loading has to come before the repaint
    // request, since Draw does not load.
    m_previous = m_current;
    m_current = index;
    LoadImage(index);
    Invalidate();
    Notify(CSlideShowEvent::imageShown);
}

bool CQNSlideShowCtrl::ShowImageWithTransition(int index) {
    if (index < 0 || index >= GetImageCount())
        return false;
    if (m_showTransitions) {
        // Set before ShowImage, so the first repaint starts with the old picture in full and the
        // new one invisible.
        m_outgoingOpacity = 255;
        m_incomingOpacity = 0;
    }
    ShowImage(index);
    return true;
}

void CQNSlideShowCtrl::Play(bool fromStart) {
    if (m_playing)
        return;
    m_playing = true;
    // Shuffling reorders the list itself, so m_current may stand for another path afterwards.
    if (m_shuffle)
        Shuffle();
    ShowImage(fromStart || m_current < 0 ? 0 : m_current);
    Notify(CSlideShowEvent::playStarted);
}

void CQNSlideShowCtrl::Next() {
    const int next = NextIndex();
    if (next >= 0) {
        ShowImage(next);
        return;
    }
    // The event is posted only if the show was playing; the last picture stays current either way.
    if (Stop())
        Notify(CSlideShowEvent::ranOffTheEnd);
}

// Stepping back from the first picture wraps to the last when looping; otherwise it ends playing,
// without an event.
void CQNSlideShowCtrl::Previous() {
    int index = m_current - 1;
    if (index < 0) {
        if (!m_loop) {
            m_playing = false;
            return;
        }
        index = GetImageCount() - 1;
    }
    ShowImage(index);
}

void CQNSlideShowCtrl::ShowRandom() {
    if (!m_images.empty())
        ShowImage(std::rand() % GetImageCount());
}

int CQNSlideShowCtrl::GoTo(int kind) {
    switch (kind) {
    case goFirst:
        ShowImage(0);
        break;
    case goLast:
        ShowImage(GetImageCount() <= 1 ? 0 : GetImageCount() - 1);
        break;
    case goNext:
        Next();
        break;
    case goPrevious:
        Previous();
        break;
    case goRandom:
        ShowRandom();
        break;
    default:
        break;
    }
    return m_current;
}

bool CQNSlideShowCtrl::Stop() {
    const bool wasPlaying = m_playing;
    m_playing = false;
    return wasPlaying;
}

// With three pictures, index 2 is followed by 0 when looping and by -1 otherwise; -1 tells Next
// that the end is reached.
int CQNSlideShowCtrl::NextIndex() const {
    if (m_current + 1 < GetImageCount())
        return m_current + 1;
    return m_loop && !m_images.empty() ? 0 : -1;
}

// Moves the fade on by one step and returns true once it is complete. With a step of 50 the fifth
// call reaches 250 in and 5 out, and the sixth overshoots, so both values are set to their exact
// ends.
bool CQNSlideShowCtrl::TransitionStep() {
    m_incomingOpacity += m_fadeStep;
    m_outgoingOpacity -= m_fadeStep;
    if (m_outgoingOpacity > 0 && m_incomingOpacity <= 254) {
        Invalidate();
        return false;
    }
    m_outgoingOpacity = 0;
    m_incomingOpacity = 255;
    Invalidate();
    return true;
}

// Draws paths at random from a pool until it is empty, so every entry keeps its place in the show
// exactly once.
void CQNSlideShowCtrl::Shuffle() {
    std::vector<std::string> pool;
    pool.swap(m_images);
    while (!pool.empty()) {
        const size_t pick = size_t(std::rand()) % pool.size();
        m_images.push_back(pool[pick]);
        pool.erase(pool.begin() + std::ptrdiff_t(pick));
    }
}

// Gives the rectangle a picture of w by h takes up. Fitting uses the smaller of the two scales:
// 800 by 400 in an inner area of 400 by 300 has scales 0.5 and 0.75, so it becomes 400 by 200 with
// 50 pixels free above.
QRect CQNSlideShowCtrl::ComputeImageRect(int w, int h) const {
    const QRect& inner = m_innerRect;
    const int W = inner.width(), H = inner.height();
    QRect result;
    switch (m_resizeMode) {
    case stretch:
        return inner;
    case crop:
        return QRect(inner.topLeft(), QSize(std::min(W, w), std::min(H, h)));
    default:
        break;
    }
    // Both sides must be smaller. If only one is, the other holds the scale at 1 or below, so the
    // general branch does not enlarge either.
    if (m_noEnlarge && w < W && h < H) {
        result = QRect(QPoint(inner.left() + (W - w) / 2, inner.top() + (H - h) / 2), QSize(w, h));
    } else {
        const double sx = w == 0 ? 1.0 : double(W) / w;
        const double sy = h == 0 ? 1.0 : double(H) / h;
        const double scale = std::min(sx, sy);
        // An inner rectangle without width or height ends here; LoadImageFile then finds it empty
        // and gives up.
        if (scale <= 0.0)
            return inner;
        const int sw = int(scale * w), sh = int(scale * h);
        result = QRect(QPoint(inner.left() + (W - sw) / 2, inner.top() + (H - sh) / 2), QSize(sw, sh));
    }
    // Right and bottom stay inside the inner rectangle.
    result.setRight(std::min(result.right(), inner.right()));
    result.setBottom(std::min(result.bottom(), inner.bottom()));
    return result;
}

// Decodes a file and brings it to its final size. Each early return leaves entry.picture null,
// which DrawImage skips.
void CQNSlideShowCtrl::LoadImageFile(const std::string& path, CachedImage& entry) const {
    CISImageEx& image = entry.image;
    image.FreePixels();
    if (image.LoadFile(path, true, GetImageTypeFromExtension(path), 0) != 0)
        return;
    // A GIF's transparent palette index becomes see-through; anything else is made RGBA as it is.
    const bool transparentGif = GetImageTypeFromExtension(path) == IS_TYPE_GIF && image.HasTransparentIndex() &&
                                image.ConvertToRGBAWithTransparency() == 0;
    if (!transparentGif && image.GetBitsPerPixel() != 32 && image.ConvertTo32Bit() != 0)
        return;
    entry.rect = ComputeImageRect(int(image.GetWidth()), int(image.GetHeight()));
    if (entry.rect.isEmpty())
        return;
    const uint32_t w = uint32_t(entry.rect.width()), h = uint32_t(entry.rect.height());
    const int rc = m_resizeMode == crop ? image.Crop(ISRect{0, 0, int32_t(w), int32_t(h)})
                                        : image.Resize(w, h, 0, false);
    if (rc == 0)
        entry.picture = ToQImage(image);
}

// Drops the entry that was first added longest ago, however recently it was shown. A path already
// listed is replaced without a second place in the order, which keeps both containers on the same
// paths.
void CQNSlideShowCtrl::AddToCache(const std::string& path, std::unique_ptr<CachedImage> entry) {
    m_cache[path] = std::move(entry);
    if (std::find(m_cacheOrder.begin(), m_cacheOrder.end(), path) != m_cacheOrder.end())
        return;
    m_cacheOrder.push_back(path);
    if (m_cacheOrder.size() > kCachedImages) {
        m_cache.erase(m_cacheOrder.front());
        m_cacheOrder.pop_front();
    }
}

void CQNSlideShowCtrl::LoadImage(int index) {
    const std::string path = GetImagePath(index);
    if (index < 0 || index >= GetImageCount() || m_cache.count(path))
        return;
    auto entry = std::make_unique<CachedImage>();
    LoadImageFile(path, *entry);
    // A failed load is cached too, so a broken file is not decoded again on every visit while its
    // entry lasts.
    AddToCache(path, std::move(entry));
}

void CQNSlideShowCtrl::Draw(QPainter& painter) {
    painter.save();
    if (m_opaqueBackground) {
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(ToColor(m_backColor));
        // Without a border the outline takes the background colour, so the edge pixels are covered
        // as well.
        painter.setPen(QPen(ToColor(m_showBorder ? m_borderColor : m_backColor), 1));
        painter.setBrush(ToColor(m_backColor));
        // The outline's right and bottom edges lie inside the rectangle, as a filled frame's do.
        painter.drawRect(m_displayRect.adjusted(0, 0, -1, -1));
    } else if (m_showBorder) {
        painter.setPen(QPen(ToColor(m_borderColor), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_displayRect.adjusted(0, 0, -1, -1));
    }
    // A call that arrives while the pictures are being drawn paints only the background and
    // border.
    if (!m_drawing) {
        m_drawing = true;
        if (!m_showTransitions) {
            DrawImage(painter, m_current, 255);
        } else {
            if (m_incomingOpacity <= 255)
                DrawImage(painter, m_current, m_incomingOpacity);
            if (m_outgoingOpacity >= 0)
                DrawImage(painter, m_previous, m_outgoingOpacity);
        }
        m_drawing = false;
    }
    painter.restore();
}

void CQNSlideShowCtrl::DrawImage(QPainter& painter, int index, int opacity) {
    const auto found = m_cache.find(GetImagePath(index));
    if (index < 0 || found == m_cache.end() || found->second->picture.isNull())
        return;
    const QImage& picture = found->second->picture;
    const QPoint position(m_innerRect.left() + (m_innerRect.width() - picture.width()) / 2,
                          m_innerRect.top() + (m_innerRect.height() - picture.height()) / 2);
    const QRect placed(position, picture.size());
    const QRect visible = placed & PainterClipBox(&painter);
    if (visible.isEmpty())
        return;
    painter.setOpacity(opacity / 255.0);
    // Only the part inside the clip box is drawn. Moving it back by the position gives picture
    // coordinates: with the picture at x 50 and the clip starting at 80, the source starts at 30.
    painter.drawImage(visible.topLeft(), picture, visible.translated(-position));
    painter.setOpacity(1.0);
}

void CQNSlideShowCtrl::Notify(int code) const {
    // The event is posted, so the receiver handles it from the event loop and not inside the call
    // that caused it; Qt then deletes it.
    if (m_notify)
        QCoreApplication::postEvent(m_notify.data(), new CSlideShowEvent(code, m_notifyParam));
}

void CQNSlideShowCtrl::Invalidate() const {
    // A repaint is requested only when the receiver is a widget, and m_displayRect is taken to be
    // in that widget's coordinates.
    if (auto* widget = qobject_cast<QWidget*>(m_notify.data()))
        widget->update(m_displayRect);
}
