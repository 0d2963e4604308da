// The Background page: the window a built setup (or its uninstaller) may show behind its
// screens: whether it shows, its style, its fill (a colour, a two-colour gradient or an image)
// and three lines of text (heading, subheading, footer), each with its font, colour, alignment
// and an optional shadow. The page holds copies (Fill before the sheet, Store after OK).
// Disabled controls keep their values. In uninstall mode the whole page follows the project's
// live Create uninstall switch.
#pragma once

#include "model/MainWindowSettings.h"
#include "platform/qt/PropertySheet.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CQNColorPicker;
class CVRKEdit;
class CVRKHelpTopicDisplayer;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// Asks for a background image file ("Select Image File", the graphics files); empty for Cancel.
std::string ChooseBackgroundImageFile(QWidget* parent);

class CAppearanceBGWindowPage : public CPropertyPage {
    Q_OBJECT
public:
    enum Line { heading, subheading, footer, lineCount };
    enum Fill { fillSolid, fillGradient, fillImage };

    explicit CAppearanceBGWindowPage(CVRKHelpTopicDisplayer* help = nullptr);

    // The edited values; the icon, task-bar and always-on-top fields are not this page's.
    CMainWindowSettings m_values;
    int m_bShow = 0;
    int m_b3d[lineCount] = {};

    // Uninstall mode: the page is enabled only while the switch (the project's uninstall
    // record's Create uninstall, which the sheet's first page edits live) is on.
    bool m_bUninstallMode = false;
    const int32_t* m_pCreateUninstall = nullptr;

    void Fill(const CMainWindowSettings& settings);
    void Store(CMainWindowSettings& settings) const;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    // Saves the controls, then enables them by the show box, the fill and the shadow boxes.
    void UpdateControls();
    void OnBrowseImage();
    void OnChooseFont(int line);
    void ShowHelp() override;

    // Asks for an image file (the image-preview file dialog); empty when cancelled.
    std::function<std::string()> m_chooseImage;
    // Edits a font description; true on OK (the font dialog with its anti-alias choice).
    std::function<bool(CQNFont&)> m_editFont;

    QCheckBox* ShowCheck() const { return m_show; }
    QRadioButton* StyleRadio(int i) const { return m_style[i]; }
    QRadioButton* FillRadio(int i) const { return m_fill[i]; }
    CQNColorPicker* SolidPicker() const { return m_solid; }
    CQNColorPicker* GradientTopPicker() const { return m_gradientTop; }
    CQNColorPicker* GradientBottomPicker() const { return m_gradientBottom; }
    QLineEdit* ImageEdit() const;
    QPushButton* BrowseButton() const { return m_browse; }
    QLineEdit* TextEdit(int line) const;
    QPushButton* FontButton(int line) const { return m_lines[line].font; }
    CQNColorPicker* TextColorPicker(int line) const { return m_lines[line].color; }
    QRadioButton* AlignRadio(int line, int i) const { return m_lines[line].align[i]; }
    QCheckBox* ShadowCheck(int line) const { return m_lines[line].shadow; }
    CQNColorPicker* ShadowPicker(int line) const { return m_lines[line].shadowColor; }

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    struct TextRow {
        CVRKEdit* text;
        QPushButton* font;
        CQNColorPicker* color;
        QRadioButton* align[3];
        QCheckBox* shadow;
        CQNColorPicker* shadowColor;
    };
    bool Gate() const;
    CQNFont& FontOf(int line);

    CVRKHelpTopicDisplayer* m_help;
    QCheckBox* m_show;
    QRadioButton* m_style[3];
    QRadioButton* m_fill[3];
    CQNColorPicker* m_solid;
    CQNColorPicker* m_gradientTop;
    CQNColorPicker* m_gradientBottom;
    CVRKEdit* m_image;
    QPushButton* m_browse;
    TextRow m_lines[lineCount];
    // Everything the show box governs besides the fill details and shadow pickers.
    std::vector<QWidget*> m_shown;
};
