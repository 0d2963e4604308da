// The Build Settings pages after the first: design-time constants, code signing, the icon and
// version information stamped into the setup, and the programs run before and after a build.
#pragma once

#include "builder/ui/BuildSettingsPage.h"

class CPropertyGrid;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

class CBuildSettingsDTConstants : public CBuildSettingsPage {
    Q_OBJECT
public:
    explicit CBuildSettingsDTConstants(CBuildSettingsContext& context);

    CPropertyGrid* Grid() const { return m_grid; }
    // Every configuration gets the constant; with a value of its own per configuration later.
    void OnAddConstant();
    // Removes the selected constant from every configuration (never the category itself).
    void OnRemoveConstant();
    // Gives the selected constant the new name and value in every configuration.
    void OnRenameConstant();

    bool OnKillActive() override;

protected:
    void Exchange(CDataExchange& dx, CBuildConfig& config) override;

private:
    CPropertyGrid* m_grid;
};

class CBuildSettingsCodeSigning : public CBuildSettingsPage {
    Q_OBJECT
public:
    explicit CBuildSettingsCodeSigning(CBuildSettingsContext& context);

    QCheckBox* SignCheck() const { return m_sign; }
    QCheckBox* SHA256Check() const { return m_sha256; }
    QCheckBox* SHA1Check() const { return m_sha1; }
    QRadioButton* CertificateRadio(int which) const { return m_certificate[which]; }
    QLineEdit* SHA1CertificateEdit() const { return m_certificateFileSHA1; }
    QLineEdit* SHA256PasswordEdit() const { return m_passwordSHA256; }

protected:
    void Exchange(CDataExchange& dx, CBuildConfig& config) override;
    void RefreshControls() override;
    bool Validate() override;

private:
    void OnClick();
    void Browse(QLineEdit* edit, bool program);
    // The reference kept for a password field: unchanged text keeps the old reference, a
    // typed password goes to the private store.
    static void ExchangePassword(CDataExchange& dx, QLineEdit* edit, std::string& reference);

    QCheckBox* m_sign;
    QLineEdit* m_location;
    QCheckBox* m_sha256;
    QLineEdit* m_certificateFileSHA256;
    QLineEdit* m_passwordSHA256;
    QLineEdit* m_timeStampSHA256;
    QLineEdit* m_argumentsSHA256;
    QCheckBox* m_sha1;
    QLineEdit* m_timeStampSHA1;
    QLineEdit* m_argumentsSHA1;
    QRadioButton* m_certificate[2];
    QLineEdit* m_certificateFileSHA1;
    QLineEdit* m_passwordSHA1;
    QLineEdit* m_description;
    QLineEdit* m_descriptionURL;
    std::vector<QWidget*> m_signing, m_sha256Controls, m_sha1Controls, m_separateCertificate;
};

class CBuildSettingsResources : public CBuildSettingsPage {
    Q_OBJECT
public:
    explicit CBuildSettingsResources(CBuildSettingsContext& context);

    QCheckBox* CustomIconCheck() const { return m_customIcon; }
    QLineEdit* IconEdit() const { return m_iconFile; }
    QCheckBox* StampCheck() const { return m_stamp; }

protected:
    void Exchange(CDataExchange& dx, CBuildConfig& config) override;
    void RefreshControls() override;
    bool Validate() override;

private:
    QCheckBox* m_customIcon;
    QLineEdit* m_iconFile;
    QPushButton* m_browse;
    QCheckBox* m_stamp;
    std::vector<QWidget*> m_iconControls;
    std::vector<QWidget*> m_versionControls;
    std::vector<QLineEdit*> m_versionEdits;
};

class CBuildSettingsPrePostBuild : public CBuildSettingsPage {
    Q_OBJECT
public:
    explicit CBuildSettingsPrePostBuild(CBuildSettingsContext& context);

protected:
    void Exchange(CDataExchange& dx, CBuildConfig& config) override;

private:
    QLineEdit* m_preProgram;
    QLineEdit* m_preArguments;
    QCheckBox* m_preWait;
    QLineEdit* m_postProgram;
    QLineEdit* m_postArguments;
    QCheckBox* m_postWait;
};
