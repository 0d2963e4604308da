// The slide show drawing object of the windows layer: the program's slide show control painted
// into a picture of the display rectangle, which the canvas's painter then draws.
#pragma once

#include "common/ui/QNSlideShowCtrl.h"
#include "screens/SlideShowDrawing.h"

#include <QImage>

class CQtSlideShowDrawing : public CSlideShowDrawing {
public:
    void Configure(const CSlideShowSettings& settings) override;
    CRect GetDisplayRect() const override;
    void SetDisplayRect(const CRect& rect) override;
    void ShowImage(int index) override { m_show.ShowImage(index); }
    void Draw(CPainter& painter) override;

    const CQNSlideShowCtrl& GetShow() const { return m_show; }

    // Makes this kind for every slide show from now on.
    static void InstallAsDefault();

private:
    CQNSlideShowCtrl m_show;
    QImage m_picture;
};
