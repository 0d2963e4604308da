// A memory drawing surface over a 24-bit picture for one paint: a painting routine builds one
// over its target painter, draws into it with the painter it offers, may write raw pixel
// buffers into it (straight or alpha-blended), and the destructor copies the finished picture
// back to the target. Onto a target of 8 bits per pixel the picture goes back through a
// palette conversion instead.
//
// The picture has three bytes a pixel (blue, green, red) and rows padded to a multiple of four
// bytes. The pixel operations address it as a bottom-up picture: the pixel of the logical
// point (x, y) is column x - left, row y - top of the rectangle; over a top-down picture they
// refuse. They work in unscaled coordinates only.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstdint>
#include <memory>
#include <vector>

class CDIBSMemDC {
public:
    // Without a rectangle the target's clip box is covered. With a palette (at most 256
    // colours) an 8-bit target receives the picture in those colours, else in colours of the
    // picture's own choosing. An empty rectangle (or a memory surface that cannot be made)
    // leaves the object drawing straight on the target.
    CDIBSMemDC(QPainter* target, const QRect* rect, const std::vector<QRgb>* palette, bool copyBack,
               bool fillBackground, bool logicalCoordinates, bool topDown);
    ~CDIBSMemDC();
    CDIBSMemDC(const CDIBSMemDC&) = delete;
    CDIBSMemDC& operator=(const CDIBSMemDC&) = delete;

    // Where ordinary drawing goes: the memory surface, or the target when there is none.
    QPainter& Painter();

    // A top-down buffer of WIDTH x HEIGHT pixels of red, green, blue and alpha with its top-left
    // corner at POS, blended by its alpha.
    bool DrawRGBA(const uint8_t* pixels, int width, int height, QPoint pos);
    // The same under a global opacity (0-255).
    bool DrawRGBAWithOpacity(const uint8_t* pixels, int width, int height, QPoint pos, int opacity);
    // A top-down buffer of red, green and blue, copied without blending.
    bool DrawRGB(const uint8_t* pixels, int width, int height, QPoint pos);
    // The picture's pixels under (POS, WIDTH x HEIGHT) into a top-down red, green, blue buffer.
    bool ReadRGB(uint8_t* pixels, int width, int height, QPoint pos) const;

    bool IsValid() const { return m_valid; }
    bool HasBits() const { return !m_bits.empty(); }
    // The area of the target the picture covers (logical coordinates of the target).
    QRect Rect() const { return m_rect; }
    // Bytes of one picture row: three a pixel, rounded up to a multiple of four.
    int RowSize() const { return m_rowSize; }

private:
    enum class Blend { none, alpha, alphaWithOpacity };
    bool WritePixels(const uint8_t* pixels, int width, int height, QPoint pos, Blend blend, int opacity);
    // The row of the bottom-up picture that holds the area's bottom row; false when it lies
    // outside the picture (always for a top-down picture).
    bool FirstRowOfPicture(const QRect& area, int& pictureRow) const;
    // True (with the operation's result) when the pixels cannot be addressed.
    bool PixelOperationsUnavailable(bool& result) const;
    void CopyBackThroughPalette();

    QPainter* m_target;
    std::vector<QRgb> m_palette;
    bool m_hasPalette = false;
    std::vector<uint8_t> m_bits;
    QImage m_picture; // over m_bits
    QPainter m_painter;
    int m_rowSize = 0;
    int m_pictureHeight = 0; // negative for a top-down picture
    bool m_copyBack;
    bool m_logicalCoordinates;
    bool m_valid = false;
    bool m_scaledTarget = false; // the target maps by more than a shift
    QRect m_rect;       // logical coordinates of the target
    QRect m_deviceRect; // where the picture lands on the target's device
};

// Widening a rectangle to whole multiples of a mapping's extent. A step below 2 changes
// nothing; an exact positive multiple still moves one step, and 0 rounds down to -n.
int RoundDownToMultiple(int a, int n);
int RoundUpToMultiple(int a, int n);
