// A window that shows an image file stretched to its client area, optionally with a
// one-pixel black frame. The image is loaded at the first paint and kept; a missing or
// unreadable file leaves the window empty (framed) and is tried again at every paint.
#pragma once

#include "common/ISImageEx.h"

#include <QWidget>
#include <memory>
#include <string>

class CStaticImage : public QWidget {
    Q_OBJECT
public:
    explicit CStaticImage(QWidget* parent = nullptr);
    ~CStaticImage() override;

    std::string m_strImagePath;
    bool m_bFrame = true;

    // Loads the file and fits it to the client size; false when it cannot be loaded.
    bool LoadImage();
    void FreeImage();
    bool IsLoaded() const { return m_bLoaded; }
    const CISImageEx* Image() const { return m_pImage.get(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<CISImageEx> m_pImage;
    bool m_bLoaded = false;
};
