/*
 * Stacks two spell-checked edits in one group, one for the top instructions and one for the
 * bottom, and ties each to a message ID of its own. The class has no exchange code, so the two
 * BindMessage calls are what links the edits to the screen's text.
 */
#include "screenedit/ui/ScreenPropsScrollingTextProgress.h"

#include "common/ui/SpellCheckEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

CScreenPropsScrollingTextProgress::CScreenPropsScrollingTextProgress()
    : CScreenTypePage("Scrolling Text Progress", "SCROLLING_TEXT_PROGRESS_PROPERTIES") {
    auto* group = new QGroupBox(QStringLiteral("Instructions"), this);
    auto* grid = new QGridLayout(group);
    m_top = new CSpellCheckEdit(group);
    m_bottom = new CSpellCheckEdit(group);
    grid->addWidget(new QLabel(QStringLiteral("Top:"), group), 0, 0);
    grid->addWidget(m_top, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Bottom:"), group), 2, 0);
    grid->addWidget(m_bottom, 3, 0);
    Content()->addWidget(group, 0, 0);

    BindMessage(m_top, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS");
    BindMessage(m_bottom, "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS");
}
