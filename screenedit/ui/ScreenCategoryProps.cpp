/*
 * Edits a category's texts and flags. The base class's message patterns are left empty because the
 * ID depends on the tree as well as the category, so MessageID builds it here and
 * ExchangeLanguageTexts uses it for the language chosen in the picker. A missing message is
 * created during the exchange, whether loading or saving.
 */
#include "screenedit/ui/ScreenCategoryProps.h"

#include "common/ui/VRKEdit.h"
#include "model/base/StaticLanguageManager.h"
#include "platform/qt/QtText.h"
#include "screens/VRKScreenBase.h"

#include <QCheckBox>
#include <QFormLayout>

#include <cstdio>

namespace {

// The values are text box indexes and must follow the order of the AddTextBox calls.
enum : size_t { kName, kDescription };

} // namespace

CScreenCategoryProps::CScreenCategoryProps(int tree, QWidget* parent)
    : CScreenElementPropsDlg("Category Properties", "CATEGORY_PROPERTIES", parent), m_nTree(tree) {
    AddTextBox("Display name:", "");
    AddTextBox("Description:", "");
    m_enabled = new QCheckBox(QStringLiteral("Enabled"), this);
    m_install = new QCheckBox(QStringLiteral("Install"), this);
    m_expand = new QCheckBox(QStringLiteral("Expand"), this);
    Settings()->addRow(m_enabled);
    Settings()->addRow(m_install);
    Settings()->addRow(m_expand);
}

// The category number counts from 0 and the ID from 1: number 0 in tree 2 gives
// IDS_CTRL_CATEGORY_NAME_02_001, and without a tree number IDS_CTRL_CATEGORY_NAME_001.
std::string CScreenCategoryProps::MessageID(size_t index) const {
    const char* stem = index == kName ? "IDS_CTRL_CATEGORY_NAME_" : "IDS_CTRL_CATEGORY_DESCRIPTION_";
    char id[96];
    if (m_nTree == kNoTreeNumber)
        std::snprintf(id, sizeof id, "%s%.3d", stem, m_nNumber + 1);
    else
        std::snprintf(id, sizeof id, "%s%02d_%.3d", stem, m_nTree, m_nNumber + 1);
    return id;
}

void CScreenCategoryProps::ExchangeSettings(CDataExchange& dx) {
    DDX_Check(dx, m_enabled, m_nEnabled);
    DDX_Check(dx, m_install, m_nInstall);
    DDX_Check(dx, m_expand, m_nExpand);
}

void CScreenCategoryProps::ExchangeLanguageTexts(bool save) {
    // Without a table for the picked language there is nothing to exchange, and the boxes stay as
    // they are.
    CStaticLanguageManager* texts = SelectPickerLanguage();
    if (!texts)
        return;
    for (size_t index : {kName, kDescription}) {
        const std::string id = MessageID(index);
        // A table lacking the message gives its ID: the category gets its texts in every
        // language, a numbered name and an empty description.
        if (texts->GetMessage(id) == id) {
            char name[32];
            std::snprintf(name, sizeof name, "Category%.3d", m_nNumber + 1);
            const std::string text = index == kName ? name : "";
            TextBox(index)->setText(ToQt(text));
            m_pScreen->AddMessageToAllLanguages(id, text);
        } else if (save) {
            texts->SetMessage(id, FromQt(TextBox(index)->text()));
        } else {
            TextBox(index)->setText(ToQt(texts->GetMessage(id)));
        }
    }
}
