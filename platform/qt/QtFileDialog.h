// How the program's file dialogs open: large enough to show the folder's details, with the
// detail view's columns (Name, Size, Type, Date Modified) and the side bar's places as wide as
// their headings and entries, on the screen of the window that asked. Every Open and Save dialog
// the program shows is prepared here, whether it is built on the spot or asked for through the
// two functions below (which stand in for QFileDialog's own static ones).
#pragma once

#include <QFileDialog>
#include <QString>
#include <QVariant>

#include <string>
#include <utility>
#include <vector>

class QWidget;

// Qt's file dialog, as it is made, first goes to the folder a file dialog was last left in (this
// process's last one, else the one the user's Qt settings name, which every Qt program shares)
// and lists it whole, and only then the folder it is given: the folder asked for waits for a
// listing it never shows (a dialog after one left in a folder of 100,000 files took seconds to
// show its own few). A dialog made while one of these lives finds no saved state to go back
// to and lists only its own folder; ApplyTo then gives it the saved places, history, view and
// columns, and puts the state back for the dialogs after it. For a dialog given a folder.
class CFileDialogStateAside {
public:
    CFileDialogStateAside();
    // Puts the state back if ApplyTo did not.
    ~CFileDialogStateAside();
    CFileDialogStateAside(const CFileDialogStateAside&) = delete;
    CFileDialogStateAside& operator=(const CFileDialogStateAside&) = delete;

    void ApplyTo(QFileDialog& dialog);

private:
    void PutBack();

    std::vector<std::pair<QString, QVariant>> m_kept;
    bool m_putBack = false;
};

// Sizes the dialog for its screen and keeps its columns fitted to the folder shown, until the
// user sizes a column by hand. Call it before the dialog is shown.
void PrepareFileDialog(QFileDialog& dialog);

// Shows DIALOG until the user chooses a file whose name the program's text can hold, and gives
// that name as program text; empty when the user cancels. A name the text cannot hold (a
// Cyrillic letter where the text is code page 1252) could not be named again, so it is refused
// by name and the dialog shown again where the user left it, never kept as "?".
std::string ChosenFileName(QFileDialog& dialog);

// The files chosen in DIALOG (several may be) as program text, after it was shown. A name the
// text cannot hold is left out and named in REFUSED, as UnheldNameMessage gives it.
std::vector<std::string> ChosenFileNames(const QFileDialog& dialog, std::vector<std::string>& refused);

// QFileDialog::getOpenFileName and QFileDialog::getSaveFileName with a prepared dialog, giving
// the name as ChosenFileName does. A DIRECTORY that names a file starts the dialog in its
// folder with the file's name proposed.
std::string GetOpenFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                            const QString& directory = QString(), const QString& filter = QString(),
                            QString* selectedFilter = nullptr, QFileDialog::Options options = {});
std::string GetSaveFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                            const QString& directory = QString(), const QString& filter = QString(),
                            QString* selectedFilter = nullptr, QFileDialog::Options options = {});
