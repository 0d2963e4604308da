// The About box: the program's title, its product version and links to the maker's web site
// (the profile's "About"/"WebSite", the maker's address by default). Always the same size.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>

class QLabel;
class QPushButton;

class CAboutDlg : public CDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    std::string m_strVersion;

    // The web site the links show and open.
    static std::string GetWebSite();

    QLabel* TitleLabel() const { return m_title; }
    QLabel* VersionLabel() const { return m_version; }
    QLabel* Link(int index) const { return m_links[index]; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Opens the address in the desktop's browser; only web addresses are opened.
    virtual void OpenWebSite(const std::string& address);

private:
    QLabel* m_title;
    QLabel* m_version;
    QLabel* m_links[2];
    QPushButton* m_ok;
};
