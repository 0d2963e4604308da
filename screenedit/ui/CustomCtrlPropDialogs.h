// The one way the screen editor opens a custom-screen control's property dialog: the dialog of
// the control's type, modal, on the control and its screen. Types whose dialog does not exist
// yet report so and the editor leaves the control as it is.
#pragma once

class CVRKCtrlBase;
class CVRKScreenBase;
class CVRKPackage;
class QWidget;
template <class T>
class CObjectList;

enum ECustomCtrlDialogResult : int {
    kCustomCtrlNoDialog = 0,
    kCustomCtrlDialogOK = 1,
    kCustomCtrlDialogCancel = 2,
};

// Shows the dialog and, after OK, applies it to the control (the package tree dialog stores
// its tree itself). PACKAGES (may be null) is the project's package list, which the package
// tree dialog offers.
int ShowCustomCtrlPropDialog(CVRKCtrlBase& control, CVRKScreenBase& screen, const CObjectList<CVRKPackage>* packages,
                             QWidget* parent);
