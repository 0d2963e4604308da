/*
 * Shows a list of session variables, owned by the caller, as rows of a property grid and edits
 * that list directly. A row writes to its variable's value through a pointer, but the handlers
 * find the variable again by the row's caption, its name. Names must therefore be unique, and the
 * grid is rebuilt after a removal or a rename. The selection decides which buttons are enabled,
 * and the handlers still check it themselves. CSessionVariablesCopy gives the caller its undo: it
 * serialises the list up front and loads it back on request.
 */
#include "settings/projectsettings/ui/GenDesignSessionVariablesPg.h"

#include "actions/ui/VRKXTPPropertyGridItem.h"
#include "common/TextFormatting.h"
#include "model/base/SessionVar.h"
#include "model/base/SessionVariableManager.h"
#include "platform/Archive.h"
#include "platform/Prompt.h"
#include "platform/qt/PropertyGrid.h"
#include "settings/projectsettings/ui/DlgRenameSessionVar.h"
#include "settings/projectsettings/ui/NewSessionVarDlg.h"
#include "shell/VRKHelpTopicDisplayer.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <memory>

namespace {

// The order matches the indexes CategoryOf returns, which also index m_categories.
const char* const kCategories[3] = {"Product Information", "Folder Defaults", "Custom"};

// Turns a variable's type into a category index; -1 marks a type that gets no row, which AddItem
// then skips.
int CategoryOf(int32_t type) {
    switch (type) {
    case CSessionVar::TypeProductInfo:
        return 0;
    case CSessionVar::TypeFolderDefault:
        return 1;
    case CSessionVar::TypeCustom:
        return 2;
    default:
        return -1;
    }
}

void Notice(const std::string& text, const std::string& caption = "Notice") {
    ShowMessage(text, caption, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CGenDesignSessionVariablesPg::CGenDesignSessionVariablesPg(CVRKHelpTopicDisplayer* help)
    : CPropertyPage("Session Variables"), m_help(help), m_grid(new CPropertyGrid(this)),
      m_add(new QPushButton(tr("&Add..."), this)), m_remove(new QPushButton(tr("&Remove"), this)),
      m_rename(new QPushButton(tr("Re&name..."), this)) {
    m_add->setToolTip(tr("Add a custom session variable"));
    m_remove->setToolTip(tr("Remove selected custom session variable"));
    m_rename->setToolTip(tr("Rename selected custom session variable"));
    m_grid->ShowHelp(false);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_add, m_remove, m_rename})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, &CGenDesignSessionVariablesPg::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CGenDesignSessionVariablesPg::OnRemove);
    connect(m_rename, &QPushButton::clicked, this, &CGenDesignSessionVariablesPg::OnRename);
    connect(m_grid, &CPropertyGrid::SelectionChanged, this, &CGenDesignSessionVariablesPg::UpdateButtons);
    auto* help1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 works while the focus is on the page or in one of its children, such as the grid; the
    // default context would answer it anywhere in the window.
    help1->setContext(Qt::WidgetWithChildrenShortcut);
    connect(help1, &QShortcut::activated, this, &CGenDesignSessionVariablesPg::ShowHelp);
}

void CGenDesignSessionVariablesPg::ShowHelp() {
    if (m_help)
        m_help->ShowTopic("SESSION_VARIABLES");
}

bool CGenDesignSessionVariablesPg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    FillGrid();
    UpdateButtons();
    return true;
}

// Adds a row under the variable's category, or returns null if its type has none. The row keeps a
// pointer to m_strValue, so the variable has to outlive it. The value is trimmed before the row is
// made, so that both start from the same text.
CPropertyGridItem* CGenDesignSessionVariablesPg::AddItem(CSessionVar& variable) {
    const int category = CategoryOf(variable.m_nType);
    if (category < 0 || !m_categories[category])
        return nullptr;
    variable.m_strValue = TrimWhiteSpace(variable.m_strValue);
    return m_categories[category]->AddChildItem(
        std::make_unique<CVRKXTPPropertyGridItem>(variable.m_strName, variable.m_strValue, &variable.m_strValue));
}

void CGenDesignSessionVariablesPg::FillGrid() {
    // The pointers in m_categories go stale with the old rows and are replaced by the loop that
    // follows; AddItem must not run in between.
    m_grid->ResetContent();
    for (int i = 0; i < 3; ++i)
        m_categories[i] = m_grid->AddCategory(kCategories[i]);
    // Without a list the grid still gets its three categories, empty.
    if (m_pVariables)
        for (const auto& variable : m_pVariables->GetVariables())
            AddItem(*variable);
    for (CPropertyGridItem* category : m_categories)
        category->Expand();
}

CSessionVar* CGenDesignSessionVariablesPg::SelectedVariable() const {
    const CPropertyGridItem* item = m_grid->GetSelectedItem();
    // The category test stands before the lookup because a variable could bear the same name as a
    // category, such as "Custom".
    if (!item || !m_pVariables || item->IsCategory())
        return nullptr;
    CSessionVar* variable = m_pVariables->FindVariable(item->GetCaption());
    return variable && variable->m_nType == CSessionVar::TypeCustom ? variable : nullptr;
}

void CGenDesignSessionVariablesPg::UpdateButtons() {
    const bool custom = SelectedVariable() != nullptr;
    m_remove->setEnabled(custom);
    m_rename->setEnabled(custom);
}

std::string CGenDesignSessionVariablesPg::ProposeName() const {
    std::string name = "%CustomVar%";
    // With "%CustomVar%" and "%CustomVar_1%" taken, n = 1 yields the taken "%CustomVar_1%" and n =
    // 2 yields "%CustomVar_2%", which ends the loop. Without a list the first name is returned at
    // once.
    for (int n = 1; m_pVariables && m_pVariables->FindVariable(name); ++n)
        name = "%CustomVar_" + std::to_string(n) + "%";
    return name;
}

void CGenDesignSessionVariablesPg::OnAdd() {
    if (!m_pVariables)
        return;
    CNewSessionVarDlg dialog(this);
    dialog.m_pVariables = m_pVariables;
    dialog.m_strName = ProposeName();
    dialog.m_strValue = "Value";
    if (dialog.DoModal() == IDOK) {
        if (m_pVariables->FindVariable(dialog.m_strName)) {
            Notice("That session variable already exists.", "Cannot Add Item");
        } else {
            auto variable = std::make_unique<CSessionVar>();
            variable->m_strName = TrimWhiteSpace(dialog.m_strName);
            variable->m_strValue = TrimWhiteSpace(dialog.m_strValue);
            variable->m_nType = CSessionVar::TypeCustom;
            // The list takes over the released variable, and the row is bound to the object now in
            // the list.
            CSessionVar* added = m_pVariables->GetVariables().AddTail(variable.release());
            // A single row is added with no rebuild, so the other rows stay as they are and the
            // new one can be selected.
            if (CPropertyGridItem* item = AddItem(*added))
                m_grid->SelectItem(item);
        }
    }
    m_grid->setFocus();
    UpdateButtons();
}

void CGenDesignSessionVariablesPg::OnRemove() {
    const CPropertyGridItem* item = m_grid->GetSelectedItem();
    if (!item || !m_pVariables)
        return;
    // Null covers a category row as well as a caption with no variable behind it.
    const CSessionVar* variable = item->IsCategory() ? nullptr : m_pVariables->FindVariable(item->GetCaption());
    if (!variable) {
        Notice("Categories cannot be removed.");
        return;
    }
    if (variable->m_nType != CSessionVar::TypeCustom) {
        Notice("Only custom session variables can be removed.");
        return;
    }
    // The grid's rows are bound to the variables: they go before the variable does.
    const std::string name = variable->m_strName;
    m_grid->ResetContent();
    // The name is passed as a copy, since a reference into the variable would point at the very
    // object this call removes.
    m_pVariables->RemoveVariable(name);
    FillGrid();
    UpdateButtons();
}

void CGenDesignSessionVariablesPg::OnRename() {
    const CPropertyGridItem* item = m_grid->GetSelectedItem();
    if (!item || !m_pVariables)
        return;
    CSessionVar* variable = item->IsCategory() ? nullptr : m_pVariables->FindVariable(item->GetCaption());
    if (!variable) {
        Notice("Categories cannot be renamed.");
        return;
    }
    if (variable->m_nType != CSessionVar::TypeCustom) {
        Notice("Only custom session variables can be renamed.");
        return;
    }
    CDlgRenameSessionVar dialog(this);
    dialog.m_strName = variable->m_strName;
    if (dialog.DoModal() != IDOK)
        return;
    const std::string name = TrimWhiteSpace(dialog.m_strName);
    // An unchanged name has to pass: the lookup would find the variable itself and report it as
    // its own duplicate. Trimming comes first, so added blanks alone do not count as a change.
    if (name != variable->m_strName && m_pVariables->FindVariable(name)) {
        Notice("That session variable already exists.", "Cannot Add Item");
        return;
    }
    // The variable object stays in place, so the row's value pointer holds, but its caption is
    // still the old name. Lookups go by caption, hence the rebuild.
    variable->m_strName = name;
    FillGrid();
    UpdateButtons();
}

bool CGenDesignSessionVariablesPg::OnKillActive() {
    // An edit still open in a row is taken over first, so that its text is trimmed with the rest.
    m_grid->CommitInplaceEdit();
    if (m_pVariables)
        for (const auto& variable : m_pVariables->GetVariables()) {
            // Runs over the whole list, including variables whose type has no row.
            variable->m_strName = TrimWhiteSpace(variable->m_strName);
            variable->m_strValue = TrimWhiteSpace(variable->m_strValue);
        }
    return CPropertyPage::OnKillActive();
}

// Writes the list into m_bytes at once, so the copy must be made before the first edit. The
// manager is held by reference and has to outlive this object.
CSessionVariablesCopy::CSessionVariablesCopy(CSessionVariableManager& variables) : m_variables(variables) {
    CArchive ar(m_bytes, CArchive::store);
    m_variables.Serialize(ar);
}

// Uses the same Serialize as the constructor with the archive turned to loading, so both sides
// share one layout.
void CSessionVariablesCopy::Restore() {
    CArchive ar(m_bytes, CArchive::load);
    m_variables.Serialize(ar);
}
