#include "screenedit/ui/ScreenPropsPropertySheet.h"

#include "model/document/DesignDoc.h"
#include "model/document/ui/ScreenPreview.h"
#include "platform/Archive.h"
#include "platform/Prompt.h"

#include <QBoxLayout>
#include <QPushButton>

CScreenPropsPropertySheet::CScreenPropsPropertySheet(const std::string& caption, QWidget* parent, int selectPage)
    : CQNResizePropSheet(caption, parent, selectPage) {
    m_strPlacementName = "ScreenProperties";
    SetApplyButton(false);
    GetButton(IDHELP)->show();
    m_preview = new QPushButton(QStringLiteral("&Preview"), this);
    m_preview->setToolTip(QStringLiteral("Preview screen with these settings"));
    // The sheet's button row is the second item of its layout.
    if (auto* row = qobject_cast<QBoxLayout*>(layout()->itemAt(1)->layout()))
        row->insertWidget(0, m_preview);
    connect(m_preview, &QPushButton::clicked, this, &CScreenPropsPropertySheet::OnPreview);
}

void CScreenPropsPropertySheet::OnPreview() {
    CDesignDoc* document = CDesignDoc::GetCurrent();
    if (!m_pScreen || !document || m_bBusy)
        return;
    m_bBusy = true;
    // The active page puts its controls into the screen first, so the preview shows them; a
    // value the page refuses does not stop the preview.
    CPropertyPage* page = GetActivePage();
    const bool saved = page && page->UpdateData(true);
    try {
        PreviewScreen(*document, *m_pScreen, this);
    } catch (const CArchiveException& error) {
        ShowMessage(error.what(), "Error", MB_OK | MB_ICONERROR);
    }
    // The screen may have kept a choice made in the preview: the page shows it, and so OK keeps
    // it (the other pages read the screen when they are next shown). A page holding a value it
    // refused keeps what the user typed.
    if (saved)
        page->UpdateData(false);
    m_bBusy = false;
}
