// How the program's file dialogs open: large enough to show the folder's details, with the
// detail view's columns (Name, Size, Type, Date Modified) and the side bar's places as wide as
// their headings and entries, on the screen of the window that asked. Every Open and Save dialog
// the program shows is prepared here, whether it is built on the spot or asked for through the
// two functions below (which stand in for QFileDialog's own static ones).
#pragma once

#include <QFileDialog>
#include <QString>

class QWidget;

// Sizes the dialog for its screen and keeps its columns fitted to the folder shown, until the
// user sizes a column by hand. Call it before the dialog is shown.
void PrepareFileDialog(QFileDialog& dialog);

// QFileDialog::getOpenFileName and QFileDialog::getSaveFileName with a prepared dialog. A
// DIRECTORY that names a file starts the dialog in its folder with the file's name proposed.
QString GetOpenFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                        const QString& directory = QString(), const QString& filter = QString(),
                        QString* selectedFilter = nullptr, QFileDialog::Options options = {});
QString GetSaveFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                        const QString& directory = QString(), const QString& filter = QString(),
                        QString* selectedFilter = nullptr, QFileDialog::Options options = {});
