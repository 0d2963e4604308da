// The Advanced page of a file's sheet (and, without the font name and the two scan buttons,
// of a folder reference's): how the file is copied, its attributes, uninstall, registration
// and font settings, and its install order.
#pragma once

#include "files/ui/FilePropSheet.h"

#include <cstdint>
#include <string>

class CDesignDoc;
class CFilePropInfo;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CVRKEdit;

class CFilePropAdvanced : public CPropertyPage, public CFilePropHelpSource {
    Q_OBJECT
public:
    // INFO is the sheet's General page, whose folder and name the library scan reads.
    CFilePropAdvanced(CDesignDoc& doc, CFilePropInfo* info, QWidget* parent = nullptr);

    // Set by the sheet's builder; read back after OK. Flags are 0 or 1.
    int m_bCompress = 0;
    int m_bSupInUse = 0;
    int m_bProtect = 0;
    int m_bBackup = 0;
    int m_bNoCRC = 0;
    int m_bUseOrigAttr = 0;
    int m_bReadOnly = 0;
    int m_bArchive = 0;
    int m_bHidden = 0;
    int m_bSystem = 0;
    int m_bNoRemove = 0;
    int m_bShared = 0;
    int m_bRegOCX = 0;
    int m_bRegTLB = 0;
    int m_bRegTTF = 0;
    std::string m_strTTFName;
    int m_nInstallOrder = 0;
    bool m_bExternal = false;
    // The entry's full path as the sheet opened (the font scan reads it).
    std::string m_strFullName;

    // The four attribute boxes from an attribute word, and the word they make (no other bits).
    void SetAttributes(uint32_t attributes);
    uint32_t GetAttributes() const;

    std::string GetHelpTopic() const override { return m_folder ? "FOLDER_REF_PROP_ADVANCED" : "FILE_PROP_ADVANCED"; }
    // The enabled state of the font and attribute controls follows their boxes.
    void UpdateControls();
    // Ticks Register COM interfaces when the file exports the self-registration entry point.
    void OnTestSelfRegister();
    // Fills the font name from the file.
    void OnAutoName();

    QCheckBox* CompressBox() const { return m_compress; }
    QCheckBox* UseOrigAttrBox() const { return m_useOrigAttr; }
    // Read-only, Archive, Hidden, System.
    QCheckBox* AttributeBox(int index) const { return m_attributes[index]; }
    QCheckBox* RegOCXBox() const { return m_regOCX; }
    QCheckBox* RegTTFBox() const { return m_regTTF; }
    CVRKEdit* FontNameEdit() const { return m_fontName; }
    QPushButton* TestButton() const { return m_test; }
    QPushButton* AutoNameButton() const { return m_autoName; }
    QLineEdit* InstallOrderEdit() const { return m_installOrder; }

protected:
    // A folder reference's page.
    CFilePropAdvanced(CDesignDoc& doc, bool folder, QWidget* parent);
    bool OnInitDialog() override;
    bool OnKillActive() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void Build();

    CDesignDoc& m_doc;
    CFilePropInfo* m_info = nullptr;
    const bool m_folder;
    QCheckBox* m_compress;
    QCheckBox* m_supInUse;
    QCheckBox* m_protect;
    QCheckBox* m_backup;
    QCheckBox* m_noCRC;
    QCheckBox* m_useOrigAttr;
    QCheckBox* m_attributes[4];
    QCheckBox* m_noRemove;
    QCheckBox* m_shared;
    QCheckBox* m_regOCX;
    QCheckBox* m_regTLB;
    QCheckBox* m_regTTF;
    QLabel* m_fontLabel = nullptr;
    CVRKEdit* m_fontName = nullptr;
    QPushButton* m_test = nullptr;
    QPushButton* m_autoName = nullptr;
    QLineEdit* m_installOrder;
};

// The Advanced page of a folder reference: its registrations apply to every file it stands for.
class CFolderPropAdvanced : public CFilePropAdvanced {
    Q_OBJECT
public:
    explicit CFolderPropAdvanced(CDesignDoc& doc, QWidget* parent = nullptr) : CFilePropAdvanced(doc, true, parent) {}
};
