// The Updates page: whether the designer looks for updates, every how many days, whether it
// does so without showing anything, and the system's connection settings.
#pragma once

#include "settings/ui/SAPrefsDialog.h"

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;

class CSAPrefsUpdatesPage : public CSAPrefsSubDlg {
    Q_OBJECT
public:
    explicit CSAPrefsUpdatesPage(QWidget* parent = nullptr);

    int UpdateEnabled = 0;
    // Days between checks; the arrows go from 1 to 99, any whole number typed is kept.
    int Frequency = 0;
    int HideInterface = 0;

    bool OnInitDialog() override;
    // The interval and the hide box follow the enable box.
    void EnableControls();

    QCheckBox* m_enabled;
    QLineEdit* m_frequency;
    QCheckBox* m_hideInterface;
    QPushButton* m_connection;

    // Opens the system's connection settings owned by the page.
    std::function<void(QWidget*)> m_showConnectionSettings;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    std::vector<QWidget*> m_followers;
};
