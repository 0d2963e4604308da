// The model of an installer window that the screen editor draws around the edited screen: a
// dialog frame and title bar with the caption, painted by the current style straight into an
// image. The dialog is never shown, so it neither appears on the desktop nor takes the focus,
// and it looks the same with or without a window manager.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

class CScreenShotSampleDlg : public QDialog {
    Q_OBJECT
public:
    explicit CScreenShotSampleDlg(QWidget* parent = nullptr);

    // The title bar's text; an empty caption gives an empty title bar.
    QString m_strCaption;

    // The whole window (frame, title bar, empty client area) WIDTH x HEIGHT pixels, 24 bits a pixel.
    QImage Render(int width, int height);
    // Where the client area lies inside the rendered window.
    QRect ClientRect(int width, int height);
    QRect TitleBarRect(int width);

private:
    int FrameWidth();
};
