/*
 * Creates the Qt widgets that stand for a screen's controls in the preview and installs the Qt
 * services that screens draw on. Each Create method casts the control host to a QWidget, makes the
 * new widget its child, names and places it, and returns it as a toolkit-free interface; a host
 * that is no widget gives null. DestroyControlWindow is the way back for such a window.
 * InstallScreenPreviewServices has to run before screens measure text or create windows through
 * these services.
 */
#include "screens/ui/PreviewServices.h"

#include "platform/qt/QtText.h"
#include "screens/ui/QNGroupBox.h"
#include "screens/ui/QNProgressCtrl.h"
#include "screens/ui/QtSlideShowDrawing.h"
#include "screens/ui/QtTextMetrics.h"
#include "screens/ui/WebBrowser2.h"
#include "screens/ui/VRKButton.h"
#include "screens/ui/VRKCheckBox.h"
#include "screens/ui/VRKComboBox.h"
#include "screens/ui/VRKEditScreenCtrl.h"
#include "screens/ui/VRKListBox.h"
#include "screens/ui/VRKSelectPackageTree.h"

#include <QWidget>

namespace {

// Returns the window under its own type, so that a Create method can go on using it or return it
// directly. The control's ID in decimal becomes the object name, by which Qt can find the child
// again.
template <class Window>
Window* Place(Window* window, const CRect& rect, int id) {
    window->setObjectName(QString::number(id));
    // A CRect holds edges, while setGeometry takes a position and a size: {0, 31, 400, 182}
    // becomes 0, 31, 400, 151, counted from the parent's corner.
    window->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    return window;
}

} // namespace

CProgressWindow* CQtControlWindowFactory::CreateProgressBar(CControlHost& host, const CRect& rect, int id,
                                                            bool designMode) {
    // The host interface is not itself a widget type, so the cast goes across to the QWidget part
    // of the same object and gives null when there is none.
    auto* parent = dynamic_cast<QWidget*>(&host);
    return parent ? Place(new CQNProgressCtrl(parent, designMode), rect, id) : nullptr;
}

CPreviewWindow* CQtControlWindowFactory::CreateGroupBox(CControlHost& host, const CRect& rect, int id,
                                                        const std::string& text, bool designMode) {
    auto* parent = dynamic_cast<QWidget*>(&host);
    // Nothing is created without a parent: the widget would become a top-level window that nobody
    // owns.
    if (!parent)
        return nullptr;
    auto* box = Place(new CQNGroupBox(parent, designMode), rect, id);
    box->SetWindowText(text);
    return box;
}

CPushButtonWindow* CQtControlWindowFactory::CreatePushButton(CControlHost& host, const CRect& rect, int id,
                                                             const std::string& text, bool designMode) {
    auto* parent = dynamic_cast<QWidget*>(&host);
    if (!parent)
        return nullptr;
    auto* button = Place(new CVRKButton(parent, designMode), rect, id);
    // Qt shows children together with their parent unless they were hidden explicitly. This call
    // keeps the button out of sight until someone shows it; the progress bar and the group box get
    // no such call here.
    button->hide();
    button->SetWindowText(text);
    return button;
}

CCheckBoxWindow* CQtControlWindowFactory::CreateCheckBox(CControlHost& host, const CRect& rect, int id,
                                                         bool designMode) {
    auto* parent = dynamic_cast<QWidget*>(&host);
    if (!parent)
        return nullptr;
    auto* box = new CVRKCheckBox(parent, designMode, false);
    box->hide();
    return Place(box, rect, id);
}

CRadioButtonWindow* CQtControlWindowFactory::CreateRadioButton(CControlHost& host, const CRect& rect, int id,
                                                               bool designMode) {
    auto* parent = dynamic_cast<QWidget*>(&host);
    if (!parent)
        return nullptr;
    auto* radio = new CVRKRadioButton(parent, designMode, true);
    radio->hide();
    return Place(radio, rect, id);
}

CListWindow* CQtControlWindowFactory::CreateList(CControlHost& host, const CRect& rect, int id,
                                                 const CListWindowStyle& style, bool designMode) {
    auto* parent = dynamic_cast<QWidget*>(&host);
    if (!parent)
        return nullptr;
    // The host's widget owns the list through Qt's parent link and deletes it with itself, so the
    // returned pointer must not be used after the host is gone.
    auto* list = new CVRKListBox(parent, style, designMode);
    list->hide();
    return Place(list, rect, id);
}

CComboWindow* CQtControlWindowFactory::CreateComboBox(CControlHost& host, const CRect& rect, int id,
                                                     const CComboWindowStyle& style, bool designMode) {
    auto* parent = dynamic_cast<QWidget*>(&host);
    if (!parent)
        return nullptr;
    auto* combo = new CVRKComboBox(parent, style, designMode);
    combo->hide();
    return Place(combo, rect, id);
}

CEditWindow* CQtControlWindowFactory::CreateEdit(CControlHost& host, const CRect& rect, int id,
                                                 const CEditWindowStyle& style, bool designMode) {
    auto* parent = dynamic_cast<QWidget*>(&host);
    if (!parent)
        return nullptr;
    auto* edit = new CVRKEditScreenCtrl(parent, style, designMode);
    edit->hide();
    return Place(edit, rect, id);
}

CBrowserWindow* CQtControlWindowFactory::CreateBrowser(CControlHost& host, const CRect& rect, int id,
                                                       bool designMode) {
    auto* parent = dynamic_cast<QWidget*>(&host);
    if (!parent)
        return nullptr;
    auto* browser = new CWebBrowser2(parent, designMode);
    browser->hide();
    return Place(browser, rect, id);
}

CCheckTreeWindow* CQtControlWindowFactory::CreateCheckTree(CControlHost& host, const CRect& rect, int id,
                                                          bool rightToLeft, bool designMode) {
    auto* parent = dynamic_cast<QWidget*>(&host);
    if (!parent)
        return nullptr;
    auto* tree = new CVRKSelectPackageTree(parent, rightToLeft, designMode);
    tree->hide();
    // Handed out as an interface, the tree is still a QWidget underneath; DestroyControlWindow
    // relies on that to find what it has to delete.
    return Place(tree, rect, id);
}

void CQtControlWindowFactory::DestroyControlWindow(CPreviewWindow* window) {
    if (!window)
        return;
    // Comes first because the widget lives on until the event loop deletes it, and must not call
    // back to an owner that may be gone by then.
    window->SetOwner(nullptr);
    // A window that is no widget only loses its owner here; freeing it stays with whoever made it.
    if (auto* widget = dynamic_cast<QWidget*>(window)) {
        widget->hide();
        // Deletion is put off because this call may come from one of the widget's own event
        // handlers, where deleting at once would pull the object from under the running code. The
        // hide above takes it off the screen meanwhile.
        widget->deleteLater();
    }
}

void InstallScreenPreviewServices() {
    // Static, because the services are installed by pointer and must outlive every use. A second
    // call installs the same two objects again.
    static CQtTextMetrics metrics;
    static CQtControlWindowFactory factory;
    SetTextMetrics(&metrics);
    CControlWindowFactory::Install(&factory);
    CQtSlideShowDrawing::InstallAsDefault();
}
