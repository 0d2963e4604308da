/*
 * Edits one CCodeSigningSettings copy through controls grouped in blocks that are enabled
 * together. A click on a box or radio button first reads the controls into that copy, then
 * ApplyEnablingRules derives the enabled state from it. Passwords take a separate path: the
 * exchange neither shows nor reads their text, and OnOK sends an edited one to the store and puts
 * the returned reference into the copy. So CopyFrom comes before the page is filled, and CopyTo
 * after OnOK.
 */
#include "settings/ui/SAPrefsCodeSigningPage.h"

#include "builder/config/CertificatePassword.h"
#include "common/PathFunctions.h"
#include "platform/AppProfile.h"
#include "platform/Prompt.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"
#include "settings/Preferences.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kDirectories = "Directories";
constexpr const char* kPasswordSet = "(a password is set)";

} // namespace

CSAPrefsCodeSigningPage::CSAPrefsCodeSigningPage(QWidget* parent)
    : CSAPrefsSubDlg("Code Signing", "PREFERENCES_CODE_SIGNING", parent) {
    auto* outer = new QVBoxLayout(this);
    auto* group = new QGroupBox("Code-signing defaults of new build configurations", this);
    outer->addWidget(group);
    outer->addStretch(1);
    auto* grid = new QGridLayout(group);
    int row = 0;
    // Adds a labelled line and enters its widgets in the given block, which is how
    // ApplyEnablingRules later finds them. The shared row counter makes the order of the calls
    // below the order on the page.
    auto edit = [&](const char* label, std::vector<QWidget*>& block, QToolButton** browse = nullptr) {
        auto* caption = new QLabel(label, group);
        auto* line = new QLineEdit(group);
        grid->addWidget(caption, row, 0);
        grid->addWidget(line, row, 1);
        block.push_back(caption);
        block.push_back(line);
        if (browse) {
            *browse = new QToolButton(group);
            (*browse)->setText("...");
            (*browse)->setToolTip("Browse the system for a file");
            (*browse)->setFixedSize(16, 16);
            grid->addWidget(*browse, row, 2);
            block.push_back(*browse);
        }
        ++row;
        return line;
    };
    auto box = [&](const char* text) {
        auto* check = new QCheckBox(text, group);
        grid->addWidget(check, row++, 0, 1, 3);
        return check;
    };

    m_sign = box("Sign setups");
    m_tool = edit("Signing tool:", m_signBlock, &m_toolBrowse);
    m_sha256 = box("Sign with SHA-256");
    // The box belongs to the sign block: in m_sha256Block, unticking it would disable it and it
    // could not be ticked again.
    m_signBlock.push_back(m_sha256);
    m_certificate256 = edit("Certificate file:", m_sha256Block, &m_certificate256Browse);
    m_password256 = edit("Certificate password:", m_sha256Block);
    m_timeStamp256 = edit("Time-stamp server URL:", m_sha256Block);
    m_arguments256 = edit("Further arguments:", m_sha256Block);
    m_sha1 = box("Also sign with SHA-1 (for Windows versions before 7)");
    m_signBlock.push_back(m_sha1);
    m_timeStamp1 = edit("SHA-1 time-stamp server URL:", m_sha1Block);
    m_arguments1 = edit("SHA-1 further arguments:", m_sha1Block);
    m_useSha256Certificate = new QRadioButton("Use the SHA-256 certificate", group);
    grid->addWidget(m_useSha256Certificate, row++, 0, 1, 3);
    m_useSha1Certificate = new QRadioButton("Use an older SHA-1 certificate", group);
    grid->addWidget(m_useSha1Certificate, row++, 0, 1, 3);
    m_certificate1 = edit("SHA-1 certificate file:", m_separateBlock, &m_certificate1Browse);
    m_password1 = edit("SHA-1 certificate password:", m_separateBlock);
    m_description = edit("Description:", m_signBlock);
    m_descriptionUrl = edit("Description URL:", m_signBlock);

    // Each password edit is paired with its string inside m_CodeSigning. CopyFrom assigns into
    // that member, so the pointers stay valid as long as the page.
    m_passwords[0] = {m_password256, &m_CodeSigning.CodeSignCertificatePasswordSHA256};
    m_passwords[1] = {m_password1, &m_CodeSigning.CodeSignCertificatePasswordSHA1};
    for (PasswordField& field : m_passwords) {
        field.edit->setEchoMode(QLineEdit::Password);
        // Typed text is a secret: it never goes to the clipboard.
        field.edit->setContextMenuPolicy(Qt::NoContextMenu);
        // textEdited fires when the user types, but not for clear() or setText(), so refilling the
        // page does not mark a password as edited. The captured field is the array element itself,
        // not a loop copy.
        connect(field.edit, &QLineEdit::textEdited, this, [&field] { field.edited = true; });
    }

    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             m_sign, m_sha256, m_sha1, m_useSha256Certificate, m_useSha1Certificate})
        connect(button, &QAbstractButton::clicked, this, [this] {
            // The rules read m_CodeSigning, not the controls, so the new state must be read in
            // first. This exchange leaves the password edits alone, and half-typed text survives
            // the click.
            ExchangeControls();
            ApplyEnablingRules();
        });
    connect(m_toolBrowse, &QToolButton::clicked, this, [this] { Browse(m_tool, "LastCodeSignDir", true); });
    connect(m_certificate256Browse, &QToolButton::clicked, this,
            [this] { Browse(m_certificate256, "LastCertificateDir", false); });
    connect(m_certificate1Browse, &QToolButton::clicked, this,
            [this] { Browse(m_certificate1, "LastCertificateDir", false); });
}

void CSAPrefsCodeSigningPage::DoDataExchange(CDataExchange& dx) {
    CCodeSigningSettings& s = m_CodeSigning;
    DDX_Check(dx, m_sign, s.CodeSignSetups);
    DDX_Text(dx, m_tool, s.CodeSignLocation);
    DDX_Check(dx, m_sha256, s.CodeSignWithSHA256);
    DDX_Text(dx, m_certificate256, s.CodeSignCertificateFileSHA256);
    DDX_Text(dx, m_timeStamp256, s.CodeSignTimeStampURLSHA256);
    DDX_Text(dx, m_arguments256, s.CodeSignArgumentsSHA256);
    DDX_Check(dx, m_sha1, s.CodeSignWithSHA1);
    DDX_Text(dx, m_timeStamp1, s.CodeSignTimeStampURLSHA1);
    DDX_Text(dx, m_arguments1, s.CodeSignArgumentsSHA1);
    // The list order gives the stored number: 0 for the SHA-256 certificate, 1 for the separate
    // SHA-1 one.
    DDX_Radio(dx, {m_useSha256Certificate, m_useSha1Certificate}, s.CodeSignSHA1CertificateToUse);
    DDX_Text(dx, m_certificate1, s.CodeSignCertificateFileSHA1);
    DDX_Text(dx, m_description, s.CodeSignDescription);
    DDX_Text(dx, m_descriptionUrl, s.CodeSignDescriptionURL);
    if (!dx.m_bSaveAndValidate)
        for (PasswordField& field : m_passwords) {
            // Only whether a password is set is shown, never the password.
            field.edit->clear();
            field.edit->setPlaceholderText(field.reference->empty() ? QString() : kPasswordSet);
            field.edited = false;
        }
}

void CSAPrefsCodeSigningPage::ExchangeControls() {
    UpdateData(true);
}

// No click precedes the first display, so the rules must run once here; otherwise the fields would
// look enabled with signing off.
bool CSAPrefsCodeSigningPage::OnInitDialog() {
    const bool filled = CSAPrefsSubDlg::OnInitDialog();
    ApplyEnablingRules();
    return filled;
}

// Signing off disables everything but its own box, and a digest's block also needs that digest's
// box. With signing 1, SHA-256 0 and SHA-1 1, the SHA-256 block and radio button go grey while the
// SHA-1 block and the separate certificate lines are enabled.
void CSAPrefsCodeSigningPage::ApplyEnablingRules() {
    const CCodeSigningSettings& s = m_CodeSigning;
    const bool sign = s.CodeSignSetups != 0;
    const bool sha256 = sign && s.CodeSignWithSHA256 != 0;
    const bool sha1 = sign && s.CodeSignWithSHA1 != 0;
    // Both the member and the button are set: the code below reads the member, and the next
    // exchange reads the button back into it. Ticking SHA-256 again does not undo the choice.
    if (s.CodeSignWithSHA1 != 0 && s.CodeSignWithSHA256 == 0) {
        m_CodeSigning.CodeSignSHA1CertificateToUse = 1;
        m_useSha1Certificate->setChecked(true);
    }
    for (QWidget* w : m_signBlock)
        w->setEnabled(sign);
    for (QWidget* w : m_sha256Block)
        w->setEnabled(sha256);
    for (QWidget* w : m_sha1Block)
        w->setEnabled(sha1);
    m_useSha256Certificate->setEnabled(sha1 && sha256);
    m_useSha1Certificate->setEnabled(sha1);
    for (QWidget* w : m_separateBlock)
        w->setEnabled(sha1 && m_CodeSigning.CodeSignSHA1CertificateToUse == 1);
}

bool CSAPrefsCodeSigningPage::StorePassword(PasswordField& field) {
    if (!field.edited)
        return true;
    const std::string typed = FromQt(field.edit->text());
    std::string error;
    const std::string reference = CCertificatePassword::Store(typed, error);
    // Text typed and then deleted still counts as edited, so an empty reference is an error only
    // when there was something to keep. On failure the old reference stays.
    if (!typed.empty() && reference.empty()) {
        ShowMessage("The certificate password could not be kept: " + error, "Error", MB_OK | MB_ICONERROR);
        return false;
    }
    *field.reference = reference;
    // Without this a second OnOK would store the now empty edit over the new reference.
    field.edited = false;
    field.edit->clear();
    return true;
}

void CSAPrefsCodeSigningPage::OnOK() {
    CCodeSigningSettings& s = m_CodeSigning;
    if (s.CodeSignSetups && !s.CodeSignWithSHA256 && !s.CodeSignWithSHA1)
        s.CodeSignSetups = 0;
    for (PasswordField& field : m_passwords)
        StorePassword(field);
}

void CSAPrefsCodeSigningPage::Browse(QLineEdit* edit, const char* profileEntry, bool tool) {
    // Both certificate buttons pass the same entry, so choosing one file also sets where the other
    // button opens. A missing entry falls back to the personal folder.
    const std::string folder = GetProfileString(kDirectories, profileEntry, GetPersonalFolder());
    QFileDialog dialog(this, tool ? "Select the code-signing tool" : "Select the certificate file", ToQt(folder),
                       tool ? "Executable files (*.exe);;All files (*)"
                            : "Personal information exchange files (*.pfx *.p12);;All files (*)");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setSizeGripEnabled(true);
    if (tool)
        dialog.selectFile("*.exe");
    PrepareFileDialog(dialog);
    const std::string path = ChosenFileName(dialog);
    if (path.empty())
        return;
    // Changes only the control; the member follows at the next exchange. A cancelled dialog has
    // already returned, leaving the remembered folder as it was.
    edit->setText(ToQt(path));
    WriteProfileString(kDirectories, profileEntry, GetPathFolder(path));
}

void CSAPrefsCodeSigningPage::CopyFrom(const CPreferences& prefs) {
    m_CodeSigning = prefs.CodeSigning;
}

void CSAPrefsCodeSigningPage::CopyTo(CPreferences& prefs) const {
    prefs.CodeSigning = m_CodeSigning;
}
