// A slide show on a custom screen: a rectangle that shows a list of image files one after the
// other. It has no window of its own; in a preview or the editor it hands its images and
// settings to a drawing object and paints that on the canvas. The build gathers its images.
#pragma once

#include "screens/SlideShowDrawing.h"
#include "screens/VRKCtrlBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CVRKCtrlSlideShow : public CVRKCtrlBase {
    VRK_DECLARE_SERIAL(CVRKCtrlSlideShow)
public:
    // How an image is fitted into the rectangle.
    enum EResizeMode : int32_t { kProportional = 0, kStretch = 1, kCrop = 2 };

    CVRKCtrlSlideShow();
    ~CVRKCtrlSlideShow() override;
    CVRKCtrlSlideShow(const CVRKCtrlSlideShow&) = delete;
    CVRKCtrlSlideShow& operator=(const CVRKCtrlSlideShow&) = delete;

    void Serialize(CArchive& ar) override;
    int ReadXML(CQNXMLDocument& doc) override;
    int WriteXML(CXMLOutput out, int rectFlag) override;
    // A hidden slide show's rectangle is repainted at once.
    void SetVisible(int visible) override;
    // Configures the drawing object; no window is made.
    void CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) override;
    void DestroyPreviewWindow() override { m_bDisplayRectSet = false; }
    void Paint(CScreenCanvas* context, CPainter& painter, CPoint offset) override;
    // Appends the image files in order up to the first that does not exist; the build cannot
    // carry a missing image, and the files after it are left for the user to sort out.
    void CollectImageFiles(std::vector<std::string>& files) const override;
    // The same, telling whether every file exists.
    bool CollectExistingImageFiles(std::vector<std::string>& files) const;

    // The drawing object the show was last configured with, or null (no display).
    CSlideShowDrawing* GetDrawing() const { return m_drawing.get(); }
    bool IsDisplayRectSet() const { return m_bDisplayRectSet; }

    std::vector<std::string> m_ImageFiles;
    int32_t m_nTransparentBackground = 0;
    COLORREF m_BackColor = 0;
    int32_t m_nShowBorder = 0;
    COLORREF m_BorderColor = 0;
    int32_t m_nResizeMode = kProportional;
    uint32_t m_nTimer = 3000;
    // Kept and saved; the show starts by itself in the setup, not in the editor's preview.
    int32_t m_nAutoStart = 1;
    int32_t m_nLoop = 1;
    int32_t m_nShuffle = 0;
    int32_t m_nShowTransitions = 0;
    int32_t m_nNoEnlarge = 0;

private:
    static const CFieldTable<CVRKCtrlSlideShow>& TypeFields();

    std::unique_ptr<CSlideShowDrawing> m_drawing;
    bool m_bDisplayRectSet = false;
    CControlHost* m_pOwner = nullptr;
};
