/*
 * Builds the Advanced menu for one screen and carries out its commands: saving the screen to the
 * gallery, writing one language's strings to an XML file and reading strings back. The menu's
 * actions call the methods here with the screen they were built for, so that screen must outlive
 * the menu. Export and import first ask for a path through virtual functions that a derived page
 * can replace, and an empty path ends the command. m_bListPage, fixed at construction, is handed
 * on to the gallery, export and import calls.
 */
#include "screenedit/ui/ScreensPageBase.h"

#include "common/DirectoryManager.h"
#include "common/ui/FileDialogFilter.h"
#include "model/document/DesignDoc.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/MenuText.h"
#include "platform/qt/QtText.h"
#include "screenedit/GalleryExport.h"
#include "screenedit/ScreenListEdits.h"
#include "screenedit/ScreenStrings.h"
#include "screenedit/ui/ExportScreenDlg.h"
#include "screenedit/ui/ScreenPreviewWindow.h"
#include "screens/VRKScreenBase.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>

namespace {

// Pairs of label and patterns parted by bars and closed by two; NameFiltersFromFilter turns them
// into Qt's form for both dialogs.
constexpr const char* kStringsFilter = "XML files (*.xml)|*.xml|All files (*.*)|*.*||";

} // namespace

CScreensPageBase::CScreensPageBase(CDesignDoc& document, const std::string& title, int galleryFilter, bool listPage)
    : CPropertyPage(title), m_nGalleryFilter(galleryFilter), m_document(document),
      m_thumbnail(new CScreenPreviewWindow(this)), m_bListPage(listPage) {}

void CScreensPageBase::FillAdvancedMenu(QMenu& menu, CVRKScreenBase* screen) {
    QAction* gallery = menu.addAction(QStringLiteral("Add to &Gallery..."));
    gallery->setEnabled(screen != nullptr);
    // The lambda dereferences SCREEN, which may be null here; the action is disabled then, so the
    // user cannot trigger it.
    connect(gallery, &QAction::triggered, this, [this, screen] { AddToGallery(*screen); });
    if (screen && screen->GetLanguages().GetCount()) {
        QMenu* exports = menu.addMenu(QStringLiteral("&Export Language"));
        const auto& tables = screen->GetLanguages();
        // Command ids limit the sub-menu: language i takes ID_SCREENS_EXPORT_FIRST + i, and
        // languages that would pass ID_SCREENS_EXPORT_LAST get no item.
        for (size_t i = 0; i < tables.GetCount() && ID_SCREENS_EXPORT_FIRST + int(i) <= ID_SCREENS_EXPORT_LAST; ++i) {
            QAction* item = exports->addAction(ToQtMenuText(tables[i]->m_language.m_strName));
            item->setData(ID_SCREENS_EXPORT_FIRST + int(i));
            connect(item, &QAction::triggered, this, [this, screen, i] { ExportLanguage(*screen, i); });
        }
    } else {
        menu.addAction(QStringLiteral("&Export Language"))->setEnabled(false);
    }
    QAction* import = menu.addAction(QStringLiteral("&Import Language..."));
    import->setEnabled(screen != nullptr);
    connect(import, &QAction::triggered, this, [this, screen] {
        // OnLanguageImported runs after a successful import alone; a cancelled or failed one
        // leaves the page as it is.
        if (ImportLanguage(*screen))
            OnLanguageImported(*screen);
    });
}

void CScreensPageBase::AddToGallery(CVRKScreenBase& screen) {
    CExportScreenDlg dialog(this);
    dialog.m_strName = screen.GetName();
    dialog.m_strDescription = screen.GetName() + " screen.";
    dialog.m_nProgressOnly = m_bListPage ? 0 : 1;
    if (dialog.DoModal() != IDOK)
        return;
    AddScreenToGallery(screen, dialog.m_strName, dialog.m_strDescription, dialog.GetMask(), !m_bListPage);
}

void CScreensPageBase::ExportLanguage(CVRKScreenBase& screen, size_t index) {
    if (index >= screen.GetLanguages().GetCount())
        return;
    const std::string folder = GetExportFolder();
    CreateFolderPath(folder);
    const std::string title = "Export " + screen.GetLanguages()[index]->m_language.m_strName + " Strings";
    const std::string path = ChooseExportFile(title, folder, GetExportFileName(screen, index));
    if (!path.empty())
        ExportScreenLanguage(screen, index, path, m_bListPage);
}

bool CScreensPageBase::ImportLanguage(CVRKScreenBase& screen) {
    const std::string path = ChooseImportFile();
    if (path.empty())
        return false;
    // The wait cursor goes up after the file is chosen, so the dialog keeps the normal one. Qt
    // stacks override cursors, so this one must be restored once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool imported = ImportScreenLanguage(screen, path, m_bListPage);
    QApplication::restoreOverrideCursor();
    return imported;
}

std::string CScreensPageBase::ChooseExportFile(const std::string& title, const std::string& folder,
                                               const std::string& fileName) {
    QFileDialog dialog(this, ToQt(title), ToQt(folder + "/" + fileName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(NameFiltersFromFilter(kStringsFilter));
    // A name typed without a suffix gets one: strings becomes strings.xml.
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    PrepareFileDialog(dialog);
    return ChosenFileName(dialog);
}

std::string CScreensPageBase::ChooseImportFile() {
    QFileDialog dialog(this, QStringLiteral("Open"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(NameFiltersFromFilter(kStringsFilter));
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    PrepareFileDialog(dialog);
    return ChosenFileName(dialog);
}

void CScreensPageBase::ShowHelp() {
    if (!m_strHelpTopic.empty())
        m_document.m_HelpTopics.ShowTopic(m_strHelpTopic);
}

void CScreensPageBase::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        // F1 is used up here even when the page has no help topic; other keys go on to the base
        // page.
        ShowHelp();
        return;
    }
    CPropertyPage::keyPressEvent(event);
}
