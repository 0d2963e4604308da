/*
 * Lays out the General page of a folder reference and moves its values between controls and
 * members through DoDataExchange. The source, description and destination parts come from the base
 * class; this class adds the recurse box, the match choice and the mask. Leaving the page goes
 * through OnKillActive, which checks what is typed.
 */
#include "files/ui/FolderPropInfo.h"

#include "common/FileMask.h"
#include "common/ui/VRKEdit.h"
#include "files/FilePropChecks.h"
#include "files/ui/FilePropControls.h"
#include "platform/Prompt.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

CFolderPropInfo::CFolderPropInfo(CDesignDoc& doc, QWidget* parent) : CEntryGeneralPage(doc, parent) {
    auto* source = new QGroupBox(tr("Source"), this);
    auto* sourceGrid = new QGridLayout(source);
    AddSourceRow(sourceGrid, 0, kAllEditCommands);
    m_recurse = new QCheckBox(tr("&Recurse subfolders"), this);
    m_match[0] = new QRadioButton(tr("&Matching files"), this);
    m_match[1] = new QRadioButton(tr("Files that do &not match"), this);
    m_mask = MakeFilePropEdit(this, kAllEditCommands);
    sourceGrid->addWidget(m_recurse, 1, 1);
    sourceGrid->addWidget(m_match[0], 2, 1);
    sourceGrid->addWidget(m_match[1], 3, 1);
    sourceGrid->addWidget(new QLabel(tr("File mask:"), source), 4, 0);
    sourceGrid->addWidget(m_mask, 4, 1, 1, 2);
    AddDescAndRunTimeRows(sourceGrid, 5, kAllEditCommands);
    LayOut(source, kAllEditCommands);
    connect(m_browse, &QPushButton::clicked, this, &CFolderPropInfo::OnBrowse);
}

void CFolderPropInfo::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_source, m_strSource);
    DDX_Check(dx, m_recurse, m_bRecurse);
    // The order of the buttons gives the value: m_match[0] stands for 0, m_match[1] for 1.
    DDX_Radio(dx, {m_match[0], m_match[1]}, m_nMatchMode);
    DDX_Text(dx, m_mask, m_strMask);
    ExchangeDescAndDestination(dx);
}

void CFolderPropInfo::OnBrowse() {
    const std::string chosen = ChooseSourceFolder();
    if (chosen.empty())
        return;
    m_source->setText(ToQt(chosen));
    // Runs only after a folder was really chosen, so a cancelled browse leaves both source and
    // destination alone.
    FollowSourceFolder(chosen);
}

// The first check that fails returns false and the later ones do not run, so the user gets one
// message at a time. The mask is read from its edit box, not from m_strMask, which may still hold
// the value from before the edit.
bool CFolderPropInfo::OnKillActive() {
    if (!CheckSourceAndDestination())
        return false;
    const std::string message = FileMaskMessage(CFileMask::CheckMaskText(FromQt(m_mask->text())));
    if (!message.empty()) {
        ShowMessage(message, "Invalid File Mask", MB_OK | MB_ICONEXCLAMATION);
        m_mask->setFocus();
        return false;
    }
    if (!CheckRunTimeFolder())
        return false;
    return CPropertyPage::OnKillActive();
}
