// The screen gallery dialog: the gallery screens offered for the list being edited, with the
// selected one's description and thumbnail; OK gives the paths of the chosen gallery files.
#pragma once

#include "platform/qt/Dialog.h"
#include "screenedit/ScreenGallery.h"

#include <memory>
#include <string>
#include <vector>

class CDesignDoc;
class CScreenPreviewWindow;
class QLabel;
class QListWidget;

class CAddScreenGallery : public CDialog {
    Q_OBJECT
public:
    CAddScreenGallery(CDesignDoc& document, bool whileInstalling, QWidget* parent = nullptr);
    ~CAddScreenGallery() override;

    int m_nFilter = kGalleryBeforeAndAfter;
    int m_bSingleSelection = 0;
    // The chosen gallery files, in list order, after OK.
    std::vector<std::string> m_result;

    QListWidget* List() const { return m_list; }
    QLabel* Description() const { return m_description; }
    CScreenPreviewWindow* Thumbnail() const { return m_thumbnail; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnSelectionChanged();

    CDesignDoc& m_document;
    bool m_whileInstalling;
    QListWidget* m_list;
    QLabel* m_description;
    CScreenPreviewWindow* m_thumbnail;
    std::vector<std::unique_ptr<CScreenGalleryData>> m_entries;
};
