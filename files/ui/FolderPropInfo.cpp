#include "files/ui/FolderPropInfo.h"

#include "common/FileMask.h"
#include "common/ui/VRKEdit.h"
#include "files/FileListQueries.h"
#include "files/FilePropChecks.h"
#include "files/ui/FilePropControls.h"
#include "model/document/DesignDoc.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CFolderPropInfo::CFolderPropInfo(CDesignDoc& doc, QWidget* parent) : CPropertyPage("General", parent), m_doc(doc) {
    m_source = MakeFilePropEdit(this, kAllEditCommands);
    m_browse = MakePictureButton(this, tr("Browse"), QStyle::SP_DirOpenIcon, tr("Browse for local folder"));
    m_recurse = new QCheckBox(tr("&Recurse subfolders"), this);
    m_match[0] = new QRadioButton(tr("&Matching files"), this);
    m_match[1] = new QRadioButton(tr("Files that do &not match"), this);
    m_mask = MakeFilePropEdit(this, kAllEditCommands);
    m_desc = MakeFilePropEdit(this, kAllEditCommands);
    m_rtLabel = new QLabel(tr("Run-time folder:"), this);
    m_rtSource = MakeFilePropEdit(this, kAllEditCommands);
    m_dest = MakeFilePropEdit(this, kAllEditCommands);
    m_overwrite = new QComboBox(this);
    FillOverwriteChoices(m_overwrite);

    auto* source = new QGroupBox(tr("Source"), this);
    auto* sourceGrid = new QGridLayout(source);
    sourceGrid->addWidget(new QLabel(tr("Local folder:"), source), 0, 0);
    sourceGrid->addWidget(m_source, 0, 1);
    sourceGrid->addWidget(m_browse, 0, 2);
    sourceGrid->addWidget(m_recurse, 1, 1);
    sourceGrid->addWidget(m_match[0], 2, 1);
    sourceGrid->addWidget(m_match[1], 3, 1);
    sourceGrid->addWidget(new QLabel(tr("File mask:"), source), 4, 0);
    sourceGrid->addWidget(m_mask, 4, 1, 1, 2);
    sourceGrid->addWidget(new QLabel(tr("Description:"), source), 5, 0);
    sourceGrid->addWidget(m_desc, 5, 1, 1, 2);
    sourceGrid->addWidget(m_rtLabel, 6, 0);
    sourceGrid->addWidget(m_rtSource, 6, 1, 1, 2);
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
    connect(m_browse, &QPushButton::clicked, this, &CFolderPropInfo::OnBrowse);
}

bool CFolderPropInfo::OnInitDialog() {
    // The destination check takes the built-in constants' names as they are now.
    m_doc.SetBuiltInConstants();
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

void CFolderPropInfo::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_source, m_strSource);
    DDX_Check(dx, m_recurse, m_bRecurse);
    DDX_Radio(dx, {m_match[0], m_match[1]}, m_nMatchMode);
    DDX_Text(dx, m_mask, m_strMask);
    DDX_Text(dx, m_desc, m_strDesc);
    if (m_bExternal)
        DDX_Text(dx, m_rtSource, m_strRTSource);
    else if (!dx.m_bSaveAndValidate)
        m_rtSource->setText(QString::fromLatin1(kArchiveMarker));
    DDX_Text(dx, m_dest, m_strDest);
    DDX_CBIndex(dx, m_overwrite, m_nOverwrite);
}

void CFolderPropInfo::OnBrowse() {
    UpdateData(true);
    const std::string chosen = ChooseFilePropFolder(m_chooseFolder, m_strSource, this);
    if (chosen.empty())
        return;
    m_source->setText(ToQt(chosen));
    if (m_bExternal)
        m_rtSource->setText(ToQt(CDesignDoc::GetDefaultDestination(chosen, m_doc.GetBaseFolder(1), "%SourceDrive%")));
    m_dest->setText(ToQt(m_doc.IsInWindowsOrSystemFolder(chosen)
                             ? m_doc.MapToFolderConstant(chosen)
                             : CDesignDoc::GetDefaultDestination(chosen, m_doc.GetBaseFolder(m_bExternal ? 1 : 0),
                                                                 "%AppFolder%")));
}

bool CFolderPropInfo::OnKillActive() {
    if (m_source->text().isEmpty())
        return RefuseFilePropValue(m_source, "The local folder cannot be empty.");
    std::vector<std::string> constants;
    m_doc.GetBuiltInConstantNames(constants);
    std::string message = CheckDestinationFolder(FromQt(m_dest->text()), constants);
    if (!message.empty())
        return RefuseFilePropValue(m_dest, message);
    m_source->setText(ToQt(WithoutTrailingSeparators(FromQt(m_source->text()))));
    message = FileMaskMessage(CFileMask::CheckMaskText(FromQt(m_mask->text())));
    if (!message.empty()) {
        ShowMessage(message, "Invalid File Mask", MB_OK | MB_ICONEXCLAMATION);
        m_mask->setFocus();
        return false;
    }
    if (m_bExternal) {
        message = CheckRunTimeSourceFolder(FromQt(m_rtSource->text()), constants);
        if (!message.empty())
            return RefuseFilePropValue(m_rtSource, message);
        m_rtSource->setText(ToQt(WithoutTrailingSeparators(FromQt(m_rtSource->text()))));
    }
    return CPropertyPage::OnKillActive();
}
