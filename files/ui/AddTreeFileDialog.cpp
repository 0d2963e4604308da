/*
 * A file-open dialog with three extra radio buttons that choose between the selected files, a
 * whole folder and a folder tree. The constructor sets up the dialog and the buttons, then enters
 * the first mode. SetMode keeps the choice, the kind of name the dialog accepts and the text in
 * its name field in step. After the dialog closes, GetPaths collects the names.
 */
#include "files/ui/AddTreeFileDialog.h"

#include "platform/qt/QtFileDialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Indexed by mode. Qt takes an empty file name as an answer only if there is a selection, so the
// folder modes put a text in the field.
const char* const kPlaceholders[3] = {"", "All Files in Folder", "All Files in Tree"};

} // namespace

CAddTreeFileDialog::CAddTreeFileDialog(QWidget* parent, const QString& title, const QString& folder,
                                       const QStringList& filters, CFileDialogStateAside&& aside)
    : QFileDialog(parent, title, folder) {
    // Comes before the dialog's own settings, so those below have the last word.
    aside.ApplyTo(*this);
    // Our own widgets go below the file list, so the dialog is Qt's, never the desktop's.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilters(filters);
    setLabelText(QFileDialog::Accept, tr("Add"));
    auto* box = new QGroupBox(tr("Add Mode"), this);
    auto* column = new QVBoxLayout(box);
    auto* group = new QButtonGroup(this);
    const char* const captions[3] = {"Selected files only", "All files in this folder",
                                     "All files in this folder and all sub folders"};
    for (int mode = 0; mode < 3; ++mode) {
        m_modes[mode] = new QRadioButton(tr(captions[mode]), box);
        // Names the buttons 1064 to 1066, in the order of the modes.
        m_modes[mode]->setObjectName(QString::number(1064 + mode));
        group->addButton(m_modes[mode], mode);
        column->addWidget(m_modes[mode]);
    }
    // The box joins the layout as a new last row across all columns; the cast guards against a
    // layout that is no grid.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
    connect(group, &QButtonGroup::idClicked, this, &CAddTreeFileDialog::SetMode);
    m_modes[onlySelectedFiles]->setChecked(true);
    // idClicked answers to clicks and not to setChecked, so the first mode has to be entered by
    // hand.
    SetMode(onlySelectedFiles);
    PrepareFileDialog(*this);
}

// The mode doubles as an index into kPlaceholders and so must be 0 to 2, which the button ids
// guarantee.
void CAddTreeFileDialog::SetMode(int mode) {
    m_nAddMode = mode;
    // Selected files must exist; a folder mode takes the placeholder name as it stands.
    setFileMode(mode == onlySelectedFiles ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
    selectFile(kPlaceholders[mode]);
}

// Names that cannot be used are handed back through refused, so the caller has to look at both
// lists.
std::vector<std::string> CAddTreeFileDialog::GetPaths(std::vector<std::string>& refused) const {
    return ChosenFileNames(*this, refused);
}
