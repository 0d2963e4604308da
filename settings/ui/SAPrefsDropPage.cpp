/*
 * Shows the three choices for a dropped folder as radio buttons and carries the chosen index
 * between CPreferences, m_nDropMode and the buttons.
 */
#include "settings/ui/SAPrefsDropPage.h"

#include "settings/Preferences.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

CSAPrefsDropPage::CSAPrefsDropPage(QWidget* parent) : CSAPrefsSubDlg("Drop", "PREFERENCES_DROP", parent) {
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("When a folder is dropped on the files view", this);
    auto* groupLayout = new QVBoxLayout(group);
    const char* texts[] = {"Add a folder reference", "Add its files", "Ask me"};
    // The index of a text becomes the stored DropFolderMode: 0 adds a reference, 1 adds the files,
    // 2 asks. Reordering the texts would change what a stored value means.
    for (int i = 0; i < 3; ++i) {
        m_radios[i] = new QRadioButton(texts[i], group);
        groupLayout->addWidget(m_radios[i]);
    }
    layout->addWidget(group);
    layout->addStretch(1);
}

void CSAPrefsDropPage::DoDataExchange(CDataExchange& dx) {
    DDX_Radio(dx, {m_radios[0], m_radios[1], m_radios[2]}, m_nDropMode);
}

void CSAPrefsDropPage::CopyFrom(const CPreferences& prefs) {
    m_nDropMode = prefs.DropFolderMode;
}

void CSAPrefsDropPage::CopyTo(CPreferences& prefs) const {
    prefs.DropFolderMode = m_nDropMode;
}
