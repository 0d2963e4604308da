// What the two kinds of screens pages share: the thumbnail of the screen in hand, the help
// topic, and the Advanced menu's commands on one screen (Add to Gallery, Export Language,
// Import Language).
#pragma once

#include "platform/qt/PropertySheet.h"

#include <string>

class CDesignDoc;
class CScreenPreviewWindow;
class CVRKScreenBase;
class QMenu;

class CScreensPageBase : public CPropertyPage {
    Q_OBJECT
public:
    CDesignDoc& GetDocument() const { return m_document; }
    CScreenPreviewWindow* Thumbnail() const { return m_thumbnail; }

    // Set by the sheet before the page opens.
    int m_nGalleryFilter;
    std::string m_strHelpTopic;

    // Fills MENU with Add to Gallery, Export Language (a sub-menu of the screen's languages,
    // disabled without a screen) and Import Language, each calling back on SCREEN.
    void FillAdvancedMenu(QMenu& menu, CVRKScreenBase* screen);
    void AddToGallery(CVRKScreenBase& screen);
    void ExportLanguage(CVRKScreenBase& screen, size_t index);
    // True when texts were imported.
    bool ImportLanguage(CVRKScreenBase& screen);
    void ShowHelp() override;

protected:
    CScreensPageBase(CDesignDoc& document, const std::string& title, int galleryFilter, bool listPage);

    // The files the user picks: the export target (empty for Cancel) and the strings file to import.
    virtual std::string ChooseExportFile(const std::string& title, const std::string& folder,
                                         const std::string& fileName);
    virtual std::string ChooseImportFile();

    // After Import Language brought texts into SCREEN.
    virtual void OnLanguageImported(CVRKScreenBase&) {}
    void keyPressEvent(QKeyEvent* event) override;

    CDesignDoc& m_document;
    CScreenPreviewWindow* m_thumbnail;
    // The list pages leave the texts of unused element slots out of an exported file.
    const bool m_bListPage;
};
