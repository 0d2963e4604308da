// Small pieces the file and folder-reference pages share: their text boxes with the insert
// commands each offers, the folder question, the refusal of a check and the overwrite list.
#pragma once

#include <QStyle>

#include <functional>
#include <string>

class CVRKEdit;
class QComboBox;
class QPushButton;
class QWidget;

// The commands a text box keeps (spell checking counts as one).
enum FilePropEditCommands : unsigned {
    kInsertVariable = 0x1,
    kInsertFilePath = 0x2,
    kInsertFolderPath = 0x4,
    kInsertFileReference = 0x8,
    kCheckSpelling = 0x10,
    kAllEditCommands = 0x1F,
};
CVRKEdit* MakeFilePropEdit(QWidget* parent, unsigned commands);

// A button with a picture and a tip.
QPushButton* MakePictureButton(QWidget* parent, const QString& text, QStyle::StandardPixmap picture, const QString& tip);

// The folder CHOOSE gives (the "Select Folder" dialog when unset); empty when cancelled.
std::string ChooseFilePropFolder(const std::function<std::string(const std::string&)>& choose,
                                 const std::string& start, QWidget* parent);

// Shows the message of a failed check ("Notice", exclamation), focuses the control; false.
bool RefuseFilePropValue(QWidget* control, const std::string& message);

// The overwrite choices in value order.
void FillOverwriteChoices(QComboBox* list);
