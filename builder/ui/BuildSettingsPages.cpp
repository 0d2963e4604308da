/*
 * Builds the controls of four settings pages and moves their values to and from one build
 * configuration through each page's Exchange. Fields are gathered into groups as they are created,
 * and RefreshControls enables or disables whole groups according to the check boxes. A click on a
 * box that governs other controls saves first and refreshes afterwards; a browse button fills its
 * field and then saves. The constants page differs, because adding, removing or renaming a
 * constant touches every configuration in the manager, while editing a value touches only the
 * shown one.
 */
#include "builder/ui/BuildSettingsPages.h"

#include "builder/config/BuildConfigManager.h"
#include "builder/config/CertificatePassword.h"
#include "builder/ui/BuildConfigSelectorCombo.h"
#include "builder/ui/BuildConstantDlg.h"
#include "common/DirectoryManager.h"
#include "common/ui/VRKEdit.h"
#include "platform/AppProfile.h"
#include "platform/ShellFolders.h"
#include "platform/qt/PropertyGrid.h"
#include "platform/qt/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Used as the caption when the category is created, to find it again when saving, and to keep it
// from being removed as if it were a constant.
constexpr const char* kConstantsCategory = "Constants";

void Enable(const std::vector<QWidget*>& controls, bool enabled) {
    for (QWidget* w : controls)
        w->setEnabled(enabled);
}

// DDX_Check works on an int, so the flag passes through a local. The overload is picked by the
// width of the configuration's field.
void ExchangeFlag(CDataExchange& dx, QCheckBox* box, int32_t& value) {
    int v = value;
    DDX_Check(dx, box, v);
    value = v;
}

void ExchangeFlag(CDataExchange& dx, QCheckBox* box, uint8_t& value) {
    int v = value;
    DDX_Check(dx, box, v);
    // Reduces the result to 0 or 1, where a plain cast would keep only the low byte and turn 256
    // into 0. The value is written back on loading as well as on saving.
    value = uint8_t(v != 0);
}

// A labelled text field in the next row of GRID; the label and field are added to CONTROLS.
// Password fields are plain masked fields; the others are text fields with insert commands.
QLineEdit* AddField(QWidget* owner, QGridLayout* grid, const char* label, std::vector<QWidget*>* controls = nullptr,
                    QPushButton* browse = nullptr, bool password = false) {
    // Read once before anything is added, so that label, field and button share a row. An empty
    // QGridLayout already reports one row, so in a grid without a check box at the top the first
    // field lands in row 1.
    const int row = grid->rowCount();
    auto* text = new QLabel(QObject::tr(label), owner);
    QLineEdit* edit = password ? new QLineEdit(owner) : new CVRKEdit(owner);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    // Lets the letter marked with & in the label move the focus to the field.
    text->setBuddy(edit);
    grid->addWidget(text, row, 0);
    // Without a browse button the field also takes the button's column, which keeps the right
    // edges aligned.
    grid->addWidget(edit, row, 1, 1, browse ? 1 : 2);
    if (browse)
        grid->addWidget(browse, row, 2);
    // Label and button join the field's group, so all of them are enabled and disabled together.
    if (controls) {
        controls->push_back(text);
        controls->push_back(edit);
        if (browse)
            controls->push_back(browse);
    }
    return edit;
}

QPushButton* BrowseButton(QWidget* owner, const char* tip) {
    auto* button = new QPushButton(QStringLiteral("..."), owner);
    button->setToolTip(QObject::tr(tip));
    return button;
}

} // namespace

// ---- Constants ----

CBuildSettingsDTConstants::CBuildSettingsDTConstants(CBuildSettingsContext& context)
    : CBuildSettingsPage("Constants", "CONSTANTS", context), m_grid(new CPropertyGrid(this)) {
    m_grid->ShowHelp(false);
    Body()->addWidget(m_grid, 1);
    auto* row = new QHBoxLayout;
    // Each row ties a button to its member function, so another button needs only another row
    // here.
    const struct {
        const char* text;
        const char* tip;
        void (CBuildSettingsDTConstants::*handler)();
    } buttons[] = {{"&Add", "Add a new constant", &CBuildSettingsDTConstants::OnAddConstant},
                   {"&Remove", "Remove the selected constant", &CBuildSettingsDTConstants::OnRemoveConstant},
                   {"Re&name", "Rename the selected constant", &CBuildSettingsDTConstants::OnRenameConstant}};
    row->addStretch(1);
    for (const auto& b : buttons) {
        auto* button = new QPushButton(tr(b.text), this);
        button->setToolTip(tr(b.tip));
        connect(button, &QPushButton::clicked, this, b.handler);
        row->addWidget(button);
    }
    Body()->addLayout(row);
}

void CBuildSettingsDTConstants::Exchange(CDataExchange& dx, CBuildConfig& config) {
    // Saving goes by name: each row's caption picks the constant and its value is written to the
    // given configuration only. Rows are not added to or removed from Vars here; that is left to
    // the three button handlers.
    if (dx.m_bSaveAndValidate) {
        for (const auto& category : m_grid->GetCategories())
            if (category->GetCaption() == kConstantsCategory)
                for (const auto& item : category->GetChilds())
                    config.SetConstantValue(item->GetCaption(), item->GetValue());
        return;
    }
    // Loading rebuilds the grid from Vars, so the handlers below change the configurations and
    // then reload the page instead of editing rows.
    m_grid->ResetContent();
    CPropertyGridCategory* category = m_grid->AddCategory(kConstantsCategory);
    for (const auto& var : config.Vars)
        category->AddChildItem(std::make_unique<CPropertyGridItem>(var->Name, var->Value));
    category->Expand();
}

bool CBuildSettingsDTConstants::OnKillActive() {
    // A value still being typed in the grid must be committed first, because the base class saves
    // what the items hold.
    m_grid->CommitInplaceEdit();
    return CBuildSettingsPage::OnKillActive();
}

void CBuildSettingsDTConstants::OnAddConstant() {
    // Values edited in the grid are saved first, since the reload at the end replaces the rows
    // with what the configuration holds.
    SavePage();
    CBuildConstantDlg dialog("New Constant", this);
    dialog.m_strName = "#NEWCONSTANT#";
    dialog.m_strValue = "Value";
    if (dialog.DoModal() != IDOK || !Selector()->GetSelectedConfig())
        return;
    // Each configuration gets an object of its own, so that a value edited later for one does not
    // show up in the others.
    for (const auto& config : GetContext().manager->GetConfigs())
        config->Vars.AddTail(new CBCVar(dialog.m_strName, dialog.m_strValue));
    LoadPage(GetShownConfig());
}

void CBuildSettingsDTConstants::OnRemoveConstant() {
    SavePage();
    CPropertyGridItem* item = m_grid->GetSelectedItem();
    if (!item)
        return;
    // Copied out of the item, since the name is needed for every configuration in the loop. A
    // selected category heading is refused by the check that follows.
    const std::string name = item->GetCaption();
    if (name == kConstantsCategory)
        return;
    for (const auto& config : GetContext().manager->GetConfigs())
        config->RemoveConstant(name);
    LoadPage(GetShownConfig());
}

void CBuildSettingsDTConstants::OnRenameConstant() {
    SavePage();
    CPropertyGridItem* item = m_grid->GetSelectedItem();
    if (!item)
        return;
    CBuildConstantDlg dialog("Rename Constant", this);
    // The dialog starts from the shown configuration's value, and whatever it returns is passed to
    // all configurations, including those that held a different value.
    dialog.m_strName = item->GetCaption();
    dialog.m_strValue = item->GetValue();
    // Kept apart because the dialog hands the new name back in the same member, and RenameConstant
    // needs both.
    const std::string oldName = dialog.m_strName;
    if (dialog.DoModal() != IDOK || !Selector()->GetSelectedConfig())
        return;
    for (const auto& config : GetContext().manager->GetConfigs())
        config->RenameConstant(oldName, dialog.m_strName, dialog.m_strValue);
    LoadPage(GetShownConfig());
}

// ---- Code signing ----

CBuildSettingsCodeSigning::CBuildSettingsCodeSigning(CBuildSettingsContext& context)
    : CBuildSettingsPage("Code Signing", "CODE_SIGNING", context) {
    // The controls fall into four groups: m_signing follows the main check box, m_sha256Controls
    // and m_sha1Controls also need their own digest's box, and m_separateCertificate also needs
    // the second radio button. A control's group decides when RefreshControls enables it.
    auto* group = new QGroupBox(tr("Code signing"), this);
    auto* grid = new QGridLayout(group);
    m_sign = new QCheckBox(tr("&Sign the setup"), group);
    grid->addWidget(m_sign, 0, 0, 1, 3);
    auto* browseProgram = BrowseButton(group, "Browse the system for a file");
    m_location = AddField(group, grid, "Signing &program:", &m_signing, browseProgram);
    m_sha256 = new QCheckBox(tr("Sign with SHA-&256"), group);
    grid->addWidget(m_sha256, grid->rowCount(), 0, 1, 3);
    // The digest boxes belong to the general signing group, not to the groups they switch,
    // otherwise a cleared box would disable itself.
    m_signing.push_back(m_sha256);
    auto* browse256 = BrowseButton(group, "Browse the system for a file");
    m_certificateFileSHA256 = AddField(group, grid, "Certificate:", &m_sha256Controls, browse256);
    m_passwordSHA256 = AddField(group, grid, "Password:", &m_sha256Controls, nullptr, true);
    m_timeStampSHA256 = AddField(group, grid, "Time stamp server:", &m_sha256Controls);
    m_argumentsSHA256 = AddField(group, grid, "Further arguments:", &m_sha256Controls);
    m_sha1 = new QCheckBox(tr("Sign with SHA-&1 (for compatibility with systems before Windows 7)"), group);
    grid->addWidget(m_sha1, grid->rowCount(), 0, 1, 3);
    m_signing.push_back(m_sha1);
    m_timeStampSHA1 = AddField(group, grid, "Time stamp server:", &m_sha1Controls);
    m_argumentsSHA1 = AddField(group, grid, "Further arguments:", &m_sha1Controls);
    auto* certificates = new QButtonGroup(this);
    m_certificate[0] = new QRadioButton(tr("Use the SHA-256 certificate"), group);
    m_certificate[1] = new QRadioButton(tr("Use a separate older SHA-1 certificate"), group);
    // The array index, the button id and the stored choice agree: 0 uses the SHA-256 certificate
    // and 1 a separate one.
    for (int i = 0; i < 2; ++i) {
        certificates->addButton(m_certificate[i], i);
        grid->addWidget(m_certificate[i], grid->rowCount(), 0, 1, 3);
        connect(m_certificate[i], &QRadioButton::clicked, this, &CBuildSettingsCodeSigning::OnClick);
    }
    auto* browse1 = BrowseButton(group, "Browse the system for a file");
    m_certificateFileSHA1 = AddField(group, grid, "Certificate:", &m_separateCertificate, browse1);
    m_passwordSHA1 = AddField(group, grid, "Password:", &m_separateCertificate, nullptr, true);
    m_description = AddField(group, grid, "&Description:", &m_signing);
    m_descriptionURL = AddField(group, grid, "Description &URL:", &m_signing);
    Body()->addWidget(group);
    Body()->addStretch(1);
    CompletePaths(m_location, false);
    CompletePaths(m_certificateFileSHA256, false);
    CompletePaths(m_certificateFileSHA1, false);
    // Qt emits clicked for user clicks but not for setChecked, so loading a configuration does not
    // start a save while the page is half filled.
    for (QCheckBox* box : {m_sign, m_sha256, m_sha1})
        connect(box, &QCheckBox::clicked, this, &CBuildSettingsCodeSigning::OnClick);
    connect(browseProgram, &QPushButton::clicked, this, [this] { Browse(m_location, true); });
    connect(browse256, &QPushButton::clicked, this, [this] { Browse(m_certificateFileSHA256, false); });
    connect(browse1, &QPushButton::clicked, this, [this] { Browse(m_certificateFileSHA1, false); });
}

void CBuildSettingsCodeSigning::ExchangePassword(CDataExchange& dx, QLineEdit* edit, std::string& reference) {
    // Loading puts the stored reference itself into the masked field, which is what lets saving
    // recognise an untouched field.
    if (!dx.m_bSaveAndValidate) {
        edit->setText(ToQt(reference));
        return;
    }
    const std::string text = FromQt(edit->text());
    // Text that is already a reference is kept as it stands; storing it again would treat the
    // reference as a password.
    if (text == reference || CCertificatePassword::IsReference(text))
        return void(reference = text);
    std::string error;
    std::string stored = CCertificatePassword::Store(text, error);
    // An empty result counts as a failure only when something was typed, so a field can be
    // cleared. The throw comes before the assignment, which leaves the old reference in place.
    if (!text.empty() && stored.empty())
        throw CDataExchangeFailure(edit, "The certificate password could not be kept: " + error);
    reference = stored;
    // The field now shows the new reference, so the next save finds it unchanged and does not
    // store it a second time.
    edit->setText(ToQt(reference));
}

void CBuildSettingsCodeSigning::Exchange(CDataExchange& dx, CBuildConfig& config) {
    CCodeSigningSettings& s = config.CodeSigning;
    ExchangeFlag(dx, m_sign, s.CodeSignSetups);
    DDX_Text(dx, m_location, s.CodeSignLocation);
    ExchangeFlag(dx, m_sha256, s.CodeSignWithSHA256);
    DDX_Text(dx, m_certificateFileSHA256, s.CodeSignCertificateFileSHA256);
    // When a password cannot be stored, the exception ends the exchange here: the fields above are
    // already saved, those below are not.
    ExchangePassword(dx, m_passwordSHA256, s.CodeSignCertificatePasswordSHA256);
    DDX_Text(dx, m_timeStampSHA256, s.CodeSignTimeStampURLSHA256);
    DDX_Text(dx, m_argumentsSHA256, s.CodeSignArgumentsSHA256);
    ExchangeFlag(dx, m_sha1, s.CodeSignWithSHA1);
    DDX_Text(dx, m_timeStampSHA1, s.CodeSignTimeStampURLSHA1);
    DDX_Text(dx, m_argumentsSHA1, s.CodeSignArgumentsSHA1);
    int certificate = s.CodeSignSHA1CertificateToUse;
    // The order of the list gives the index, so the first button stands for 0 and the second for
    // 1.
    DDX_Radio(dx, {m_certificate[0], m_certificate[1]}, certificate);
    s.CodeSignSHA1CertificateToUse = certificate;
    DDX_Text(dx, m_certificateFileSHA1, s.CodeSignCertificateFileSHA1);
    ExchangePassword(dx, m_passwordSHA1, s.CodeSignCertificatePasswordSHA1);
    DDX_Text(dx, m_description, s.CodeSignDescription);
    DDX_Text(dx, m_descriptionURL, s.CodeSignDescriptionURL);
}

void CBuildSettingsCodeSigning::RefreshControls() {
    const bool sign = m_sign->isChecked();
    const bool sha256 = m_sha256->isChecked();
    const bool sha1 = m_sha1->isChecked();
    // Without SHA-256 there is no SHA-256 certificate to sign the SHA-1 digest with.
    if (!sha256 && sha1 && !m_certificate[1]->isChecked()) {
        // setChecked does not emit clicked, so this does not lead back into OnClick.
        m_certificate[1]->setChecked(true);
        // Written straight to the configuration, because OnClick has already saved by the time it
        // refreshes, and LoadPage does not save after refreshing.
        if (CBuildConfig* config = GetShownConfig())
            config->CodeSigning.CodeSignSHA1CertificateToUse = 1;
    }
    Enable(m_signing, sign);
    Enable(m_sha256Controls, sign && sha256);
    Enable(m_sha1Controls, sign && sha1);
    // For example, with signing and SHA-1 on but SHA-256 off, the first button is disabled, the
    // second is checked and enabled, and the separate certificate and password can be edited.
    m_certificate[0]->setEnabled(sign && sha1 && sha256);
    m_certificate[1]->setEnabled(sign && sha1);
    Enable(m_separateCertificate, sign && sha1 && m_certificate[1]->isChecked());
}

void CBuildSettingsCodeSigning::OnClick() {
    // Saving comes first so that a correction made by RefreshControls is not overwritten by the
    // earlier state of the radio buttons.
    SavePage();
    RefreshControls();
}

bool CBuildSettingsCodeSigning::Validate() {
    // With signing off, both digests may be off too. The check reads the controls, which
    // OnKillActive has just saved, so a refused combination is already in the configuration.
    if (m_sign->isChecked() && !m_sha256->isChecked() && !m_sha1->isChecked()) {
        ShowMessage("You must enable SHA-256 or SHA-1 to code sign the setup.", "Notice", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void CBuildSettingsCodeSigning::Browse(QLineEdit* edit, bool program) {
    // Programs and certificates remember their last folders separately.
    const char* key = program ? "LastCodeSignDir" : "LastCertificateDir";
    const std::string start =
        PickerStart(FromQt(edit->text()),
                    GetProfileString("Directories", key, GetShellFolderPath(CSIDL_PERSONAL)));
    const std::string chosen =
        program ? BrowseForFile("Choose the code-signing program", "Executable Files (*.exe);;All Files (*)", start)
                : BrowseForFile("Choose a certificate file",
                                "Personal Information Exchange Files (*.pfx *.p12);;All Files (*)", start);
    if (chosen.empty())
        return;
    edit->setText(ToQt(chosen));
    // Keeps the folder with its trailing separator: in C:\Certs\my.pfx the last backslash is at
    // index 8, so the first 9 characters, C:\Certs\, are stored. With no separator, npos + 1 wraps
    // to 0 and an empty string is stored.
    WriteProfileString("Directories", key, chosen.substr(0, chosen.find_last_of("/\\") + 1));
    SavePage();
}

// ---- Resources ----

CBuildSettingsResources::CBuildSettingsResources(CBuildSettingsContext& context)
    : CBuildSettingsPage("Resources", "BUILD_RESOURCES", context) {
    auto* iconGroup = new QGroupBox(tr("Icon"), this);
    auto* iconGrid = new QGridLayout(iconGroup);
    m_customIcon = new QCheckBox(tr("Use a custom ic&on"), iconGroup);
    iconGrid->addWidget(m_customIcon, 0, 0, 1, 3);
    // Created ahead of its field, because AddField places the button in the field's row and puts
    // it in the icon group.
    m_browse = BrowseButton(iconGroup, "Browse for a local icon file");
    m_iconFile = AddField(iconGroup, iconGrid, "Path to a &local icon file:", &m_iconControls, m_browse);
    CompletePaths(m_iconFile, false);
    Body()->addWidget(iconGroup);

    auto* versionGroup = new QGroupBox(tr("Version information"), this);
    auto* versionGrid = new QGridLayout(versionGroup);
    m_stamp = new QCheckBox(tr("&Stamp the setup executable with custom version information"), versionGroup);
    versionGrid->addWidget(m_stamp, 0, 0, 1, 3);
    // The order of these labels is the order of the fields array in Exchange; the two are matched
    // by position alone.
    for (const char* label : {"File version:", "Product version:", "Comments:", "Company name:", "Product name:",
                              "Internal name:", "File description:", "Copyright:", "Trademarks:", "Private build:",
                              "Special build:"})
        m_versionEdits.push_back(AddField(versionGroup, versionGrid, label, &m_versionControls));
    Body()->addWidget(versionGroup);
    Body()->addStretch(1);
    connect(m_customIcon, &QCheckBox::clicked, this, [this] {
        SavePage();
        RefreshControls();
    });
    connect(m_stamp, &QCheckBox::clicked, this, [this] {
        SavePage();
        RefreshControls();
    });
    connect(m_browse, &QPushButton::clicked, this, [this] {
        // No fallback is given, so an empty field opens the dialog at the project's folder.
        const std::string chosen = BrowseForFile("Open", "Icon Files (*.ico);;All Files (*)",
                                                 PickerStart(FromQt(m_iconFile->text())));
        if (chosen.empty())
            return;
        m_iconFile->setText(ToQt(chosen));
        SavePage();
    });
}

void CBuildSettingsResources::Exchange(CDataExchange& dx, CBuildConfig& config) {
    ExchangeFlag(dx, m_customIcon, config.UseCustomIcon);
    DDX_Text(dx, m_iconFile, config.CustomIconFile);
    ExchangeFlag(dx, m_stamp, config.StampResources);
    // Must hold one entry per version label, in the same order: index 3 is both "Company name:"
    // and ResourceCompanyName. The loop is bounded by the number of edits, so a label without an
    // entry here would read past the array.
    std::string* fields[] = {&config.ResourceFileVersion,     &config.ResourceProductVersion, &config.ResourceComments,
                             &config.ResourceCompanyName,     &config.ResourceProductName,
                             &config.ResourceInternalName,    &config.ResourceFileDescription,
                             &config.ResourceCopyright,       &config.ResourceTrademarks,
                             &config.ResourcePrivateBuild,    &config.ResourceSpecialBuild};
    for (size_t i = 0; i < m_versionEdits.size(); ++i)
        DDX_Text(dx, m_versionEdits[i], *fields[i]);
}

void CBuildSettingsResources::RefreshControls() {
    // Disabling a group leaves its text alone, and Exchange saves it regardless, so the values are
    // still there when the box is ticked again.
    Enable(m_iconControls, m_customIcon->isChecked());
    Enable(m_versionControls, m_stamp->isChecked());
}

bool CBuildSettingsResources::Validate() {
    // The path is required only while the custom icon is switched on; otherwise an empty one
    // passes.
    if (m_customIcon->isChecked() && m_iconFile->text().isEmpty()) {
        ShowMessage("To use the custom icon option, you must enter an icon file.", "Notice",
                    MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}

// ---- Pre/post build ----

CBuildSettingsPrePostBuild::CBuildSettingsPrePostBuild(CBuildSettingsContext& context)
    : CBuildSettingsPage("Pre/Post Build", "PRE_POST_BUILD", context) {
    const char* filter = "Executable Files (*.exe *.com *.bat);;All Files (*)";
    // The two groups ask the same; each of their boxes has a letter of its own.
    struct Labels {
        const char* program;
        const char* arguments;
        const char* wait;
    };
    // The last three parameters are references to the page's member pointers, which the lambda
    // fills in. It captures by reference and is called only within this constructor.
    const auto makeGroup = [&](const char* title, const char* tip, const Labels& labels, QLineEdit*& program,
                               QLineEdit*& arguments, QCheckBox*& wait) {
        auto* group = new QGroupBox(tr(title), this);
        auto* grid = new QGridLayout(group);
        auto* browse = BrowseButton(group, tip);
        program = AddField(group, grid, labels.program, nullptr, browse);
        arguments = AddField(group, grid, labels.arguments);
        wait = new QCheckBox(tr(labels.wait), group);
        grid->addWidget(wait, grid->rowCount(), 0, 1, 3);
        CompletePaths(program, false);
        Body()->addWidget(group);
        // The click handler outlives this call, so it captures a copy of the pointer rather than
        // the reference parameter. The filter is copied too, as a pointer to a string literal.
        QLineEdit* edit = program;
        connect(browse, &QPushButton::clicked, this, [this, edit, filter] {
            const std::string chosen =
                BrowseForFile("Open", filter, PickerStart(FromQt(edit->text())));
            if (chosen.empty())
                return;
            edit->setText(ToQt(chosen));
            SavePage();
        });
    };
    makeGroup("Run before the build", "Browse for a file to run before building the setup",
              {"&Program to run:", "Command line &arguments:", "&Wait for the program to finish"}, m_preProgram,
              m_preArguments, m_preWait);
    makeGroup("Run after the build", "Browse for a file to run after building the setup",
              {"P&rogram to run:", "Command line ar&guments:", "Wait for the program to &finish"}, m_postProgram,
              m_postArguments, m_postWait);
    Body()->addStretch(1);
}

// No box here governs other controls, so the page needs no refresh, and typed text and wait flags
// are saved when the page is next saved, for instance on leaving it.
void CBuildSettingsPrePostBuild::Exchange(CDataExchange& dx, CBuildConfig& config) {
    DDX_Text(dx, m_preProgram, config.PreBuildProg);
    DDX_Text(dx, m_preArguments, config.PreBuildCmdLine);
    ExchangeFlag(dx, m_preWait, config.PreBuildWait);
    DDX_Text(dx, m_postProgram, config.PostBuildProg);
    DDX_Text(dx, m_postArguments, config.PostBuildCmdLine);
    ExchangeFlag(dx, m_postWait, config.PostBuildWait);
}
