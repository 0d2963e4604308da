/*
 * Builds configured edits and buttons, asks for folders, reports refused values and works out
 * default target folders for pages that share these steps. The functions keep no state: what they
 * need comes in as arguments, and new widgets belong to the parent passed in.
 */
#include "files/ui/FilePropControls.h"

#include "common/ui/VRKEdit.h"
#include "model/document/DesignDoc.h"
#include "platform/Prompt.h"
#include "shell/ui/ShellFolderDialog.h"

#include <QComboBox>
#include <QPushButton>

CVRKEdit* MakeFilePropEdit(QWidget* parent, unsigned commands) {
    auto* edit = new CVRKEdit(parent);
    // Each flag is assigned from its bit, so an edit has exactly the commands asked for. For
    // example, kInsertFolderPath | kInsertVariable is 0x5 and leaves file paths, file references
    // and spell checking off; 0 turns off all five.
    edit->m_bInsertVariable = commands & kInsertVariable;
    edit->m_bInsertFilePath = commands & kInsertFilePath;
    edit->m_bInsertFolderPath = commands & kInsertFolderPath;
    edit->m_bInsertFileReference = commands & kInsertFileReference;
    edit->m_bSpellCheck = commands & kCheckSpelling;
    return edit;
}

QPushButton* MakePictureButton(QWidget* parent, const QString& text, QStyle::StandardPixmap picture, const QString& tip) {
    auto* button = new QPushButton(parent->style()->standardIcon(picture), text, parent);
    button->setToolTip(tip);
    return button;
}

std::string ChooseFilePropFolder(const std::function<std::string(const std::string&)>& choose,
                                 const std::string& start, QWidget* parent) {
    if (choose)
        return choose(start);
    CShellFolderDialog dialog("Select Folder", start.c_str(), parent);
    return dialog.DoModal() == IDOK ? dialog.GetFolderPath() : std::string();
}

bool RefuseFilePropValue(QWidget* control, const std::string& message) {
    ShowMessage(message, "Notice", MB_OK | MB_ICONEXCLAMATION);
    if (control)
        control->setFocus();
    // The constant result lets a page's check show the message and refuse in one return statement.
    return false;
}

void FillOverwriteChoices(QComboBox* list) {
    list->clear();
    // The position in the list serves as the stored value, so the order of these texts must not
    // change.
    for (const char* text : {"Overwrite if existing file is same or older", "Overwrite if existing file is older",
                             "Always overwrite existing file", "Never overwrite existing file", "Ask the user"})
        list->addItem(QObject::tr(text));
}

std::string RunTimeFolderFollowing(const CDesignDoc& doc, const std::string& folder, const std::string& mapped) {
    if (!mapped.empty())
        return mapped;
    return CDesignDoc::GetDefaultDestination(folder, doc.GetBaseFolder(1), "%SourceDrive%");
}

std::string DestinationFollowing(const CDesignDoc& doc, const std::string& folder, int listKind,
                                 const std::string& mapped) {
    if (!mapped.empty())
        return mapped;
    // The Windows and System folders are tested before the general rule, which would otherwise
    // place such a folder under %AppFolder%.
    if (doc.IsInWindowsOrSystemFolder(folder))
        return doc.MapToFolderConstant(folder);
    return CDesignDoc::GetDefaultDestination(folder, doc.GetBaseFolder(listKind), "%AppFolder%");
}
