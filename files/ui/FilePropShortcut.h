// The Shortcut page of a file's sheet: where shortcuts to the file are made, their texts, start
// folder, run mode, shortcut key and icon, and whether a Start-menu shortcut is pinned.
#pragma once

#include "files/ui/FilePropSheet.h"

#include <cstdint>
#include <functional>
#include <string>

class CDesignDoc;
class CVRKEdit;
class QCheckBox;
class QComboBox;
class QKeySequenceEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class CFilePropShortcut : public CPropertyPage, public CFilePropHelpSource {
    Q_OBJECT
public:
    explicit CFilePropShortcut(CDesignDoc& doc, QWidget* parent = nullptr);

    // Set by the sheet's builder; read back after OK. Flags are 0 or 1.
    int m_bDesktop = 0;
    int m_bStartup = 0;
    int m_bQuickLaunch = 0;
    int m_bStartRoot = 0;
    int m_bStartProgs = 0;
    int m_bAppFolder = 0;
    int m_bCustom = 0;
    std::string m_strCustomPath;
    int m_nPinOption = 0;
    std::string m_strDesc;
    std::string m_strComment;
    std::string m_strWorkFolder;
    int m_nRunMode = 0;
    std::string m_strArgs;
    uint16_t m_wHotKey = 0;
    int m_nIconMode = 0; // 0 the file's own icon, 1 an icon file
    std::string m_strIconPath;
    int m_nIconIndex = 0;

    // Asks for an icon file of the project (the file-reference dialog when unset); empty when
    // cancelled.
    std::function<std::string(const std::string& mask)> m_chooseIconReference;

    std::string GetHelpTopic() const override { return "FILE_PROP_SHORTCUTS"; }
    // The enabled state of every control follows the ticked locations and the icon mode.
    void UpdateControls();
    void OnBrowseIcon();

    // The seven location boxes in the order Desktop, Startup, Quick Launch, Start Menu,
    // Programs, AppFolder, Custom.
    QCheckBox* LocationBox(int index) const { return m_locations[index]; }
    CVRKEdit* CustomPathEdit() const { return m_customPath; }
    QComboBox* PinList() const { return m_pin; }
    CVRKEdit* DescEdit() const { return m_desc; }
    QKeySequenceEdit* HotKeyEdit() const { return m_hotKey; }
    QRadioButton* IconModeButton(int mode) const { return m_iconMode[mode]; }
    CVRKEdit* IconPathEdit() const { return m_iconPath; }
    QPushButton* IconBrowseButton() const { return m_iconBrowse; }
    QSpinBox* IconIndexBox() const { return m_iconIndex; }

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    bool AnyLocation() const;

    CDesignDoc& m_doc;

    QCheckBox* m_locations[7];
    CVRKEdit* m_customPath;
    QLabel* m_pinLabel;
    QComboBox* m_pin;
    QWidget* m_properties;
    CVRKEdit* m_desc;
    CVRKEdit* m_comment;
    CVRKEdit* m_work;
    QComboBox* m_runMode;
    CVRKEdit* m_args;
    QKeySequenceEdit* m_hotKey;
    QWidget* m_icon;
    QRadioButton* m_iconMode[2];
    QLabel* m_iconPathLabel;
    CVRKEdit* m_iconPath;
    QPushButton* m_iconBrowse;
    QLabel* m_iconIndexLabel;
    QSpinBox* m_iconIndex;
};
