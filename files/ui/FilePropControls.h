// Small pieces the file and folder-reference pages share: their text boxes with the insert
// commands each offers, the folder question, the refusal of a check, the overwrite list and
// where entries go when their local folder changes.
#pragma once

#include <QStyle>

#include <functional>
#include <string>

class CDesignDoc;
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

// Where entries taken from a new local FOLDER go. The run-time folder of an external entry:
// MAPPED (what the view's add-files map gives) when there is one, else the folder's place
// relative to the external base folder on the setup's drive. The destination: MAPPED when there
// is one, else a folder inside the Windows or System folder with its folder constant, any other
// relative to the base folder of LISTKIND (0 archive, 1 external) in the application folder.
std::string RunTimeFolderFollowing(const CDesignDoc& doc, const std::string& folder, const std::string& mapped);
std::string DestinationFollowing(const CDesignDoc& doc, const std::string& folder, int listKind,
                                 const std::string& mapped);
