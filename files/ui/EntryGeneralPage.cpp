/*
 * Builds the controls that two kinds of General page share, and moves their values between the
 * boxes and the page's public members. A derived page's constructor calls AddSourceRow,
 * AddDescAndRunTimeRows and LayOut, and all three must have run before OnInitDialog, which uses
 * the boxes they create. The checks and FollowSourceFolder work on the text in the boxes, not on
 * the members, so what they trim or fill in reaches the members only at a later saving exchange.
 * m_bExternal decides throughout whether the run-time folder is a real value or just a displayed
 * marker.
 */
#include "files/ui/EntryGeneralPage.h"

#include "common/ui/VRKEdit.h"
#include "files/FileEntryText.h"
#include "files/FilePropChecks.h"
#include "files/ui/FilePropControls.h"
#include "model/document/DesignDoc.h"
#include "platform/PathSeparators.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CEntryGeneralPage::CEntryGeneralPage(CDesignDoc& doc, QWidget* parent) : CPropertyPage("General", parent), m_doc(doc) {}

void CEntryGeneralPage::AddSourceRow(QGridLayout* grid, int row, unsigned commands) {
    m_source = MakeFilePropEdit(this, commands);
    m_browse = MakePictureButton(this, tr("Browse"), QStyle::SP_DirOpenIcon, tr("Browse for local folder"));
    grid->addWidget(new QLabel(tr("Local folder:"), this), row, 0);
    grid->addWidget(m_source, row, 1);
    grid->addWidget(m_browse, row, 2);
}

// Takes up two grid rows, ROW and ROW + 1, so the caller's next free row is ROW + 2. Both edits
// span columns 1 and 2, because these rows have no button like the Browse button in column 2 of
// the source row.
void CEntryGeneralPage::AddDescAndRunTimeRows(QGridLayout* grid, int row, unsigned descCommands) {
    m_desc = MakeFilePropEdit(this, descCommands);
    m_rtLabel = new QLabel(tr("Run-time folder:"), this);
    m_rtSource = MakeFilePropEdit(this, kAllEditCommands);
    grid->addWidget(new QLabel(tr("Description:"), this), row, 0);
    grid->addWidget(m_desc, row, 1, 1, 2);
    grid->addWidget(m_rtLabel, row + 1, 0);
    grid->addWidget(m_rtSource, row + 1, 1, 1, 2);
}

// Installs the page's top-level layout, so it is called once, with a source group that already
// exists.
void CEntryGeneralPage::LayOut(QGroupBox* source, unsigned destCommands) {
    m_dest = MakeFilePropEdit(this, destCommands);
    m_overwrite = new QComboBox(this);
    FillOverwriteChoices(m_overwrite);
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
}

bool CEntryGeneralPage::OnInitDialog() {
    // The destination check takes the built-in constants' names as they are now.
    m_doc.SetBuiltInConstants();
    // Read once here, so m_bExternal has to be set before the page is initialised.
    m_rtLabel->setEnabled(m_bExternal);
    m_rtSource->setEnabled(m_bExternal);
    std::vector<std::string> list;
    m_doc.GetFileDescriptions(list);
    m_desc->AddSearchStrings(list);
    // The vector is reused, and emptying it keeps descriptions out of the destination suggestions.
    list.clear();
    m_doc.GetDestinationFolders(list);
    m_dest->AddSearchStrings(list);
    m_source->SetFileSystemCompletion();
    return CPropertyPage::OnInitDialog();
}

void CEntryGeneralPage::ExchangeDescAndDestination(CDataExchange& dx) {
    DDX_Text(dx, m_desc, m_strDesc);
    // For an archive entry the marker is only put on display: saving skips the box, so
    // m_strRTSource keeps the value it had and the marker text is not stored as a folder.
    if (m_bExternal)
        DDX_Text(dx, m_rtSource, m_strRTSource);
    else if (!dx.m_bSaveAndValidate)
        m_rtSource->setText(QString::fromLatin1(kArchiveMarker));
    DDX_Text(dx, m_dest, m_strDest);
    DDX_CBIndex(dx, m_overwrite, m_nOverwrite);
}

std::vector<std::string> CEntryGeneralPage::BuiltInConstantNames() const {
    std::vector<std::string> names;
    m_doc.GetBuiltInConstantNames(names);
    return names;
}

// Trimming waits until both checks have passed, so a refused page keeps the text exactly as the
// user typed it.
bool CEntryGeneralPage::CheckSourceAndDestination() {
    if (m_source->text().isEmpty())
        return RefuseFilePropValue(m_source, "The local folder cannot be empty.");
    const std::string message = CheckDestinationFolder(FromQt(m_dest->text()), BuiltInConstantNames());
    if (!message.empty())
        return RefuseFilePropValue(m_dest, message);
    m_source->setText(ToQt(WithoutTrailingSeparators(FromQt(m_source->text()))));
    return true;
}

// An archive entry passes at once, since its box holds the marker and not a folder to check.
bool CEntryGeneralPage::CheckRunTimeFolder() {
    if (!m_bExternal)
        return true;
    const std::string folder = FromQt(m_rtSource->text());
    const std::string message = CheckRunTimeSourceFolder(folder, BuiltInConstantNames());
    if (!message.empty())
        return RefuseFilePropValue(m_rtSource, message);
    m_rtSource->setText(ToQt(WithoutTrailingSeparators(folder)));
    return true;
}

std::string CEntryGeneralPage::ChooseSourceFolder() {
    // The typed folder is taken into m_strSource first, so the search starts from what the box
    // shows now.
    UpdateData(true);
    return ChooseFilePropFolder(m_chooseFolder, m_strSource, this);
}

// Only the boxes change here. An archive entry's run-time box is left alone and keeps its marker,
// while the destination is updated for both kinds of entry.
void CEntryGeneralPage::FollowSourceFolder(const std::string& folder, const std::string& mappedDest,
                                           const std::string& mappedRunTime) {
    if (m_bExternal)
        m_rtSource->setText(ToQt(RunTimeFolderFollowing(m_doc, folder, mappedRunTime)));
    m_dest->setText(ToQt(DestinationFollowing(m_doc, folder, m_bExternal ? 1 : 0, mappedDest)));
}
