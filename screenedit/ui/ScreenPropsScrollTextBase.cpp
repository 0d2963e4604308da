/*
 * Builds the text group shared by the derived pages and binds it to the scrolling text control.
 * The constructor creates the group but leaves its placing to the derived page, which gets it from
 * TextGroup(). Two radio pairs choose the source and the text type, and enable rules keep usable
 * just the widgets of the chosen source. Browse fills in a path, Import fills in the text, and
 * both save the page before and after.
 */
#include "screenedit/ui/ScreenPropsScrollTextBase.h"

#include "common/ui/SpellCheckEdit.h"
#include "common/ui/VRKEdit.h"
#include "platform/qt/QtText.h"
#include "screenedit/ui/ScrollTextFileDialog.h"
#include "screens/VRKCtrlScrollingText.h"
#include "screens/VRKScreenScrollingText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

CScreenPropsScrollTextBase::CScreenPropsScrollTextBase(const std::string& title, std::string helpTopic)
    : CScreenTypePage(title, std::move(helpTopic)) {
    auto* group = new QGroupBox(QStringLiteral("Screen text"), this);
    m_group = group;
    auto* grid = new QGridLayout(group);
    m_source[0] = new QRadioButton(QStringLiteral("&Load from file"), group);
    m_source[1] = new QRadioButton(QStringLiteral("&Specify now"), group);
    m_path = new CVRKEdit(group);
    m_browse = new QToolButton(group);
    m_browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_browse->setToolTip(QStringLiteral("Browse for file"));
    m_text = new CSpellCheckEdit(group);
    m_type[0] = new QRadioButton(QStringLiteral("P&lain text"), group);
    m_type[1] = new QRadioButton(QStringLiteral("&HTML"), group);
    m_import = new QToolButton(group);
    m_import->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    m_import->setToolTip(QStringLiteral("Import text from file"));
    grid->addWidget(m_source[0], 0, 0, 1, 4);
    grid->addWidget(m_path, 1, 0, 1, 3);
    grid->addWidget(m_browse, 1, 3);
    grid->addWidget(m_source[1], 2, 0, 1, 4);
    grid->addWidget(m_text, 3, 0, 1, 4);
    grid->addWidget(m_type[0], 4, 0);
    grid->addWidget(m_type[1], 4, 1);
    grid->addWidget(m_import, 4, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);

    BindRadio({m_type[0], m_type[1]}, ReadProperty(kScreenScrollingTextID, &CVRKCtrlScrollingText::GetIsHTML),
              WriteProperty(kScreenScrollingTextID, &CVRKCtrlScrollingText::SetIsHTML));
    BindRadio({m_source[0], m_source[1]},
              ReadProperty(kScreenScrollingTextID, &CVRKCtrlScrollingText::GetSpecifyType),
              WriteProperty(kScreenScrollingTextID, &CVRKCtrlScrollingText::SetSpecifyType), 0);
    // Path and body are bound to separate messages, so neither overwrites the other when the
    // source is switched.
    BindMessage(m_path, "IDS_CTRL_SCROLLTEXT_FILE");
    BindMessage(m_text, "IDS_CTRL_SCROLLTEXT_BODY");
    AddEnableRule(m_source[0], {m_path, m_browse}, false, {m_source[0]});
    // The true turns the rule round: the text and its import button are usable while "Load from
    // file" is not checked.
    AddEnableRule(m_source[0], {m_text, m_import}, true, {m_source[1]});

    connect(m_browse, &QToolButton::clicked, this, &CScreenPropsScrollTextBase::Browse);
    connect(m_import, &QToolButton::clicked, this, &CScreenPropsScrollTextBase::Import);
}

void CScreenPropsScrollTextBase::Browse() {
    UpdateData(true);
    // The dialog gets the current text type and the expanded folder of the present path. An empty
    // result leaves the path alone.
    const std::string path =
        ChooseScrollTextFile(this, m_type[1]->isChecked(), ExpandedFolderOf(FromQt(m_path->text())));
    if (path.empty())
        return;
    m_path->setText(ToQt(path));
    UpdateData(true);
}

void CScreenPropsScrollTextBase::Import() {
    UpdateData(true);
    const std::string path = ChooseScrollTextFile(this, ImportOffersHtmlFirst(), std::string());
    std::string text;
    // The file is read only when a path was chosen. If reading fails, the text already in the box
    // stays.
    if (path.empty() || !ImportScrollTextFile(path, text))
        return;
    // HTML is shown as its source, not rendered. Setting the text this way also clears the box's
    // undo history.
    m_text->setPlainText(ToQt(text));
    UpdateData(true);
}
