#include "files/ui/FilePropInfo.h"

#include "common/ui/VRKEdit.h"
#include "files/AddFilesToProjectManager.h"
#include "files/FileListQueries.h"
#include "files/FilePropChecks.h"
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

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CFilePropInfo::CFilePropInfo(CDesignDoc& doc, CDesignView* view, QWidget* parent)
    : CPropertyPage("General", parent), m_doc(doc), m_view(view) {
    m_name = MakeFilePropEdit(this, 0);
    m_details = MakePictureButton(this, tr("Details"), QStyle::SP_FileDialogInfoView, tr("View file's properties"));
    m_source = MakeFilePropEdit(this, kInsertFolderPath | kInsertVariable);
    m_browse = MakePictureButton(this, tr("Browse"), QStyle::SP_DirOpenIcon, tr("Browse for local folder"));
    m_desc = MakeFilePropEdit(this, kInsertVariable | kCheckSpelling);
    m_rtLabel = new QLabel(tr("Run-time folder:"), this);
    m_rtSource = MakeFilePropEdit(this, kAllEditCommands);
    m_dest = MakeFilePropEdit(this, kInsertFolderPath | kInsertVariable);
    m_overwrite = new QComboBox(this);
    FillOverwriteChoices(m_overwrite);

    auto* source = new QGroupBox(tr("Source"), this);
    auto* sourceGrid = new QGridLayout(source);
    sourceGrid->addWidget(new QLabel(tr("File name:"), source), 0, 0);
    sourceGrid->addWidget(m_name, 0, 1);
    sourceGrid->addWidget(m_details, 0, 2);
    sourceGrid->addWidget(new QLabel(tr("Local folder:"), source), 1, 0);
    sourceGrid->addWidget(m_source, 1, 1);
    sourceGrid->addWidget(m_browse, 1, 2);
    sourceGrid->addWidget(new QLabel(tr("Description:"), source), 2, 0);
    sourceGrid->addWidget(m_desc, 2, 1, 1, 2);
    sourceGrid->addWidget(m_rtLabel, 3, 0);
    sourceGrid->addWidget(m_rtSource, 3, 1, 1, 2);
    auto* destination = new QGroupBox(tr("Destination"), this);
    auto* destGrid = new QGridLayout(destination);
    destGrid->addWidget(new QLabel(tr("Folder:"), destination), 0, 0);
    destGrid->addWidget(m_dest, 0, 1);
    destGrid->addWidget(new QLabel(tr("Overwrite:"), destination), 1, 0);
    destGrid->addWidget(m_overwrite, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(source);
    layout->addWidget(destination);
    layout->addStretch(1);

    connect(m_browse, &QPushButton::clicked, this, &CFilePropInfo::OnBrowse);
    connect(m_details, &QPushButton::clicked, this, &CFilePropInfo::OnDetails);
}

bool CFilePropInfo::OnInitDialog() {
    // The destination check takes the built-in constants' names as they are now.
    m_doc.SetBuiltInConstants();
    m_strOrigSource = m_strSource;
    m_strOrigName = m_strFileName;
    m_rtLabel->setEnabled(m_bExternal);
    m_rtSource->setEnabled(m_bExternal);
    std::vector<std::string> list;
    m_doc.GetFileDescriptions(list);
    m_desc->AddSearchStrings(list);
    list.clear();
    m_doc.GetDestinationFolders(list);
    m_dest->AddSearchStrings(list);
    m_source->SetFileSystemCompletion();
    return CPropertyPage::OnInitDialog();
}

void CFilePropInfo::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_name, m_strFileName);
    DDX_Text(dx, m_source, m_strSource);
    DDV_MaxChars(dx, m_source, m_strSource, 255);
    DDX_Text(dx, m_desc, m_strDesc);
    // An archive file's run-time folder is always the archive marker.
    if (m_bExternal) {
        DDX_Text(dx, m_rtSource, m_strRTSource);
    } else if (!dx.m_bSaveAndValidate) {
        m_rtSource->setText(QString::fromLatin1(kArchiveMarker));
    }
    DDX_Text(dx, m_dest, m_strDest);
    DDX_CBIndex(dx, m_overwrite, m_nOverwrite);
}

bool CFilePropInfo::Refuse(QWidget* control, const std::string& message) {
    return RefuseFilePropValue(control, message);
}

bool CFilePropInfo::OnKillActive() {
    if (m_name->text().isEmpty())
        return Refuse(m_name, "The filename cannot be empty.");
    if (m_source->text().isEmpty())
        return Refuse(m_source, "The local folder cannot be empty.");
    std::vector<std::string> constants;
    m_doc.GetBuiltInConstantNames(constants);
    std::string message = CheckDestinationFolder(FromQt(m_dest->text()), constants);
    if (!message.empty())
        return Refuse(m_dest, message);
    const std::string source = WithoutTrailingSeparators(FromQt(m_source->text()));
    m_source->setText(ToQt(source));
    if (m_bExternal) {
        message = CheckRunTimeSourceFolder(FromQt(m_rtSource->text()), constants);
        if (!message.empty())
            return Refuse(m_rtSource, message);
        m_rtSource->setText(ToQt(WithoutTrailingSeparators(FromQt(m_rtSource->text()))));
    }
    if (!AsciiEqualNoCase(source, m_strOrigSource)) {
        m_bMapChanged = true;
        if (m_view)
            m_view->GetAddFilesMap().ForgetFile(m_strOrigSource, m_strOrigName);
    }
    return CPropertyPage::OnKillActive();
}

void CFilePropInfo::OnBrowse() {
    UpdateData(true);
    const std::string chosen = ChooseFilePropFolder(m_chooseFolder, m_strSource, this);
    if (chosen.empty())
        return;
    const std::string path = WithoutTrailingSeparators(chosen) + "\\" + m_strFileName;
    if (!AsciiEqualNoCase(chosen, m_strSource)) {
        m_bMapChanged = true;
        if (m_view)
            m_view->GetAddFilesMap().ForgetFile(m_strSource, m_strFileName);
    }
    std::string dest, rtSource;
    if (m_view && m_view->LookupNewFileDestination(path, dest, rtSource) == 1) {
        ShowMessage("A file already exists in the project with the same path:\r\n" + path, "Notice",
                    MB_OK | MB_ICONERROR);
        return;
    }
    m_source->setText(ToQt(chosen));
    if (!ConfirmDestinationUpdate(m_doc.m_Preferences, this))
        return;
    if (m_bExternal)
        m_rtSource->setText(ToQt(!rtSource.empty() ? rtSource
                                                   : CDesignDoc::GetDefaultDestination(chosen, m_doc.GetBaseFolder(1),
                                                                                       "%SourceDrive%")));
    if (dest.empty())
        dest = m_doc.IsInWindowsOrSystemFolder(chosen)
                   ? m_doc.MapToFolderConstant(chosen)
                   : CDesignDoc::GetDefaultDestination(chosen, m_doc.GetBaseFolder(m_bExternal ? 1 : 0), "%AppFolder%");
    m_dest->setText(ToQt(dest));
}

std::string CFilePropInfo::DetailsPath() const {
    const std::string folder = WithoutTrailingSeparators(FromQt(m_source->text()));
    return m_doc.m_BuiltInConstants.ExpandSessionVariables(folder + "\\" + FromQt(m_name->text()));
}

void CFilePropInfo::OnDetails() {
    m_doc.SetBuiltInConstants();
    CFileInfoDialog dialog(DetailsPath(), this);
    dialog.DoModal();
}
