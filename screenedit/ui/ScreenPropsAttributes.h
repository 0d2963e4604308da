// The Attributes page of the screen property sheet: the Screen ID, the window title, the banner
// with its header and subheader, and the texts and states of the screen's standard buttons.
// Texts belong to the language chosen in the page's picker; switching it stores the texts of
// the old language and loads those of the new one. The page writes into the screen itself.
#pragma once

#include "platform/qt/PropertySheet.h"
#include "screenedit/ScreenAttributes.h"

#include <string>
#include <vector>

class CLanguageSelectorComboBox;
class CVRKEdit;
class CVRKScreenBase;
class QCheckBox;
class QLabel;
class QRadioButton;

class CScreenPropsAttributes : public CPropertyPage {
    Q_OBJECT
public:
    // Set by the creator before the sheet opens (not owned).
    CVRKScreenBase* m_pScreen = nullptr;
    const std::vector<std::string>* m_pNamesInUse = nullptr;

    CVRKEdit* ScreenIDEdit() const { return m_screenID; }
    CVRKEdit* TitleEdit() const { return m_title; }
    CVRKEdit* HeaderEdit() const { return m_header; }
    CVRKEdit* SubheaderEdit() const { return m_subheader; }
    QRadioButton* BannerButton(int choice) const { return m_banner[choice]; }
    CLanguageSelectorComboBox* LanguagePicker() const { return m_language; }
    // The controls of one button row by its control ID (100 Next ... 103 Help); null without it.
    CVRKEdit* ButtonText(int id) const;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void ShowHelp() override;

protected:
    // ROWS: the standard buttons the screens of the page have.
    explicit CScreenPropsAttributes(std::vector<SScreenButtonRow> rows);

    void DoDataExchange(CDataExchange& dx) override;

private:
    struct SRow {
        SScreenButtonRow button;
        CVRKEdit* text;
        QCheckBox* enabled;
        QCheckBox* visible;
        int nEnabled = 0;
        int nVisible = 0;
        std::string strText;
    };

    void ExchangeScreenFields(bool save);
    void ExchangeLanguageTexts(bool save);
    void UpdateBannerControls();
    const SRow* FindRow(int id) const;

    std::vector<SRow> m_rows;
    CVRKEdit* m_screenID;
    CVRKEdit* m_title;
    CVRKEdit* m_header;
    CVRKEdit* m_subheader;
    QLabel* m_headerLabel;
    QLabel* m_subheaderLabel;
    QRadioButton* m_banner[3];
    CLanguageSelectorComboBox* m_language;

    std::string m_strStartingName;
    bool m_bFirstLoad = true;
    int m_nBanner = -1;
    std::string m_strScreenID;
    std::string m_strTitle;
    std::string m_strHeader;
    std::string m_strSubheader;
};

// The page of the screens with Next, Back, Cancel and Help buttons.
class CScreenPropsAttributesNavBtns : public CScreenPropsAttributes {
    Q_OBJECT
public:
    CScreenPropsAttributesNavBtns();
};

// The page of the progress screens, which have only a Cancel button.
class CScreenPropsAttributesProgress : public CScreenPropsAttributes {
    Q_OBJECT
public:
    CScreenPropsAttributesProgress();
};
