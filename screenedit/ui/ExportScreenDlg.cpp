/*
 * Shows the Add to Gallery dialog and keeps its result in public members. The caller fills the
 * members before the dialog opens, OnInitDialog copies them into the controls, and OnOK copies the
 * controls back, checks the name and asks before an existing gallery screen is overwritten.
 * GetMask works from the members, so its answer follows the ticks only after OnOK has run. The Box
 * enum, the captions, the flags array and m_boxes share one order, which ties a tick to its
 * member.
 */
#include "screenedit/ui/ExportScreenDlg.h"

#include "model/document/DesignDoc.h"
#include "platform/FileFind.h"
#include "platform/Prompt.h"
#include "platform/qt/QtText.h"
#include "screenedit/GalleryExport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The boxes in their two rows: before, while and after installing; the same for uninstalling.
enum Box { kBeforeInstalling, kWhileInstalling, kAfterInstalling, kBeforeUninstalling, kWhileUninstalling,
           kAfterUninstalling };
const char* const kBoxTexts[] = {"Before installing", "While installing", "After installing",
                                 "Before uninstalling", "While uninstalling", "After uninstalling"};

} // namespace

CExportScreenDlg::CExportScreenDlg(QWidget* parent) : CDialog(parent) {
    setWindowTitle(QStringLiteral("Add to Gallery"));
    m_name = new QLineEdit(this);
    m_description = new QPlainTextEdit(this);
    auto* group = new QGroupBox(QStringLiteral("Gallery visibility"), this);
    auto* grid = new QGridLayout(group);
    // Three boxes to a row: index 4, While uninstalling, lands in row 4 / 3 = 1 and column 4 % 3 =
    // 1, under While installing.
    for (int i = 0; i < 6; ++i) {
        m_boxes[i] = new QCheckBox(QString::fromLatin1(kBoxTexts[i]), group);
        grid->addWidget(m_boxes[i], i / 3, i % 3);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Gallery name:"), this));
    layout->addWidget(m_name);
    layout->addWidget(new QLabel(QStringLiteral("Description:"), this));
    layout->addWidget(m_description, 1);
    layout->addWidget(group);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] {
        if (CDesignDoc* doc = CDesignDoc::GetCurrent())
            doc->m_HelpTopics.ShowTopic("ADD_TO_GALLERY");
    });
}

bool CExportScreenDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_name->setText(ToQt(m_strName));
    m_description->setPlainText(ToQt(m_strDescription));
    const bool flags[] = {m_bBeforeInstalling,   m_bWhileInstalling,   m_bAfterInstalling,
                          m_bBeforeUninstalling, m_bWhileUninstalling, m_bAfterUninstalling};
    for (int i = 0; i < 6; ++i)
        m_boxes[i]->setChecked(flags[i]);
    // The four before and after boxes are cleared as well as disabled, so OnOK reads them as false
    // even if the caller had set their flags.
    if (m_nProgressOnly) {
        for (int i : {kBeforeInstalling, kAfterInstalling, kBeforeUninstalling, kAfterUninstalling}) {
            m_boxes[i]->setChecked(false);
            m_boxes[i]->setEnabled(false);
        }
    }
    return true;
}

int CExportScreenDlg::GetMask() const {
    // The arguments go in GetGalleryMask's own order, with the two while flags last, not in the
    // order of Box; all six are plain bools, so a swap would compile unnoticed.
    return GetGalleryMask(m_bBeforeInstalling, m_bAfterInstalling, m_bBeforeUninstalling, m_bAfterUninstalling,
                          m_bWhileInstalling, m_bWhileUninstalling);
}

void CExportScreenDlg::OnOK() {
    // The members are filled before the name is checked, so a refused name still leaves the new
    // values in them while the dialog stays open.
    m_strName = FromQt(m_name->text());
    m_strDescription = FromQt(m_description->toPlainText());
    m_bBeforeInstalling = m_boxes[kBeforeInstalling]->isChecked();
    m_bWhileInstalling = m_boxes[kWhileInstalling]->isChecked();
    m_bAfterInstalling = m_boxes[kAfterInstalling]->isChecked();
    m_bBeforeUninstalling = m_boxes[kBeforeUninstalling]->isChecked();
    m_bWhileUninstalling = m_boxes[kWhileUninstalling]->isChecked();
    m_bAfterUninstalling = m_boxes[kAfterUninstalling]->isChecked();
    std::string notice;
    if (!CheckGalleryName(m_strName, notice)) {
        ShowMessage(notice, "Notice", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // An answer other than Yes returns without EndDialog, so the user can type another name.
    if (PathExists(GetGalleryScreenFolder(m_strName)) &&
        ShowMessage("A screen by that name already exists in the Gallery.  Do you want to overwrite the existing "
                    "screen?",
                    "Confirm", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    EndDialog(IDOK);
}
