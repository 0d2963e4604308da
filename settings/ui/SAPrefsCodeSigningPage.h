// The Code Signing page: the signing settings that every new build configuration starts from.
// The certificate passwords are secrets: their edits are masked and never filled with a stored
// password (they only say that one is set), an untouched edit keeps the stored one, and a typed
// password goes to the private password store at OK, so that the preferences hold only a
// reference to it.
#pragma once

#include "builder/config/CodeSigningSettings.h"
#include "settings/ui/SAPrefsDialog.h"

#include <vector>

class CPreferences;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

class CSAPrefsCodeSigningPage : public CSAPrefsSubDlg {
    Q_OBJECT
public:
    explicit CSAPrefsCodeSigningPage(QWidget* parent = nullptr);

    // The page's members; the two passwords are references (see CCertificatePassword).
    CCodeSigningSettings m_CodeSigning;

    void CopyFrom(const CPreferences& prefs);
    void CopyTo(CPreferences& prefs) const;

    // Which controls are enabled follows the sign, SHA-256 and SHA-1 boxes and the certificate
    // choice; SHA-1 without SHA-256 forces the separate SHA-1 certificate.
    void ApplyEnablingRules();

    QCheckBox* m_sign;
    QLineEdit* m_tool;
    QToolButton* m_toolBrowse;
    QCheckBox* m_sha256;
    QLineEdit* m_certificate256;
    QToolButton* m_certificate256Browse;
    QLineEdit* m_password256;
    QLineEdit* m_timeStamp256;
    QLineEdit* m_arguments256;
    QCheckBox* m_sha1;
    QLineEdit* m_timeStamp1;
    QLineEdit* m_arguments1;
    QRadioButton* m_useSha256Certificate;
    QRadioButton* m_useSha1Certificate;
    QLineEdit* m_certificate1;
    QToolButton* m_certificate1Browse;
    QLineEdit* m_password1;
    QLineEdit* m_description;
    QLineEdit* m_descriptionUrl;

    bool OnInitDialog() override;
    // Signing with neither digest is switched off; typed passwords go to the password store.
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    // A masked password edit over a stored reference.
    struct PasswordField {
        QLineEdit* edit;
        std::string* reference;
        bool edited = false;
    };
    void ExchangeControls();
    void Browse(QLineEdit* edit, const char* profileEntry, bool tool);
    // Puts a typed password into the store and its reference into the member.
    bool StorePassword(PasswordField& field);

    PasswordField m_passwords[2];
    std::vector<QWidget*> m_signBlock;
    std::vector<QWidget*> m_sha256Block;
    std::vector<QWidget*> m_sha1Block;
    std::vector<QWidget*> m_separateBlock;
};
