/*
 * Builds the Advanced page for a file or for a folder reference, and exchanges its settings with
 * the public members. m_folder picks the variant: a folder reference's page has no font name box
 * and no scan buttons, so those pointers stay null and the methods test them before use. The two
 * scans write their findings into the controls, and the members follow at the next saving
 * exchange. OnKillActive checks the typed values before the page can be left.
 */
#include "files/ui/FilePropAdvanced.h"

#include "common/RegistryDiskFunctions.h"
#include "common/ui/VRKEdit.h"
#include "files/FilePropChecks.h"
#include "files/ui/FilePropControls.h"
#include "files/ui/FilePropInfo.h"
#include "model/document/DesignDoc.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The attribute bits of the four boxes, in box order.
constexpr uint32_t kAttributeBits[4] = {0x01, 0x20, 0x02, 0x04};

} // namespace

CFilePropAdvanced::CFilePropAdvanced(CDesignDoc& doc, CFilePropInfo* info, QWidget* parent)
    : CPropertyPage("Advanced", parent), m_doc(doc), m_info(info), m_folder(false) {
    Build();
}

// No General page is passed, so m_info stays null. That suits this variant, which has no Test
// button to need it.
CFilePropAdvanced::CFilePropAdvanced(CDesignDoc& doc, bool folder, QWidget* parent)
    : CPropertyPage("Advanced", parent), m_doc(doc), m_folder(folder) {
    Build();
}

// Reads m_folder, so it must run after the member initialisers; both constructors call it from
// their bodies.
void CFilePropAdvanced::Build() {
    m_compress = new QCheckBox(tr("&Compress file"), this);
    m_supInUse = new QCheckBox(tr("&Suppress the in-use notice"), this);
    m_protect = new QCheckBox(tr("Use the &failsafe copy method"), this);
    m_backup = new QCheckBox(tr("Create &backup"), this);
    m_noCRC = new QCheckBox(tr("&Disable CRC check"), this);
    m_useOrigAttr = new QCheckBox(tr("Use &original attributes"), this);
    // The order here must match kAttributeBits and the order that AttributeBox and the data
    // exchange use, because an index alone links a box to its bit.
    const char* attributeTexts[] = {"&Read-only", "&Archive", "&Hidden", "S&ystem"};
    for (int i = 0; i < 4; ++i)
        m_attributes[i] = new QCheckBox(tr(attributeTexts[i]), this);
    m_noRemove = new QCheckBox(tr("&Never remove"), this);
    m_shared = new QCheckBox(tr("Shared/system &file"), this);
    m_regOCX = new QCheckBox(m_folder ? tr("Register supported COM interfaces") : tr("Register COM &interfaces"), this);
    m_regTLB = new QCheckBox(m_folder ? tr("Register supported type libraries") : tr("Register &type library"), this);
    m_regTTF = new QCheckBox(m_folder ? tr("Register all TrueType fonts") : tr("Register as TrueType fon&t"), this);
    m_installOrder = new QLineEdit(this);

    auto* copying = new QGroupBox(tr("Copying"), this);
    auto* copyLayout = new QVBoxLayout(copying);
    for (QWidget* box : {m_compress, m_supInUse, m_protect, m_backup, m_noCRC})
        copyLayout->addWidget(box);
    auto* attributes = new QGroupBox(tr("Attributes"), this);
    auto* attrLayout = new QGridLayout(attributes);
    attrLayout->addWidget(m_useOrigAttr, 0, 0, 1, 2);
    // Fills two columns below the "original attributes" box: index 0 lands in row 1, column 0, and
    // index 3 in row 2, column 1.
    for (int i = 0; i < 4; ++i)
        attrLayout->addWidget(m_attributes[i], 1 + i / 2, i % 2);
    auto* uninstall = new QGroupBox(tr("Uninstall"), this);
    auto* uninstallLayout = new QVBoxLayout(uninstall);
    uninstallLayout->addWidget(m_noRemove);
    uninstallLayout->addWidget(m_shared);
    auto* ole = new QGroupBox(tr("OLE/ActiveX"), this);
    auto* oleLayout = new QGridLayout(ole);
    oleLayout->addWidget(m_regOCX, 0, 0);
    oleLayout->addWidget(m_regTLB, 1, 0);
    auto* font = new QGroupBox(tr("Font"), this);
    auto* fontLayout = new QGridLayout(font);
    fontLayout->addWidget(m_regTTF, 0, 0, 1, 3);
    // Controls for a single file only. They keep their null defaults on a folder reference's page,
    // which stands for many files and so has no one font name to edit.
    if (!m_folder) {
        m_test = MakePictureButton(ole, tr("Test"), QStyle::SP_DialogApplyButton,
                                   tr("Scan file for DLLRegisterServer support"));
        oleLayout->addWidget(m_test, 0, 1);
        m_fontLabel = new QLabel(tr("Font name:"), font);
        m_fontName = MakeFilePropEdit(font, kInsertVariable | kCheckSpelling);
        m_fontName->setMaxLength(255);
        m_autoName = MakePictureButton(font, tr("Auto-Name"), QStyle::SP_FileDialogContentsView,
                                       tr("Scan file for TTF font name"));
        fontLayout->addWidget(m_fontLabel, 1, 0);
        fontLayout->addWidget(m_fontName, 1, 1);
        fontLayout->addWidget(m_autoName, 1, 2);
        connect(m_test, &QPushButton::clicked, this, &CFilePropAdvanced::OnTestSelfRegister);
        connect(m_autoName, &QPushButton::clicked, this, &CFilePropAdvanced::OnAutoName);
    }
    auto* priority = new QGroupBox(tr("Priority"), this);
    auto* priorityLayout = new QGridLayout(priority);
    priorityLayout->addWidget(new QLabel(tr("Install order:"), priority), 0, 0);
    priorityLayout->addWidget(m_installOrder, 0, 1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(copying, 0, 0);
    layout->addWidget(attributes, 0, 1);
    layout->addWidget(uninstall, 1, 0);
    layout->addWidget(ole, 1, 1);
    layout->addWidget(font, 2, 0, 1, 2);
    layout->addWidget(priority, 3, 0, 1, 2);
    layout->setRowStretch(4, 1);
    connect(m_useOrigAttr, &QCheckBox::toggled, this, &CFilePropAdvanced::UpdateControls);
    connect(m_regTTF, &QCheckBox::toggled, this, &CFilePropAdvanced::UpdateControls);
}

// Sets the members, not the boxes, so it belongs before the page loads its controls. For example,
// 0x21 sets m_bReadOnly and m_bArchive to 1 and the other two to 0.
void CFilePropAdvanced::SetAttributes(uint32_t attributes) {
    int* boxes[4] = {&m_bReadOnly, &m_bArchive, &m_bHidden, &m_bSystem};
    for (int i = 0; i < 4; ++i)
        *boxes[i] = (attributes & kAttributeBits[i]) ? 1 : 0;
}

// Works from the members as last saved. Bits that have no box are lost in a round trip: 0x30 given
// to SetAttributes comes back as 0x20.
uint32_t CFilePropAdvanced::GetAttributes() const {
    const int boxes[4] = {m_bReadOnly, m_bArchive, m_bHidden, m_bSystem};
    uint32_t attributes = 0;
    for (int i = 0; i < 4; ++i)
        if (boxes[i])
            attributes |= kAttributeBits[i];
    return attributes;
}

bool CFilePropAdvanced::OnInitDialog() {
    // A folder reference in the external list is never compressed.
    if (m_folder && m_bExternal)
        m_bCompress = 0;
    // The base call stands between the change to m_bCompress above and UpdateControls below, which
    // reads the state of the boxes.
    const bool result = CPropertyPage::OnInitDialog();
    // For an external file entry the box is merely disabled; its value is not cleared as it is for
    // a folder reference.
    m_compress->setEnabled(!m_bExternal);
    UpdateControls();
    return result;
}

void CFilePropAdvanced::DoDataExchange(CDataExchange& dx) {
    // One table serves both directions, loading and saving, so a new flag needs only one entry
    // here besides its box and member.
    const std::pair<QCheckBox*, int*> boxes[] = {
        {m_compress, &m_bCompress},   {m_supInUse, &m_bSupInUse},       {m_protect, &m_bProtect},
        {m_backup, &m_bBackup},       {m_noCRC, &m_bNoCRC},             {m_useOrigAttr, &m_bUseOrigAttr},
        {m_attributes[0], &m_bReadOnly}, {m_attributes[1], &m_bArchive}, {m_attributes[2], &m_bHidden},
        {m_attributes[3], &m_bSystem}, {m_noRemove, &m_bNoRemove},      {m_shared, &m_bShared},
        {m_regOCX, &m_bRegOCX},       {m_regTLB, &m_bRegTLB},           {m_regTTF, &m_bRegTTF}};
    for (const auto& [box, value] : boxes)
        DDX_Check(dx, box, *value);
    // A folder reference's page has no such box, and its m_strTTFName is left untouched.
    if (m_fontName)
        DDX_Text(dx, m_fontName, m_strTTFName);
    DDX_Text(dx, m_installOrder, m_nInstallOrder);
}

// Only the enabled state changes. The attribute ticks and the font name are kept, so they are
// there again when the user switches the controlling box back.
void CFilePropAdvanced::UpdateControls() {
    const bool font = m_regTTF->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{m_fontLabel, m_fontName, m_autoName})
        if (control)
            control->setEnabled(font);
    for (QCheckBox* box : m_attributes)
        box->setEnabled(!m_useOrigAttr->isChecked());
}

// The result goes into the Register box in both directions, so a failed scan also removes a tick
// the user had set. Folder and file name come from the General page's members, so text typed there
// counts once it has been saved to them.
void CFilePropAdvanced::OnTestSelfRegister() {
    if (!m_info)
        return;
    // Brings the built-in constants up to date before the source path is expanded with them.
    m_doc.SetBuiltInConstants();
    // Trailing separators are removed because a "/" is added below: "C:\app\" and "x.dll" become
    // "C:\app/x.dll", with no doubled separator.
    const std::string folder = WithoutTrailingSeparators(m_doc.ExpandDesignTimePath(m_info->m_strSource));
    uint32_t error = 0;
    // The library's export table is read; the library is never loaded.
    if (IsSelfRegisteringFile(ResolveCase(folder + "/" + m_info->m_strFileName), error, {})) {
        m_regOCX->setChecked(true);
        ShowMessage("This file supports DLLRegisterServer (ActiveX self-registration)", "Notice", MB_OK);
    } else {
        m_regOCX->setChecked(false);
        ShowMessage("This file does not support DLLRegisterServer (ActiveX self-registration)", "Notice", MB_OK);
    }
}

// Does nothing when the sheet opened without a full path. The scan uses that path even if the
// General page has been edited since.
void CFilePropAdvanced::OnAutoName() {
    if (m_strFullName.empty() || !m_fontName)
        return;
    std::string name;
    {
        // Qt stacks override cursors, so this call needs exactly one matching restore. It comes
        // before the message below, which is then shown with the normal cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_doc.SetBuiltInConstants();
        name = GetTrueTypeFontName(ResolveCase(m_doc.ExpandDesignTimePath(m_strFullName)));
        QApplication::restoreOverrideCursor();
    }
    // "Unknown" is treated as the answer for a file without a readable font name. Clearing the box
    // means that OnKillActive will refuse to leave the page while the font box is ticked and no
    // name has been entered.
    if (name == "Unknown") {
        ShowMessage("Not a font file!", "Notice", MB_OK | MB_ICONEXCLAMATION);
        m_fontName->clear();
    } else {
        m_fontName->setText(ToQt(name));
    }
}

// Both checks read the boxes directly and come before the base call, so a bad value stops the page
// from being left. The font name is required only when registration is ticked, and the null test
// skips this check on a folder reference's page; the install order is checked on both variants.
bool CFilePropAdvanced::OnKillActive() {
    if (m_fontName && m_regTTF->isChecked() && m_fontName->text().isEmpty())
        return RefuseFilePropValue(m_fontName, "You must enter a Font name. You can click the Auto-Name\nbutton to "
                                               "automatically detect the font's name.");
    const std::string message = CheckInstallOrderText(FromQt(m_installOrder->text()));
    if (!message.empty())
        return RefuseFilePropValue(m_installOrder, message);
    return CPropertyPage::OnKillActive();
}
