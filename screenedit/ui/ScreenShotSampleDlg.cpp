/*
 * Paints a frame and a title bar into an image, with this dialog as the widget from which the
 * style options take their palette and state. The frame width and the title bar height come from
 * the style, and ClientRect uses the same two as Render, so both agree.
 */
#include "screenedit/ui/ScreenShotSampleDlg.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionTitleBar>

CScreenShotSampleDlg::CScreenShotSampleDlg(QWidget* parent) : QDialog(parent), m_strCaption("Sample") {}

int CScreenShotSampleDlg::FrameWidth() { return style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this); }

QRect CScreenShotSampleDlg::TitleBarRect(int width) {
    QStyleOptionTitleBar option;
    option.initFrom(this);
    const int frame = FrameWidth();
    const int height = style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this);
    // A window narrower than its two frame sides gets width 0, not a negative one.
    return QRect(frame, frame, std::max(0, width - 2 * frame), height);
}

QRect CScreenShotSampleDlg::ClientRect(int width, int height) {
    const int frame = FrameWidth();
    const QRect title = TitleBarRect(width);
    // Both corners are inclusive. For 400 x 300 with a frame of 4 and a title bar of 24, the
    // corners are (4, 28) and (395, 295), an area of 392 x 268.
    return QRect(QPoint(frame, title.bottom() + 1), QPoint(width - frame - 1, height - frame - 1));
}

QImage CScreenShotSampleDlg::Render(int width, int height) {
    setWindowTitle(m_strCaption);
    if (!QApplication::windowIcon().isNull())
        setWindowIcon(QApplication::windowIcon());
    // At least one pixel each way, as a painter cannot work on a null image.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB888);
    image.fill(palette().color(QPalette::Window));
    QPainter painter(&image);

    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = QRect(0, 0, width, height);
    frame.lineWidth = FrameWidth();
    // A dialog that is not shown is never active, so the state is set by hand.
    frame.state |= QStyle::State_Active;
    style()->drawPrimitive(QStyle::PE_FrameWindow, &frame, &painter, this);

    QStyleOptionTitleBar title;
    title.initFrom(this);
    title.rect = TitleBarRect(width);
    title.text = m_strCaption;
    title.icon = windowIcon();
    title.titleBarFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    title.titleBarState = Qt::WindowActive;
    title.state |= QStyle::State_Active;
    title.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarSysMenu | QStyle::SC_TitleBarCloseButton;
    style()->drawComplexControl(QStyle::CC_TitleBar, &title, &painter, this);
    return image;
}
