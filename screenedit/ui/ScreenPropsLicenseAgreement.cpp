/*
 * Builds the license page by placing the shared text group on top, where it takes the spare
 * height, and an options group below it. The base class binds the agreement text; this constructor
 * binds the two option texts to string messages and the default choice to the screen object.
 * Values then move between widgets and screen through those bindings.
 */
#include "screenedit/ui/ScreenPropsLicenseAgreement.h"

#include "common/ui/VRKEdit.h"
#include "screens/VRKScreenLicenseAgreement.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

CScreenPropsLicenseAgreement::CScreenPropsLicenseAgreement()
    : CScreenPropsScrollTextBase("License Agreement", "LICENSE_AGREEMENT_PROPERTIES") {
    Content()->addWidget(TextGroup(), 0, 0);
    Content()->setRowStretch(0, 1);
    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    auto* grid = new QGridLayout(options);
    m_agree = new CVRKEdit(options);
    m_disagree = new CVRKEdit(options);
    m_default[0] = new QRadioButton(QStringLiteral("&Agree"), options);
    m_default[1] = new QRadioButton(QStringLiteral("&Disagree"), options);
    grid->addWidget(new QLabel(QStringLiteral("Agree text:"), options), 0, 0);
    grid->addWidget(m_agree, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Disagree text:"), options), 1, 0);
    grid->addWidget(m_disagree, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Default:"), options), 2, 0);
    grid->addWidget(m_default[0], 2, 1);
    grid->addWidget(m_default[1], 2, 2);
    grid->setColumnStretch(3, 1);
    Content()->addWidget(options, 1, 0);

    // The default choice is kept by the screen object and not by one of its controls, so the pair
    // is bound through a cast. A screen of another class yields no value and is left unwritten.
    // The closing 0 stands for Agree.
    BindRadio(
        {m_default[0], m_default[1]},
        [](CVRKScreenBase& screen) -> std::optional<int> {
            if (auto* license = dynamic_cast<CVRKScreenLicenseAgreement*>(&screen))
                return license->GetChecked();
            return std::nullopt;
        },
        [](CVRKScreenBase& screen, int checked) {
            if (auto* license = dynamic_cast<CVRKScreenLicenseAgreement*>(&screen))
                license->SetChecked(checked);
        },
        0);
    BindMessage(m_agree, "IDS_CTRL_RADIOBTN_AGREE");
    BindMessage(m_disagree, "IDS_CTRL_RADIOBTN_DISAGREE");
}
