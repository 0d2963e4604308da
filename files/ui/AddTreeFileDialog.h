// The Add Files dialog: a file dialog with an "Add Mode" choice below it: the selected files
// only, every file of the folder shown, or that folder with all its subfolders. For the two
// folder modes the file name box holds a placeholder, and only the folder of the returned
// path counts.
#pragma once

#include "platform/qt/QtFileDialog.h"

#include <QFileDialog>

#include <string>
#include <vector>

class QRadioButton;

class CAddTreeFileDialog : public QFileDialog {
    Q_OBJECT
public:
    enum Mode : int { onlySelectedFiles = 0, folderFiles = 1, folderTree = 2 };

    // FILTERS: the name filters in Qt's form ("All Files (*)"). The dialog lists FOLDER only, not
    // the folder a file dialog was last left in (ASIDE, made before the dialog, sees to it).
    CAddTreeFileDialog(QWidget* parent, const QString& title, const QString& folder, const QStringList& filters,
                       CFileDialogStateAside&& aside = CFileDialogStateAside());

    // Chosen after OK.
    int m_nAddMode = onlySelectedFiles;
    // The chosen paths as program text; a path the text cannot hold is left out and its
    // refusal (UnheldNameMessage) put in REFUSED instead.
    std::vector<std::string> GetPaths(std::vector<std::string>& refused) const;

    QRadioButton* ModeButton(int mode) const { return m_modes[mode]; }

private:
    void SetMode(int mode);

    QRadioButton* m_modes[3];
};
