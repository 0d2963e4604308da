/*
 * Builds a group of three radio buttons and exchanges them with one int, StartupOption, where the
 * position of the checked button is the value.
 */
#include "settings/ui/SAPrefsStartupPage.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

CSAPrefsStartupPage::CSAPrefsStartupPage(QWidget* parent)
    : CSAPrefsSubDlg("Startup", "PREFERENCES_STARTUP", parent) {
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("When the program starts", this);
    auto* groupLayout = new QVBoxLayout(group);
    // The order fixes the stored values: "Open the most recent project" is StartupOption 1.
    const char* texts[] = {"Show the start-up dialog", "Open the most recent project", "Start a new project"};
    for (int i = 0; i < 3; ++i) {
        m_radios[i] = new QRadioButton(texts[i], group);
        groupLayout->addWidget(m_radios[i]);
    }
    layout->addWidget(group);
    layout->addStretch(1);
}

void CSAPrefsStartupPage::DoDataExchange(CDataExchange& dx) {
    DDX_Radio(dx, {m_radios[0], m_radios[1], m_radios[2]}, StartupOption);
}
