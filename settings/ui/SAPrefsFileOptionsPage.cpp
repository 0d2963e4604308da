/*
 * Offers the three reactions to a changed source as radio buttons; the constructor takes the
 * current choice, the exchange updates it and CopyTo hands it to the preferences.
 */
#include "settings/ui/SAPrefsFileOptionsPage.h"

#include "settings/Preferences.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

CSAPrefsFileOptionsPage::CSAPrefsFileOptionsPage(int fileDestinationOption, QWidget* parent)
    : CSAPrefsSubDlg("Options", "PREFERENCES_FILE_OPTIONS", parent), m_nFileDestinationOption(fileDestinationOption) {
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("When the source of a file changes", this);
    auto* groupLayout = new QVBoxLayout(group);
    const char* texts[] = {"Update the destination", "Keep the destination", "Ask me"};
    // Texts and buttons share one index, which is also the stored FileDestinationOption: 0
    // updates, 1 keeps, 2 asks. A further choice belongs at the end, so that the present values
    // keep their meaning.
    for (int i = 0; i < 3; ++i) {
        m_radios[i] = new QRadioButton(texts[i], group);
        groupLayout->addWidget(m_radios[i]);
    }
    layout->addWidget(group);
    layout->addStretch(1);
}

void CSAPrefsFileOptionsPage::DoDataExchange(CDataExchange& dx) {
    DDX_Radio(dx, {m_radios[0], m_radios[1], m_radios[2]}, m_nFileDestinationOption);
}

void CSAPrefsFileOptionsPage::CopyTo(CPreferences& prefs) const {
    prefs.FileDestinationOption = GetFileDestinationOption();
}
