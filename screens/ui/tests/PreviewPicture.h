// Saves what a person would see of a preview window: the client area inside a plain window
// frame with its caption, as a PNG under the build tree's test-screenshots/ folder. The
// offscreen platform draws no frame of its own.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWidget>

// The picture with frame and caption; the client area starts at kClientOffset.
inline QImage FramedPicture(QWidget& window) {
    constexpr int kBorder = 4, kCaption = 24;
    const QImage client = window.grab().toImage();
    QImage framed(client.width() + 2 * kBorder, client.height() + kCaption + 2 * kBorder, QImage::Format_RGB32);
    framed.fill(QColor(212, 208, 200));
    QPainter painter(&framed);
    painter.setPen(QColor(64, 64, 64));
    painter.drawRect(framed.rect().adjusted(0, 0, -1, -1));
    const QRect caption(kBorder, kBorder, client.width(), kCaption - 2);
    painter.fillRect(caption, QColor(10, 36, 106));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(caption.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, window.windowTitle());
    painter.drawImage(kBorder, kBorder + kCaption, client);
    return framed;
}

// Saves the framed picture by the name; true when written.
inline bool SaveFramedPicture(QWidget& window, const QString& name) {
    const QString folder = QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
    QDir().mkpath(folder);
    return FramedPicture(window).save(folder + "/" + name);
}
