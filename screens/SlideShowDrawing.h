// What a slide show control draws through: an object that holds the image list and the show's
// settings and paints the current image into the control's rectangle. The window layer makes
// the real one; without it (no display) a slide show keeps its settings and draws nothing.
#pragma once

#include "platform/Geometry.h"
#include "platform/Painter.h"
#include "platform/SystemColors.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CControlHost;

// Everything the control hands to the drawing object before it first paints.
struct CSlideShowSettings {
    bool opaqueBackground = true;
    COLORREF backColor = 0;
    bool showBorder = false;
    COLORREF borderColor = 0;
    bool loop = true;
    CRect displayRect;
    bool noEnlarge = false;
    int resizeMode = 0;
    bool showTransitions = false;
    // The window that hears about the show (the canvas), and what it is told with.
    CControlHost* notifyWindow = nullptr;
    unsigned interval = 3000;
    intptr_t notifyParam = 0;
    bool shuffle = false;
    std::vector<std::string> images;
};

class CSlideShowDrawing {
public:
    virtual ~CSlideShowDrawing() = default;
    // Drops the images it had and takes the settings, the images appended in order.
    virtual void Configure(const CSlideShowSettings& settings) = 0;
    virtual CRect GetDisplayRect() const = 0;
    virtual void SetDisplayRect(const CRect& rect) = 0;
    virtual void ShowImage(int index) = 0;
    // Paints background, border and the current image in the display rectangle.
    virtual void Draw(CPainter& painter) = 0;

    using Factory = std::unique_ptr<CSlideShowDrawing> (*)();
    // A new drawing object of the installed kind, or null when none is installed.
    static std::unique_ptr<CSlideShowDrawing> Create();
    // Installs a maker and returns the one it replaces; null removes it.
    static Factory Install(Factory factory);
};
