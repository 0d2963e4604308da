// The crash report dialog: apologises, names the fault, shows the technical details on
// request, takes what the user was doing and an optional e-mail address, and sends the report
// to the maker's error-report form (Send) or not (Don't Send).
#pragma once

#include "platform/qt/Dialog.h"
#include "shell/CrashReport.h"

#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class CStaticImage;

class CReportErrorDlg : public CDialog {
    Q_OBJECT
public:
    // Without a crash the texts say "Unknown error.".
    explicit CReportErrorDlg(const CCrashInfo* crash = nullptr, QWidget* parent = nullptr);

    std::string GetErrorDescription() const;
    std::string GetErrorDetails() const;

    std::string m_strEmailAddress;
    std::string m_strUserDescription;

    QPlainTextEdit* DescriptionEdit() const { return m_description; }
    QLineEdit* EmailEdit() const { return m_email; }
    QLabel* DetailsLink() const { return m_link; }
    QPushButton* SendButton() const { return m_send; }
    CStaticImage* Picture() const { return m_picture; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    // Send: posts the report, tells the user the outcome and closes with IDOK.
    void OnOK() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const CCrashInfo* m_pCrash;
    std::string m_version;
    QLabel* m_link;
    QPlainTextEdit* m_description;
    QLineEdit* m_email;
    QPushButton* m_send;
    CStaticImage* m_picture;
};

// Shows the report dialog for the crash and returns when the user has closed it.
int RunCrashReport(const CCrashInfo& crash);
