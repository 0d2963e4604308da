// What a window test does as a user would: typing into a widget and answering a file dialog.
// Header only: the programs without Qt (fuzz targets, benchmarks) never include it.
#pragma once

#include "platform/qt/ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

// Types TEXT into the widget key by key, a "\r" as the Return key.
inline void Type(QWidget& editor, const QString& text) {
    editor.setFocus();
    for (const QChar c : text) {
        const int key = c == '\r' ? int(Qt::Key_Return) : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&editor, &press);
    }
}

// The next file dialog is answered with PATH.
inline void AnswerFileDialog(const std::string& path) {
    WhenModalShown([path](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr) << "a file dialog opens";
        dialog->selectFile(QString::fromStdString(path));
        static_cast<QDialog*>(dialog)->accept();
    });
}
