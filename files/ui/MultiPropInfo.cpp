/*
 * Edits the names, folders, description and overwrite choice of several entries, with recursion
 * and match mode added for folder references. The text fields show what their string holders
 * contain, so code that changes a holder must also refresh its field; DoDataExchange carries just
 * the list, the check box and the radio buttons. OnBrowse writes the new folder and what follows
 * from it into the holders, not into the entries.
 */
#include "files/ui/MultiPropInfo.h"

#include "files/FileEntryText.h"
#include "files/ui/DesignView.h"
#include "files/ui/FilePropControls.h"
#include "files/ui/MultiPropTextField.h"
#include "model/document/DesignDoc.h"
#include "platform/PathSeparators.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/QtText.h"
#include "settings/ui/PreferencesQuestions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QString MultiPropEditTip(bool folder) {
    return folder ? QObject::tr("Edit this value in all selected folder references")
                  : QObject::tr("Edit this value in all selected files");
}

CMultiPropInfo::CMultiPropInfo(CDesignDoc& doc, CDesignView* view, bool folder, QWidget* parent)
    : CPropertyPage("General", parent), m_doc(doc), m_view(view), m_folder(folder) {
    const QString tip = MultiPropEditTip(folder);
    auto* sourceGroup = new QGroupBox(tr("Source"), this);
    auto* grid = new QGridLayout(sourceGroup);
    // Rows are numbered as they are added. Files get name 0, folder 1, description 2 and run-time
    // folder 3; folder references get folder 0, recurse 1, match buttons 2 to 4, mask 5,
    // description 6 and run-time folder 7.
    int row = 0;
    if (!folder)
        m_fields[fileName] = new CMultiPropTextField(m_FileName, sourceGroup, grid, row++, tr("File name:"), tip);
    // row is not advanced here because the browse button shares this row and advances it.
    m_fields[source] = new CMultiPropTextField(m_Source, sourceGroup, grid, row, tr("Local folder:"), tip);
    m_browse = MakePictureButton(sourceGroup, tr("Browse"), QStyle::SP_DirOpenIcon, tr("Browse for local folder"));
    grid->addWidget(m_browse, row++, 3);
    if (folder) {
        m_recurse = new QCheckBox(tr("&Recurse subfolders"), sourceGroup);
        m_recurse->setTristate(true);
        grid->addWidget(m_recurse, row++, 1);
        // The position of a button is its m_nMatchMode value, so this order must not change.
        const char* texts[] = {"&Matching files", "Files that do &not match", "&Leave unchanged"};
        for (int i = 0; i < 3; ++i) {
            m_match[i] = new QRadioButton(tr(texts[i]), sourceGroup);
            grid->addWidget(m_match[i], row++, 1);
        }
        // The mask takes the slot that the file name has for files, so m_fields is fully set in
        // both cases and can be looped over.
        m_fields[fileName] = new CMultiPropTextField(m_FileName, sourceGroup, grid, row++, tr("File mask:"), tip);
    }
    m_fields[desc] = new CMultiPropTextField(m_Desc, sourceGroup, grid, row++, tr("Description:"), tip);
    m_fields[rtSource] = new CMultiPropTextField(m_RTSource, sourceGroup, grid, row++, tr("Run-time folder:"), tip);
    auto* destGroup = new QGroupBox(tr("Destination"), this);
    auto* destGrid = new QGridLayout(destGroup);
    m_fields[dest] = new CMultiPropTextField(m_Dest, destGroup, destGrid, 0, tr("Install to:"), tip);
    m_overwrite = new QComboBox(destGroup);
    destGrid->addWidget(new QLabel(tr("Overwrite:"), destGroup), 1, 0);
    destGrid->addWidget(m_overwrite, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sourceGroup);
    layout->addWidget(destGroup);
    layout->addStretch(1);
    connect(m_browse, &QPushButton::clicked, this, &CMultiPropInfo::OnBrowse);
}

bool CMultiPropInfo::OnInitDialog() {
    for (CMultiPropTextField* field : m_fields) {
        field->m_help = &m_doc.m_HelpTopics;
        field->Refresh();
    }
    // Archive entries all run from the archive.
    if (m_nViewKind == 0) {
        // This changes the shown text but not the m_RTSource holder. It follows the loop because
        // Refresh would put the holder's description back in the box.
        m_fields[rtSource]->Box()->setText(QString::fromLatin1(kArchiveMarker));
        m_fields[rtSource]->SetEnabled(false);
    }
    FillOverwriteChoices(m_overwrite);
    // Inserting at 0 moves the standard choices up by one, so the first of them is at index 1.
    // m_nSelection is an index into this longer list.
    m_overwrite->insertItem(0, QString::fromLatin1(CMultiPropCombo::kUseOriginal));
    return CPropertyPage::OnInitDialog();
}

void CMultiPropInfo::DoDataExchange(CDataExchange& dx) {
    int selection = m_Overwrite.m_nSelection;
    DDX_CBIndex(dx, m_overwrite, selection);
    m_Overwrite.m_nSelection = selection;
    // For files the recurse box and the match buttons are null, so the exchange must stop here.
    if (!m_folder)
        return;
    int recurse = m_Recurse.m_nState;
    DDX_Check(dx, m_recurse, recurse);
    m_Recurse.m_nState = recurse;
    DDX_Radio(dx, {m_match[0], m_match[1], m_match[2]}, m_nMatchMode);
}

void CMultiPropInfo::OnBrowse() {
    UpdateData(true);
    // A mixed selection has no single folder to start from, so the document's base folder is used
    // unless one folder is already set for all.
    const std::string start =
        m_Source.m_nModifyMode == CMultiPropString::changeAll ? m_Source.m_strText : m_doc.GetBaseFolder(m_nViewKind);
    const std::string chosen = ChooseFilePropFolder(m_chooseFolder, start, this);
    // No holder has been given a new folder yet, so cancelling leaves the source and destination
    // as they were.
    if (chosen.empty())
        return;
    m_Source.m_nModifyMode = CMultiPropString::changeAll;
    m_Source.m_strText = chosen;
    m_fields[source]->Refresh();
    if (m_nViewKind != 0 && m_nViewKind != 1)
        return;
    std::string destination, runTime;
    if (!m_folder) {
        if (m_view && !m_FileName.m_CollectedValues.empty()) {
            const std::string sample = WithoutTrailingSeparators(chosen) + "\\" + m_FileName.m_CollectedValues.front();
            if (m_view->LookupNewFileDestination(sample, destination, runTime) == 1)
                destination.clear(), runTime.clear();
        }
        // Answering no keeps the new source folder but leaves the run-time folder and destination
        // alone. Folder references are not asked, and theirs follow directly.
        if (!ConfirmDestinationUpdate(m_doc.m_Preferences, this,
                                      "Would you like to update the destination to match with the new source "
                                      "location?"))
            return;
    }
    auto changeAll = [](CMultiPropString& holder, const std::string& text) {
        holder.m_nModifyMode = CMultiPropString::changeAll;
        holder.m_strText = text;
    };
    // In the archive list the run-time field shows the fixed marker, so the folder is changed for
    // the external list alone.
    if (m_nViewKind == 1) {
        changeAll(m_RTSource, RunTimeFolderFollowing(m_doc, chosen, runTime));
        m_fields[rtSource]->Refresh();
    }
    changeAll(m_Dest, DestinationFollowing(m_doc, chosen, m_nViewKind, destination));
    m_fields[dest]->Refresh();
}
