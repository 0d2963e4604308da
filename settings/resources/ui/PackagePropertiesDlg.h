// Edits one package: its ID, its display name and description in each project language, the
// extra disk space it asks for and its initial state on the setup's package selection. The
// dialog writes into the package whenever it stores its controls (on OK and when another
// language is chosen) and keeps no copy: a caller stores the package's archive form before
// running it and loads it back after Cancel.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>

class CDesignDoc;
template <class T>
class CObjectList;
class CLanguageSelectorComboBox;
class CVRKLanguageMap;
class CVRKPackage;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class CPackagePropertiesDlg : public CDialog {
    Q_OBJECT
public:
    explicit CPackagePropertiesDlg(QWidget* parent = nullptr, CDesignDoc* document = nullptr);

    // Set before the dialog runs.
    CVRKPackage* m_pPackage = nullptr;
    // The packages whose IDs the ID must not repeat (in any letter case); null checks nothing.
    const CObjectList<CVRKPackage>* m_pPackageList = nullptr;
    // False greys the ID and drops the uniqueness check; an empty ID is still refused.
    bool m_bIDEditable = true;
    // The package is not in the package list yet, so every listed package counts as another.
    bool m_bNewPackage = false;

    QLineEdit* IDEdit() const { return m_id; }
    QLineEdit* NameEdit() const { return m_name; }
    QPlainTextEdit* DescriptionEdit() const { return m_description; }
    QLineEdit* SpaceEdit() const { return m_space; }
    QCheckBox* InstallCheck() const { return m_install; }
    QCheckBox* EnabledCheck() const { return m_enabled; }
    CLanguageSelectorComboBox* LanguageList() const { return m_languages; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    void ToPackage();
    void FromPackage();
    // Another language was chosen: the texts typed so far go to the language shown until now.
    void OnLanguageChanged();
    bool IsIDUsedElsewhere() const;

    CDesignDoc* m_document;
    std::string m_strID;
    int m_nInstall = 1;
    int m_nEnabled = 1;
    int m_nAddSpace = 0;
    std::string m_strName;
    std::string m_strDescription;
    // The language whose texts the boxes show.
    CVRKLanguageMap* m_pShownLanguage = nullptr;

    QLabel* m_idLabel;
    QLineEdit* m_id;
    QLineEdit* m_name;
    QPlainTextEdit* m_description;
    QLineEdit* m_space;
    QCheckBox* m_install;
    QCheckBox* m_enabled;
    CLanguageSelectorComboBox* m_languages;
};
