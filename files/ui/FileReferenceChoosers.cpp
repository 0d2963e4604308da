/*
 * Sends two ways of asking for a file reference, the installed chooser and the action grid's hook,
 * to one modal dialog over the current project. The constructor swaps both in and keeps what was
 * there. The destructor puts the kept ones back, so nested instances must go in the reverse order
 * of their creation.
 */
#include "files/ui/FileReferenceChoosers.h"

#include "files/ui/DesignFileViews.h"
#include "files/ui/InsertFileReferenceDlg.h"
#include "model/document/DesignDoc.h"

CInsertFileReferenceChoosers::CInsertFileReferenceChoosers(CDesignFileViews* views) : m_views(views) {
    m_previous = CFileReferenceChooser::Install(this);
    // Begins with the dialogs in force and replaces one hook, so the grid's other dialogs keep
    // working as before.
    CGridDialogs dialogs = CGridDialogs::Current();
    dialogs.chooseFileReference = [this](QWidget* parent) -> std::optional<std::string> {
        std::string text;
        if (!Choose(parent, text))
            return std::nullopt;
        return text;
    };
    m_previousGrid = CGridDialogs::Install(std::move(dialogs));
}

CInsertFileReferenceChoosers::~CInsertFileReferenceChoosers() {
    CGridDialogs::Install(std::move(m_previousGrid));
    CFileReferenceChooser::Install(m_previous);
}

bool CInsertFileReferenceChoosers::Choose(QWidget* parent, std::string& text, const CFileReferenceRequest& request) {
    CDesignDoc* doc = CDesignDoc::GetCurrent();
    if (!doc)
        return false;
    CInsertFileReferenceDlg dialog(*doc, parent);
    dialog.m_strMask = request.mask;
    if (request.primerFilesOnly) {
        dialog.m_nKind = CInsertFileReferenceDlg::primerFiles;
        dialog.m_bArchiveAllowed = dialog.m_bExternalAllowed = false;
    }
    if (m_views)
        dialog.m_addFile = [this](int kind, const std::string& path) { return m_views->AddFile(kind, path); };
    if (dialog.DoModal() != IDOK)
        return false;
    text = dialog.m_strResult;
    return true;
}
