// The About box: the program's name and the version of this build.
#pragma once

#include <QDialog>
#include <string>

class QLabel;

namespace qnse {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // "Version: a.b.c.d".
    std::string m_strVersion;
    QLabel* VersionLabel() const { return m_version; }

    // The version this build was made as.
    static std::string GetVersion();

private:
    QLabel* m_version;
};

}  // namespace qnse
