/*
 * Runs the general page of a single file: it loads and checks the name and folder, and reacts when
 * the folder changes. A change, whether typed or browsed, sets m_bMapChanged and makes the view's
 * add-files map forget the old entry. Browsing also looks up the new path in the project and may
 * let the destination follow. The view is optional, and without it the map and lookup steps are
 * skipped.
 */
#include "files/ui/FilePropInfo.h"

#include "common/ui/VRKEdit.h"
#include "files/AddFilesToProjectManager.h"
#include "files/ui/DesignView.h"
#include "files/ui/FileInfoDialog.h"
#include "files/ui/FilePropControls.h"
#include "model/document/DesignDoc.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/QtText.h"
#include "settings/ui/PreferencesQuestions.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

CFilePropInfo::CFilePropInfo(CDesignDoc& doc, CDesignView* view, QWidget* parent)
    : CEntryGeneralPage(doc, parent), m_view(view) {
    m_name = MakeFilePropEdit(this, 0);
    m_details = MakePictureButton(this, tr("Details"), QStyle::SP_FileDialogInfoView, tr("View file's properties"));
    auto* source = new QGroupBox(tr("Source"), this);
    auto* sourceGrid = new QGridLayout(source);
    sourceGrid->addWidget(new QLabel(tr("File name:"), source), 0, 0);
    sourceGrid->addWidget(m_name, 0, 1);
    sourceGrid->addWidget(m_details, 0, 2);
    AddSourceRow(sourceGrid, 1, kInsertFolderPath | kInsertVariable);
    AddDescAndRunTimeRows(sourceGrid, 2, kInsertVariable | kCheckSpelling);
    LayOut(source, kInsertFolderPath | kInsertVariable);

    connect(m_browse, &QPushButton::clicked, this, &CFilePropInfo::OnBrowse);
    connect(m_details, &QPushButton::clicked, this, &CFilePropInfo::OnDetails);
}

bool CFilePropInfo::OnInitDialog() {
    // These copies keep the opening values, since the exchange overwrites the members on saving
    // while OnKillActive still needs the old folder and name.
    m_strOrigSource = m_strSource;
    m_strOrigName = m_strFileName;
    return CEntryGeneralPage::OnInitDialog();
}

void CFilePropInfo::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_name, m_strFileName);
    DDX_Text(dx, m_source, m_strSource);
    DDV_MaxChars(dx, m_source, m_strSource, 255);
    ExchangeDescAndDestination(dx);
}

bool CFilePropInfo::OnKillActive() {
    if (m_name->text().isEmpty())
        return RefuseFilePropValue(m_name, "The filename cannot be empty.");
    if (!CheckSourceAndDestination() || !CheckRunTimeFolder())
        return false;
    // The comparison ignores ASCII case, so retyping C:\Data as c:\data does not count as a move.
    if (!AsciiEqualNoCase(FromQt(m_source->text()), m_strOrigSource)) {
        m_bMapChanged = true;
        if (m_view)
            m_view->GetAddFilesMap().ForgetFile(m_strOrigSource, m_strOrigName);
    }
    return CPropertyPage::OnKillActive();
}

void CFilePropInfo::OnBrowse() {
    const std::string chosen = ChooseSourceFolder();
    if (chosen.empty())
        return;
    const std::string path = WithoutTrailingSeparators(chosen) + "\\" + m_strFileName;
    if (!AsciiEqualNoCase(chosen, m_strSource)) {
        m_bMapChanged = true;
        if (m_view)
            m_view->GetAddFilesMap().ForgetFile(m_strSource, m_strFileName);
    }
    // Both strings stay empty when there is no view, and they are passed on to FollowSourceFolder
    // in that state.
    std::string dest, rtSource;
    // A result of 1 means the project already has this path; returning here leaves the source box
    // as it was.
    if (m_view && m_view->LookupNewFileDestination(path, dest, rtSource) == 1) {
        ShowMessage("A file already exists in the project with the same path:\r\n" + path, "Notice",
                    MB_OK | MB_ICONERROR);
        return;
    }
    m_source->setText(ToQt(chosen));
    // The new source folder stands whatever the answer is; the question decides just whether the
    // destination follows.
    if (ConfirmDestinationUpdate(m_doc.m_Preferences, this))
        FollowSourceFolder(chosen, dest, rtSource);
}

std::string CFilePropInfo::DetailsPath() const {
    // Both parts are read from the edits, so text that has been typed but not yet saved counts
    // too.
    const std::string folder = WithoutTrailingSeparators(FromQt(m_source->text()));
    return m_doc.ExpandDesignTimePath(folder + "/" + FromQt(m_name->text()));
}

void CFilePropInfo::OnDetails() {
    // The constants are set before DetailsPath expands the path, because the expansion works on
    // the same document.
    m_doc.SetBuiltInConstants();
    CFileInfoDialog dialog(DetailsPath(), this);
    dialog.DoModal();
}
