// The type page of a Custom or Custom Progress screen: the screen editor canvas, shown whole, with
// an Insert menu that places a new control (the canvas's cross cursor and a line below it say
// where it goes), a list that selects a control by its script constant, Edit and Delete, a
// readout of the selected control's position and size, and the language whose texts the canvas
// draws. The canvas edits the screen itself; the sheet's Cancel takes every edit back.
#pragma once

#include "platform/qt/PropertySheet.h"

#include <QRect>

#include <string>

class CScreenEditorWnd;
class CVRKCtrlBase;
class CVRKScreenBase;
class CLanguageSelectorComboBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

class CScreenPropsCustom : public CPropertyPage {
    Q_OBJECT
public:
    explicit CScreenPropsCustom(CVRKScreenBase* screen);

    std::string HelpTopic() const;
    void ShowHelp() override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

    // The Insert menu: each item puts the canvas into add mode for its kind; the caller owns it.
    QMenu* CreateInsertMenu();
    void FillControlList();
    // The control list's first item deselects every control; another selects its control.
    void OnControlListChoice(int index);
    void EditSelected();
    void DeleteSelected();

    CScreenEditorWnd* Canvas() const { return m_canvas; }
    QComboBox* ControlList() const { return m_controls; }
    QPushButton* InsertButton() const { return m_insert; }
    QPushButton* EditButton() const { return m_edit; }
    QPushButton* DeleteButton() const { return m_delete; }
    // The four readout labels: X, Y, W, H.
    QLabel* Readout(int index) const { return m_readout[index]; }
    CLanguageSelectorComboBox* LanguagePicker() const { return m_language; }
    // What the canvas waits for after Insert, shown until the new control is placed.
    QLabel* AddHint() const { return m_addHint; }

    // What the first item of the control list says.
    static constexpr const char* kSelectPrompt = "<Select a control>";

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Grows the sheet, within the screen, until the canvas shows the whole screen.
    void ShowWholeScreen();
    void OnCanvasNotice(unsigned message, quintptr wParam, qintptr lParam, QRect rect);
    void ShowRect(const QRect* rect);
    // Makes the control list wide enough for its longest entry.
    void FitControlList();
    void SelectCurrentLanguage();

    CVRKScreenBase* m_pScreen;
    CScreenEditorWnd* m_canvas;
    QPushButton* m_insert;
    QComboBox* m_controls;
    QPushButton* m_edit;
    QPushButton* m_delete;
    QLabel* m_readout[4];
    CLanguageSelectorComboBox* m_language;
    QLabel* m_addHint;
};
