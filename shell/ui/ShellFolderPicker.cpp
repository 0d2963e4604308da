/*
 * Runs the folder dialog modally over the owner window and writes the caller's folder only on
 * IDOK, leaving it untouched for other answers.
 */
#include "shell/ui/ShellFolderPicker.h"

#include "shell/ui/ShellFolderDialog.h"

int CShellFolderPicker::Pick(const std::string& title, const std::string& initialFolder, unsigned flags,
                             std::string& folder) {
    CShellFolderDialog dialog(title, initialFolder.empty() ? nullptr : initialFolder.c_str(), m_owner.data(), flags);
    const int answer = dialog.DoModal();
    if (answer == IDOK)
        folder = dialog.GetFolderPath();
    return answer;
}
