/*
 * Builds the page's controls and binds each to the screen through the base class: the check box to
 * the heading's visibility, the two edits to message IDs. The base's exchange then moves the
 * values.
 */
#include "screenedit/ui/ScreenPropsStaticText.h"

#include "common/ui/SpellCheckEdit.h"
#include "common/ui/VRKEdit.h"
#include "screens/VRKScreenStaticText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>

CScreenPropsStaticText::CScreenPropsStaticText() : CScreenTypePage("Static Text", "STATIC_TEXT_PROPERTIES") {
    auto* group = new QGroupBox(QStringLiteral("Screen text"), this);
    auto* grid = new QGridLayout(group);
    m_body = new CSpellCheckEdit(group);
    m_showHeading = new QCheckBox(QStringLiteral("Show &heading"), group);
    m_heading = new CVRKEdit(group);
    grid->addWidget(m_body, 0, 0, 1, 2);
    grid->addWidget(m_showHeading, 1, 0);
    grid->addWidget(m_heading, 1, 1);
    Content()->addWidget(group, 0, 0);

    BindCheck(m_showHeading, ReadVisible(STATIC_TEXT_HEADING), WriteVisible(STATIC_TEXT_HEADING));
    BindMessage(m_body, "IDS_CTRL_STATICTEXT_BODY");
    BindMessage(m_heading, "IDS_CTRL_HEADINGTEXT_BODY");
    // Without a check in the box the heading edit is disabled.
    AddEnableRule(m_showHeading, {m_heading});
}
