#include "screens/ui/PreviewServices.h"

#include "platform/qt/QtText.h"
#include "screens/ui/QNGroupBox.h"
#include "screens/ui/QNProgressCtrl.h"
#include "screens/ui/QtTextMetrics.h"

#include <QWidget>

namespace {

template <class Window>
Window* Place(Window* window, const CRect& rect, int id) {
    window->setObjectName(QString::number(id));
    window->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    return window;
}

} // namespace

CProgressWindow* CQtControlWindowFactory::CreateProgressBar(CControlHost& host, const CRect& rect, int id,
                                                            bool designMode) {
    auto* parent = dynamic_cast<QWidget*>(&host);
    return parent ? Place(new CQNProgressCtrl(parent, designMode), rect, id) : nullptr;
}

CPreviewWindow* CQtControlWindowFactory::CreateGroupBox(CControlHost& host, const CRect& rect, int id,
                                                        const std::string& text, bool designMode) {
    auto* parent = dynamic_cast<QWidget*>(&host);
    if (!parent)
        return nullptr;
    auto* box = Place(new CQNGroupBox(parent, designMode), rect, id);
    box->setTitle(ToQt(text));
    return box;
}

void CQtControlWindowFactory::DestroyControlWindow(CPreviewWindow* window) {
    delete dynamic_cast<QWidget*>(window);
}

void InstallScreenPreviewServices() {
    static CQtTextMetrics metrics;
    static CQtControlWindowFactory factory;
    SetTextMetrics(&metrics);
    CControlWindowFactory::Install(&factory);
}
