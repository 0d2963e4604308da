// The dialogs that edit one property of several selected entries at once, on a copy of its
// value holder: a text (keep, change all, append, prepend, search and replace) or the install
// order (keep, change all, add, subtract, renumber). The box below shows either the selection's
// original values or a preview of the results, which follows the typing.
#pragma once

#include "files/MultiPropInstallOrder.h"
#include "files/MultiPropString.h"
#include "platform/qt/Dialog.h"

#include <string>

class CVRKHelpTopicDisplayer;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// What both dialogs share: the mode list, two parameter edits, the show choice and the box.
class CEditMultipleBaseDlg : public CDialog {
    Q_OBJECT
public:
    // The preview follows the edits on this timer.
    static constexpr int kPreviewTimer = 1;
    static constexpr int kPreviewPeriodMs = 100;

    QComboBox* ModeList() const { return m_mode; }
    QLineEdit* FirstEdit() const { return m_first; }
    QLineEdit* SecondEdit() const { return m_second; }
    QLabel* FirstLabel() const { return m_firstLabel; }
    QLabel* SecondLabel() const { return m_secondLabel; }
    QRadioButton* ShowButton(int showMode) const { return m_show[showMode]; }
    QPlainTextEdit* ValuesBox() const { return m_box; }
    // Runs one tick of the preview timer.
    void OnTimer(int id) override;

    // 0 the original values, 1 the preview.
    int m_nShowMode = 1;

protected:
    CEditMultipleBaseDlg(const char* title, const char* helpTopic, CVRKHelpTopicDisplayer* help, QWidget* parent);
    bool OnInitDialog() override;
    void OnCancel() override;

    // The holder's mode.
    virtual int Mode() const = 0;
    // Shows the controls and labels a mode uses.
    virtual void Arrange(int mode) = 0;
    // The box's text for the show mode (the holder already read from the controls).
    virtual std::string BoxText() = 0;
    // The remembered first-parameter texts of modes 1 to 4 when the dialog opens.
    virtual void InitRemembered() = 0;

    // Reads the controls and refills the box.
    void Refresh();
    void OnModeChanged(int mode);

    std::string m_remembered[5];
    QCheckBox* m_case = nullptr;

private:
    const char* m_helpTopic;
    CVRKHelpTopicDisplayer* m_help;
    QComboBox* m_mode;
    QLabel* m_firstLabel;
    QLineEdit* m_first;
    QLabel* m_secondLabel;
    QLineEdit* m_second;
    QRadioButton* m_show[2];
    QPlainTextEdit* m_box;
    int m_nShownMode = 0;
    QString m_lastFirst;
    QString m_lastSecond;
};

class CEditMultipleValuesDlg : public CEditMultipleBaseDlg {
    Q_OBJECT
public:
    CEditMultipleValuesDlg(const CMultiPropString& holder, CVRKHelpTopicDisplayer* help = nullptr,
                           QWidget* parent = nullptr);

    CMultiPropString m_Holder;
    QCheckBox* CaseBox() const { return m_case; }

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    int Mode() const override { return m_Holder.m_nModifyMode; }
    void Arrange(int mode) override;
    std::string BoxText() override;
    void InitRemembered() override;
};

class CEditMultipleInstallOrdersDlg : public CEditMultipleBaseDlg {
    Q_OBJECT
public:
    CEditMultipleInstallOrdersDlg(const CMultiPropInstallOrder& holder, CVRKHelpTopicDisplayer* help = nullptr,
                                  QWidget* parent = nullptr);

    CMultiPropInstallOrder m_Holder;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    int Mode() const override { return m_Holder.m_nModifyMode; }
    void Arrange(int mode) override;
    std::string BoxText() override;
    void InitRemembered() override;

private:
    // The checks of the parameters as typed; a failure is shown and its edit selected.
    bool CheckParameters();
};
