// The properties of a slide show on a custom screen: its image files and their order, the
// background and border, the interval and the showing options. The dialog works on copies;
// only ApplyToControl (after OK) changes the control.
#pragma once

#include "platform/SystemColors.h"
#include "platform/qt/Dialog.h"

#include <cstdint>
#include <string>
#include <vector>

class CVRKCtrlSlideShow;
class CVRKScreenBase;
class CSlideImageListCtrl;
class CQNColorPicker;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CCustCtrlSlideShowPropDlg : public CDialog {
    Q_OBJECT
public:
    CCustCtrlSlideShowPropDlg(CVRKCtrlSlideShow& control, CVRKScreenBase* screen, QWidget* parent = nullptr);

    void ApplyToControl(CVRKCtrlSlideShow& control);
    // Replace, Delete, Move Up and Move Down follow the list's selection.
    void UpdateButtons();
    // The colour pickers follow the Solid choices; false when the dialog's values do not save.
    bool UpdateColourPickers();
    void AddResizeMode(int mode, const char* text);
    // Adds the images of a folder, asking whether to look into its subfolders.
    void AddFolder();

    CSlideImageListCtrl* ImageList() const { return m_list; }
    QPushButton* Button(const char* name) const;
    QComboBox* ResizeModeCombo() const { return m_resizeCombo; }
    QCheckBox* NoEnlargeBox() const { return m_noEnlarge; }
    CQNColorPicker* BackColourPicker() const { return m_backPicker; }
    CQNColorPicker* BorderColourPicker() const { return m_borderPicker; }
    QRadioButton* Radio(int index) const { return m_radios[index]; }
    QLineEdit* IntervalEdit() const { return m_interval; }

    int m_nAutoStart = 0;
    int m_nLoop = 0;
    int m_nShuffle = 0;
    int m_nTransitions = 0;
    int m_nNoEnlarge = 0;
    uint32_t m_nTimer = 0;
    // 0 solid colour, 1 transparent.
    int m_nBackgroundChoice = 0;
    // 0 solid border, 1 no border.
    int m_nBorderChoice = 0;
    COLORREF m_BackColor = 0;
    COLORREF m_BorderColor = 0;
    int m_nResizeMode = 0;
    std::vector<std::string> m_paths;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnResizeModeChanged();
    void ShowHelp();

    CVRKCtrlSlideShow& m_control;
    CVRKScreenBase* m_pScreen;
    CSlideImageListCtrl* m_list;
    CQNColorPicker* m_backPicker;
    CQNColorPicker* m_borderPicker;
    QRadioButton* m_radios[4];
    QLineEdit* m_interval;
    QCheckBox* m_autoStart;
    QComboBox* m_resizeCombo;
    QCheckBox* m_loopBox;
    QCheckBox* m_shuffleBox;
    QCheckBox* m_transitionsBox;
    QCheckBox* m_noEnlarge;
};
