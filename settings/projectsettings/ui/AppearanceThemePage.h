// The Theme page that leads the "Screens" sheet: chooses the project's screen theme with a
// preview of a sample screen in it, and keeps the theme library: Save As copies a theme under a
// new name into the users' themes folder, Edit changes a theme's style, Delete removes a theme's
// own files. Every selection sets the project's theme at once, so the sheet's other pages see it;
// theme files written or deleted here stay so whatever the sheet's end.
#pragma once

#include "platform/qt/PropertySheet.h"

// moc cannot read the archive header beneath the list.
#ifndef Q_MOC_RUN
#include "platform/ObjectList.h"
#endif

#include <functional>
#include <string>

class CDesignDoc;
class CScreenPreviewWindow;
class CStyleData;
class CVRKScreenBase;
class CVRKThemeData;
class QComboBox;
class QPushButton;
class QRadioButton;

// The screen Style page in theme mode: edits STYLE in place, shows SAMPLE (may be null) for its
// preview and knows the theme's name and folder. The page lives with the screen pages, so the
// program installs its maker; without one Edit says that the page is not available.
using ThemeStylePageFactory = std::function<CPropertyPage*(CStyleData& style, CVRKScreenBase* sample,
                                                           const std::string& themeName,
                                                           const std::string& themeFolder)>;
ThemeStylePageFactory RegisterThemeStylePage(ThemeStylePageFactory factory);

// Makes the "Screens" sheet start with this page.
void InstallScreensThemePage();

class CAppearanceThemePage : public CPropertyPage {
    Q_OBJECT
public:
    // The sample screen the preview shows, in the program's Screens folder.
    static std::string SampleScreenPath();

    // The page's theme name starts as the project's theme.
    explicit CAppearanceThemePage(CDesignDoc& document);
    ~CAppearanceThemePage() override;

    // The chosen theme's name.
    std::string m_strTheme;
    // The preview's banner: 0 top, 1 side, 2 none.
    int m_nBannerStyle = 0;

    void OnSaveAs();
    void OnEdit();
    void OnDelete();
    void RefreshPreview();
    void ShowHelp() override;

    QComboBox* ThemeList() const { return m_themes; }
    QRadioButton* BannerRadio(int index) const { return m_banner[index]; }
    QPushButton* SaveAsButton() const { return m_saveAs; }
    QPushButton* EditButton() const { return m_edit; }
    QPushButton* DeleteButton() const { return m_delete; }
    CScreenPreviewWindow* Preview() const { return m_preview; }
    // The sample screen, or null when its file could not be used.
    CVRKScreenBase* SampleScreen() const;

    bool OnInitDialog() override;
    bool OnKillActive() override;
    // The sheet was cancelled: the project's theme is the one it had when the page was made.
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void FillThemes();
    CVRKThemeData* SelectedTheme() const;
    void LoadSampleScreen();
    // Runs the style sheet over the theme; true for OK.
    bool EditStyle(CVRKThemeData& theme);

    CDesignDoc& m_doc;
    std::string m_strStartTheme;
    CObjectList<CVRKScreenBase> m_sample;
    CScreenPreviewWindow* m_preview;
    QRadioButton* m_banner[3];
    QComboBox* m_themes;
    QPushButton* m_saveAs;
    QPushButton* m_edit;
    QPushButton* m_delete;
};
