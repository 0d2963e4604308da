/*
 * Opens a tabbed sheet at its remembered place and stores the place again when it closes.
 * OnInitDialog settles the placement name first, since done saves under the same name.
 */
#include "common/ui/QNResizePropSheet.h"

#include "platform/qt/QtPlacement.h"
#include "platform/qt/QtText.h"

#include <QPushButton>
#include <algorithm>

CQNResizePropSheet::CQNResizePropSheet() : CQNResizePropSheet("") {}

CQNResizePropSheet::CQNResizePropSheet(const std::string& caption, QWidget* parent, int selectPage,
                                       unsigned, int firstWidth, int firstHeight)
    : CPropertySheet(caption, parent, selectPage), m_nFirstWidth(firstWidth), m_nFirstHeight(firstHeight) {
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
}

bool CQNResizePropSheet::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    if (m_strPlacementName.empty()) {
        // Sheets with the same caption share one placement unless a name was set beforehand.
        m_strPlacementName = FromQt(windowTitle());
        std::replace(m_strPlacementName.begin(), m_strPlacementName.end(), ' ', '_');
    }
    if (m_strPlacementName.empty() || !RestoreWindowPlacement(this, m_strPlacementName)) {
        const QRect work = GetWorkArea(this);
        // Without WA_Resized no explicit size has been set, so the layout's hint is used.
        const QSize own = testAttribute(Qt::WA_Resized) ? size() : sizeHint();
        // The wished size is cut to the work area: a width of 2000 becomes 1920 on an area 1920
        // wide.
        const int width = std::min(m_nFirstWidth != -1 ? m_nFirstWidth : own.width(), work.width());
        const int height = std::min(m_nFirstHeight != -1 ? m_nFirstHeight : own.height(), work.height());
        setGeometry((work.width() - width) / 2, (work.height() - height) / 2, width, height);
    }
    if (QPushButton* apply = GetButton(ID_APPLY_NOW)) {
        QString text = apply->text();
        if (text.contains('&')) {
            text.remove('&');
            apply->setText(text);
        }
    }
    return true;
}

void CQNResizePropSheet::done(int result) {
    // The page index and the placement are taken before the base class closes the sheet.
    m_nLastActivePage = GetActiveIndex();
    if (!m_strPlacementName.empty())
        SaveWindowPlacement(this, m_strPlacementName);
    CPropertySheet::done(result);
}
