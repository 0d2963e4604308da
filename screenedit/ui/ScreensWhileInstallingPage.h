// The while page of the Screens and Uninstall Screens sheets: the one progress screen shown
// while files are installed (or removed), whether it is shown at all, replacing it from the
// gallery, editing it and carrying its texts out and back.
#pragma once

#include "screenedit/ui/ScreensPageBase.h"

class CDuringInstallingScreenData;
class CQNXTPopupButton;
class CVRKEdit;
class CVRKScreenBase;
class QCheckBox;
class QGroupBox;
class QPushButton;

class CScreensWhileInstallingPage : public CScreensPageBase {
    Q_OBJECT
public:
    static constexpr const char* kNoScreenText = "No screen has been configured";

    CScreensWhileInstallingPage(CDesignDoc& document, CDuringInstallingScreenData& data, bool uninstall,
                                const std::string& title);

    // Whether the progress screen is shown; the sheet sets it before the page opens and takes
    // it back after OK.
    int m_bShowProgress = 1;

    CVRKScreenBase* GetCurrentScreen() const;
    QCheckBox* ShowProgressBox() const { return m_show; }
    CVRKEdit* NameEdit() const { return m_name; }
    QPushButton* ReplaceButton() const { return m_replace; }
    QPushButton* EditButton() const { return m_editButton; }
    CQNXTPopupButton* AdvancedButton() const { return m_advanced; }
    QGroupBox* Group() const { return m_group; }

    void Replace();
    void Edit();
    // The Advanced menu of the current screen; nothing without one.
    void ShowAdvancedMenu();

    bool OnInitDialog() override;
    bool OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnLanguageImported(CVRKScreenBase& screen) override;

private:
    void OnShowProgressClicked();
    void UpdateControls();
    void ShowCurrent();

    CDuringInstallingScreenData& m_data;
    const bool m_bUninstall;
    QCheckBox* m_show;
    QGroupBox* m_group;
    CVRKEdit* m_name;
    QPushButton* m_replace;
    QPushButton* m_editButton;
    CQNXTPopupButton* m_advanced;
};
