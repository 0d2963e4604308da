/*
 * Lays out the update settings and greys what depends on the enable box while it is off.
 * EnableControls works from the member UpdateEnabled, so the controls have to be exchanged with
 * the members before it runs, both at the start and after a click.
 */
#include "settings/ui/SAPrefsUpdatesPage.h"

#include "shell/DisplayInternetOptions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CSAPrefsUpdatesPage::CSAPrefsUpdatesPage(QWidget* parent)
    : CSAPrefsSubDlg("Updates", "PREFERENCES_UPDATES", parent),
      m_enabled(new QCheckBox("Check for updates automatically", this)), m_frequency(new QLineEdit(this)),
      m_hideInterface(new QCheckBox("Check without showing anything", this)),
      m_connection(new QPushButton("Connection Settings...", this)) {
    // Kept in a replaceable function; when it is empty, the button does nothing.
    m_showConnectionSettings = [](QWidget* owner) { DisplayInternetOptions(owner); };
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("Automatic updates", this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(m_enabled, 0, 0, 1, 3);
    auto* every = new QLabel("Check every", group);
    auto* days = new QLabel("days", group);
    grid->addWidget(every, 1, 0);
    grid->addWidget(m_frequency, 1, 1);
    grid->addWidget(days, 1, 2);
    grid->addWidget(m_hideInterface, 2, 0, 1, 3);
    grid->addWidget(m_connection, 3, 0, 1, 1);
    layout->addWidget(group);
    layout->addStretch(1);
    // The labels are listed too, so the whole row "Check every ... days" greys together.
    m_followers = {every, days, m_frequency, m_hideInterface, m_connection};
    m_frequency->setToolTip("1 to 99");

    connect(m_enabled, &QCheckBox::clicked, this, [this] {
        // Takes the new tick into UpdateEnabled first; in the other order the controls would
        // follow the state before the click.
        UpdateData(true);
        EnableControls();
    });
    connect(m_connection, &QPushButton::clicked, this, [this] {
        if (m_showConnectionSettings)
            m_showConnectionSettings(this);
    });
}

bool CSAPrefsUpdatesPage::OnInitDialog() {
    const bool filled = CSAPrefsSubDlg::OnInitDialog();
    EnableControls();
    return filled;
}

void CSAPrefsUpdatesPage::EnableControls() {
    for (QWidget* w : m_followers)
        w->setEnabled(UpdateEnabled != 0);
}

void CSAPrefsUpdatesPage::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_enabled, UpdateEnabled);
    DDX_Text(dx, m_frequency, Frequency);
    DDX_Check(dx, m_hideInterface, HideInterface);
}
