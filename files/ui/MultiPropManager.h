// Editing the properties of several selected entries of a files view at once. The selection's
// values are collected into value holders, shown in the "Multiple File Properties" or
// "Multiple Folder Reference Properties" sheet, and after OK applied to every selected entry in
// list order; the register-COM and TrueType settings are then checked against the files, and
// the files whose setting had to be switched off are listed. One undo state records it all.
#pragma once

#include <string>
#include <vector>

class CDesignView;
class CMultiPropCheckbox;
class CSetupFileData;

class CMultiPropManager {
public:
    enum SelectionKind { filesOnly = 0, folderReferencesOnly = 1, both = 2 };

    CMultiPropManager() = default;
    CMultiPropManager(CDesignView* view, int viewKind) : m_pView(view), m_nViewKind(viewKind) {}
    virtual ~CMultiPropManager() = default;

    // Opens the sheet for the selection's kind (asking which kind for a mixed selection).
    // False without a view.
    bool EditSelection();
    bool EditSelection(CDesignView* view, int viewKind);
    static int GetSelectionKind(const CDesignView& view);
    // The sheets' results (IDOK after the entries were changed).
    int EditMultipleFiles(CDesignView& view, int viewKind);
    int EditMultipleFolderReferences(CDesignView& view, int viewKind);

    // ATTRIBUTES are the read-only, archive, hidden and system holders. With original
    // attributes the entry keeps none of its own; otherwise each holder that is not mixed sets
    // or clears its bit.
    static void ApplyAttributes(CSetupFileData& entry, const CMultiPropCheckbox* const attributes[4]);
    // Register COM interfaces stays only for a library that exports DllRegisterServer (read
    // from its export table; the library is never loaded). False when it was switched off.
    bool CheckSelfRegistration(CSetupFileData& entry);
    // Register as TrueType font stays only for a file that is a font. False when switched off.
    bool CheckTrueTypeFont(CSetupFileData& entry);

    // The files whose setting the last apply switched off, as reported.
    std::vector<std::string> m_SelfRegisterReport;
    std::vector<std::string> m_FontReport;

private:
    // The selected entries of the kind, in list order, with their rows.
    static std::vector<std::pair<int, CSetupFileData*>> SelectedEntries(const CDesignView& view, bool folders);
    std::string Expanded(const std::string& path) const;

    CDesignView* m_pView = nullptr;
    int m_nViewKind = 0;
};
