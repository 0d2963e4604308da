/*
 * Exchanges one package with the dialog's controls in two ways. The ID, disk space and state flags
 * pass through members, copied from the package before a load and back to it after a store, while
 * the name and description go straight to the package's text table of one language. The language
 * last loaded is remembered, and a store writes there and not to the one now chosen. A language
 * change is therefore a store followed by a load, in that order. OK stores first, then checks the
 * ID and closes only if it is accepted.
 */
#include "settings/resources/ui/PackagePropertiesDlg.h"

#include "common/ui/VRKEdit.h"
#include "model/VRKPackage.h"
#include "model/document/DesignDoc.h"
#include "model/document/ui/LanguageSelectorComboBox.h"
#include "platform/TextCase.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kMaxAddSpace = 32767;

} // namespace

// Without a document the current one is used. That can be null too, so the help handler and
// OnInitDialog test it first.
CPackagePropertiesDlg::CPackagePropertiesDlg(QWidget* parent, CDesignDoc* document)
    : CDialog(parent), m_document(document ? document : CDesignDoc::GetCurrent()),
      m_idLabel(new QLabel(tr("Package &ID:"), this)), m_id(new QLineEdit(this)), m_name(new CVRKEdit(this)),
      m_description(new QPlainTextEdit(this)), m_space(new QLineEdit(this)),
      m_install(new QCheckBox(tr("I&nstall this package"), this)),
      m_enabled(new QCheckBox(tr("&Allow user to change"), this)), m_languages(new CLanguageSelectorComboBox(this)) {
    setWindowTitle(tr("Package Properties"));
    setSizeGripEnabled(true);
    // The field accepts whole numbers from 0 to 32767. The edit is the validator's parent and so
    // deletes it.
    m_space->setValidator(new QIntValidator(0, kMaxAddSpace, m_space));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_idLabel);
    layout->addWidget(m_id);
    layout->addWidget(new QLabel(tr("Display &name:"), this));
    layout->addWidget(m_name);
    layout->addWidget(new QLabel(tr("&Description:"), this));
    // The description has the only stretch in this column, so it takes the extra height when the
    // dialog is enlarged.
    layout->addWidget(m_description, 1);
    auto* bottom = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* spaceRow = new QHBoxLayout;
    spaceRow->addWidget(new QLabel(tr("Additional disk &space (KB):"), this));
    spaceRow->addWidget(m_space);
    left->addLayout(spaceRow);
    auto* state = new QGroupBox(tr("Initial state"), this);
    auto* stateLayout = new QVBoxLayout(state);
    stateLayout->addWidget(m_install);
    stateLayout->addWidget(m_enabled);
    left->addWidget(state);
    bottom->addLayout(left);
    bottom->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addStretch(1);
    auto* languageRow = new QHBoxLayout;
    languageRow->addWidget(new QLabel(tr("&Language:"), this));
    languageRow->addWidget(m_languages);
    right->addLayout(languageRow);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    right->addWidget(buttons);
    bottom->addLayout(right);
    layout->addLayout(bottom);
    // OK goes through OnOK, so the button itself does not close the dialog and a refused ID can
    // keep it open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        if (m_document)
            m_document->m_HelpTopics.ShowTopic("PACKAGE_PROPERTIES");
    });
    connect(m_languages, &CLanguageSelectorComboBox::languageChanged, this,
            &CPackagePropertiesDlg::OnLanguageChanged);
}

bool CPackagePropertiesDlg::OnInitDialog() {
    // The selector is attached before the base class runs, so a load made there can already ask it
    // for a language.
    if (m_document)
        m_languages->Attach(*m_document);
    m_id->setEnabled(m_bIDEditable);
    m_idLabel->setEnabled(m_bIDEditable);
    return CDialog::OnInitDialog();
}

// Copies just the fields that do not depend on a language; DoDataExchange fetches the texts
// itself. The package must not be null, which the caller tests.
void CPackagePropertiesDlg::FromPackage() {
    m_strID = m_pPackage->m_strID;
    m_nInstall = m_pPackage->m_nInstall;
    m_nEnabled = m_pPackage->m_nEnabled;
    m_nAddSpace = m_pPackage->m_nAddSpace;
}

void CPackagePropertiesDlg::ToPackage() {
    m_pPackage->m_strID = m_strID;
    m_pPackage->m_nInstall = m_nInstall;
    m_pPackage->m_nEnabled = m_nEnabled;
    m_pPackage->m_nAddSpace = m_nAddSpace;
}

void CPackagePropertiesDlg::DoDataExchange(CDataExchange& dx) {
    const bool saving = dx.m_bSaveAndValidate;
    // A load must refresh the members before the controls are filled from them. The store at the
    // end mirrors this: ToPackage runs after the controls have been read.
    if (m_pPackage && !saving)
        FromPackage();
    DDX_Text(dx, m_space, m_nAddSpace);
    DDX_Text(dx, m_description, m_strDescription);
    DDX_Text(dx, m_name, m_strName);
    DDX_Check(dx, m_enabled, m_nEnabled);
    DDX_Check(dx, m_install, m_nInstall);
    DDX_Text(dx, m_id, m_strID);
    // Texts are stored into the language they were shown for, and loaded from the chosen one
    // (reading the choice makes it the document's editing language too).
    CVRKLanguageMap* language = saving ? m_pShownLanguage : m_languages->GetSelectedLanguage();
    // With no language, or one the package cannot select, the texts are left out but the other
    // fields are still exchanged. The selection made here stays on the package's language manager;
    // CPackageTreeCtrl::FillTree selects its own display language again.
    if (language && m_pPackage) {
        CStaticLanguageManager& texts = m_pPackage->GetLanguageManager();
        if (texts.SelectLanguage(language->m_nPrimary, language->m_secondary)) {
            if (saving) {
                texts.SetMessage("IDS_PACKAGE_NAME", m_strName);
                texts.SetMessage("IDS_PACKAGE_DESCRIPTION", m_strDescription);
            } else {
                // A message the table lacks gives an empty box, so the text of the language shown
                // before does not stay behind.
                const CVRKLanguageFile* table = texts.GetSelectedLanguage();
                const CVRKMessageID* name = table->FindMessage("IDS_PACKAGE_NAME");
                const CVRKMessageID* description = table->FindMessage("IDS_PACKAGE_DESCRIPTION");
                m_strName = name ? name->m_strText : std::string();
                m_strDescription = description ? description->m_strText : std::string();
                DDX_Text(dx, m_description, m_strDescription);
                DDX_Text(dx, m_name, m_strName);
            }
        }
    }
    // Changes on a load only. If English is shown and German is chosen, the store still writes to
    // English, then the load reads German and records it here.
    if (!saving)
        m_pShownLanguage = language;
    if (m_pPackage && saving)
        ToPackage();
}

void CPackagePropertiesDlg::OnLanguageChanged() {
    // The load overwrites both text boxes, so it must wait until the store has succeeded.
    if (UpdateData(true))
        UpdateData(false);
}

// Needs a list and an m_strID already read from the control. A listed package is told from the
// others by its address, not its ID, so it can keep its own ID; "Core" and "CORE" count as the
// same.
bool CPackagePropertiesDlg::IsIDUsedElsewhere() const {
    for (const auto& package : *m_pPackageList) {
        if (!m_bNewPackage && package.get() == m_pPackage)
            continue;
        if (AsciiEqualNoCase(package->m_strID, m_strID))
            return true;
    }
    return false;
}

void CPackagePropertiesDlg::OnOK() {
    // This already writes the ID into the package, before the tests below. After a refusal the
    // package holds the refused ID until the next store or until the caller restores it.
    if (!UpdateData(true))
        return;
    const char* refusal = nullptr;
    const char* caption = nullptr;
    if (m_strID.empty()) {
        refusal = "You must specify a package ID.";
        caption = "Enter Package ID";
    } else if (m_bIDEditable && m_pPackageList && IsIDUsedElsewhere()) {
        refusal = "That package ID already exists. Choose a different ID name.";
        caption = "Package ID Already Used";
    }
    // The dialog stays open with the whole ID selected, so typing replaces it.
    if (refusal) {
        ShowMessage(refusal, caption, MB_OK | MB_ICONEXCLAMATION);
        m_id->setFocus();
        m_id->selectAll();
        return;
    }
    EndDialog(IDOK);
}
