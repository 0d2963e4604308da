// The Style page: a screen's or a theme's colours, fonts, images, separators, control-area
// offsets, banner text position and screen size in a property grid, with a live preview.
//
// Screen mode (a page of the screen property sheet): the page edits the screen's own style and
// whether the screen overrides the project theme; with the override off the grid shows the
// project theme's style and cannot be changed. Theme mode (the theme page's "Theme Properties"
// sheet): the page edits a theme's style, previewed on a screen of the owner's; images inside
// the theme's folder are kept as bare names.
#pragma once

#include "platform/qt/PropertySheet.h"

#include <functional>
#include <string>
#include <vector>

class CPropertyGrid;
class CPropertyGridItem;
class CPropertyGridItemBool;
class CScreenPreviewWindow;
class CStyleData;
class CVRKScreenBase;
class QCheckBox;
class QLabel;
class QRadioButton;

// Asks for the name of a new theme; false when the user cancelled. The program installs the
// project settings' name dialog; without one Save as Theme does nothing.
using ThemeNameAsker = std::function<bool(QWidget* parent, std::string& name)>;
ThemeNameAsker SetThemeNameAsker(ThemeNameAsker asker);

class CScreenPropsStyle : public CPropertyPage {
    Q_OBJECT
public:
    CScreenPropsStyle();
    ~CScreenPropsStyle() override;

    // Set by the owner before the page is shown (not owned): the style edited and the screen
    // (screen mode: the edited screen; theme mode: the preview screen).
    CStyleData* m_pStyleData = nullptr;
    CVRKScreenBase* m_pScreen = nullptr;
    bool m_bThemeMode = false;
    std::string m_strThemeName;
    std::string m_strThemeFolder;

    int m_nOverride = 0;
    // 0 Top, 1 Side, 2 None.
    int m_nBanner = 0;

    QCheckBox* OverrideBox() const { return m_override; }
    QLabel* TitleLabel() const { return m_title; }
    QRadioButton* BannerButton(int index) const { return m_banner[index]; }
    CPropertyGrid* Grid() const { return m_grid; }
    CScreenPreviewWindow* Preview() const { return m_preview; }
    // A row of the grid by its caption under the category's (or parent row's) caption.
    CPropertyGridItem* FindItem(const std::string& parent, const std::string& caption) const;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    // Cancel: the images this page copied into the theme's folder, where no file of their name
    // was, go again.
    void OnCancel() override;
    void ShowHelp() override;
    std::string GetHelpTopic() const;

    // The "..." of an image row: the chosen file as the style keeps it (empty: nothing chosen).
    std::string ChooseImageFile();
    // Save as Theme of the grid's menu.
    void SaveAsTheme();
    void OnOverride();

protected:
    void DoDataExchange(CDataExchange& dx) override;
    // Asks for an image file; empty when cancelled.
    virtual std::string AskImageFile(const std::string& folder);

private:
    void ExchangeScreen(bool save);
    void BuildItems();
    void ApplyReadOnly();
    void RefreshPreview();
    void OnValueChanged(CPropertyGridItem* item);
    void ShowGridMenu(const QPoint& where);

    QCheckBox* m_override;
    QLabel* m_title;
    CPropertyGrid* m_grid;
    QLabel* m_previewLabel;
    CScreenPreviewWindow* m_preview;
    QRadioButton* m_banner[3];
    bool m_bShown = false;

    // The rows whose state follows another's.
    CPropertyGridItemBool* m_customColors = nullptr;
    CPropertyGridItemBool* m_customFonts = nullptr;
    // The offsets' summary rows, top, side and none.
    CPropertyGridItem* m_offsetSummary[3] = {};
    // The files this page made in the theme's folder by copying an image there.
    std::vector<std::string> m_copiedIntoTheme;
};
