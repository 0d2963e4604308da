/*
 * Sets three of the action grid's dialog hooks: the variable names, the variable choice and the
 * multi-line editor. It changes a copy of the current set and installs that, so the other hooks
 * stay.
 */
#include "shell/ui/ActionGridDialogs.h"

#include "actions/ui/GridDialogs.h"
#include "model/document/DesignDoc.h"
#include "shell/ui/MLTextEditDlg.h"
#include "common/ui/VarListDlg.h"

std::string WithWindowsLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The CR is skipped because the LF after it writes both: "a\nb" and "a\r\nb" each give
        // "a\r\nb". A CR without an LF is kept.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n')
            out += '\r';
        out += text[i];
    }
    return out;
}

void InstallActionGridDialogs() {
    CGridDialogs dialogs = CGridDialogs::Current();
    dialogs.variableNames = [] {
        std::vector<std::string> names;
        // With no project open the list is empty.
        if (CDesignDoc* doc = CDesignDoc::GetCurrent()) {
            doc->GetAllVariableNames(names);
            doc->GetGlobalVariables(names);
        }
        return names;
    };
    dialogs.chooseVariable = &CVarListDlg::Choose;
    dialogs.editMultiLineText = [](QWidget* parent, const std::string& text) -> std::optional<std::string> {
        CMLTextEditDlg dialog(parent);
        dialog.m_strText = text;
        if (dialog.DoModal() != IDOK)
            return std::nullopt;
        // The editor gives its lines back with LF alone.
        return WithWindowsLineEnds(dialog.m_strText);
    };
    CGridDialogs::Install(dialogs);
}
