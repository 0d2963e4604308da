/*
 * Applies the editor's operations to a screen's control list and keeps the geometry of the window
 * drawn around it. Mouse points arrive in client coordinates; adding the scroll position gives the
 * canvas coordinates hits are tested in, and taking off the body's origin gives the control
 * coordinates rectangles are stored in. The end of the list is the front of the drawing order.
 * UpdateFrameRects or SetScreenSize must run before anything that uses the frame or the body, and
 * clearing m_bControlWindowsMade lets the next MakeControlWindows call build the windows again.
 */
#include "screenedit/ScreenEditorModel.h"

#include "common/QNXMLDocument.h"
#include "common/XMLOutput.h"
#include "platform/NumberText.h"
#include "screenedit/ScreenEditorRectTracker.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlButton.h"
#include "screens/VRKScreenBase.h"
#include "screens/VRKScreenCustom.h"
#include "screens/VRKScreenCustomProgress.h"

#include <algorithm>
#include <memory>

namespace {

// The controls an editor can place, by the names its toolbox gives them.
struct CPlaceableKind {
    const char* name;
    int type;
    int command;
};
// One table serves the lookups by name, by command and by type, and it is also the gate in
// CreateControlOfType: a type without a row here can be neither added nor pasted.
constexpr CPlaceableKind kPlaceable[] = {
    {"PushButton", CTRL_TYPE_BUTTON, 33106},        {"Text", CTRL_TYPE_STATICTEXT, 33111},
    {"ScrollableText", CTRL_TYPE_SCROLLTEXT, 33109}, {"ComboBox", CTRL_TYPE_COMBOBOX, 33094},
    {"RadioButton", CTRL_TYPE_RADIOBUTTON, 33108},   {"Edit", CTRL_TYPE_EDIT, 33097},
    {"ProgressBar", CTRL_TYPE_PROGRESSBAR, 33105},   {"SelectionTree", CTRL_TYPE_PACKAGETREE, 33110},
    {"CheckBox", CTRL_TYPE_CHECKBOX, 33093},         {"ListBox", CTRL_TYPE_LISTBOX, 33101},
    {"GroupBox", CTRL_TYPE_GROUPBOX, 33098},         {"Billboard", CTRL_TYPE_SLIDESHOW, kCmdAddSlideShow},
};

// Runs F with the screen as the custom screen type it is: the Custom Progress form when the
// screen's type says so, else the Custom form.
template <class F>
void WithCustomScreen(CVRKScreenBase* screen, bool customProgress, F f) {
    // F does not run when the screen is null or its class does not match its type, because the
    // cast then gives null. F has to compile for both screen classes, which is why callers pass
    // generic lambdas.
    if (customProgress) {
        if (auto* progress = dynamic_cast<CVRKScreenCustomProgress*>(screen))
            f(*progress);
    } else if (auto* custom = dynamic_cast<CVRKScreenCustom*>(screen)) {
        f(*custom);
    }
}

CScreenEditorRectTracker TrackerOver(const CRect& rect, const CRect& bounds) {
    return CScreenEditorRectTracker(bounds, rect, nullptr, nullptr);
}

// The right and bottom edges are outside: a rectangle from 0 to 10 holds 0 to 9, so two controls
// that touch never both claim a point.
bool Contains(const CRect& r, CPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

CPoint TopLeft(const CRect& r) { return {r.left, r.top}; }

// Depends on the tracker's handle codes forming one run from kHitTopLeft to kHitLeft.
bool IsResizeHandle(int hit) { return hit >= kHitTopLeft && hit <= kHitLeft; }

CRect UnionOf(const CRect& a, const CRect& b) {
    // An empty A is dropped, not merged, so a union that starts from an empty rectangle does not
    // stretch to the origin.
    if (a.IsRectEmpty())
        return b;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

// The class frees neither the screen nor the canvas, so both must outlive it. A null screen is
// accepted: the public methods test for it before they touch it.
CScreenEditorModel::CScreenEditorModel(CVRKScreenBase* screen, CScreenCanvas* canvas, int width, int height,
                                       CEditorFrameMetrics metrics)
    : m_pScreen(screen), m_pCanvas(canvas), m_nWidth(width), m_nHeight(height), m_metrics(metrics) {}

bool CScreenEditorModel::IsCustomProgressScreen() const {
    return m_pScreen && m_pScreen->GetType() == SCREEN_TYPE_CUSTOM_PROGRESS;
}

CPoint CScreenEditorModel::ToControl(CPoint client) const {
    // With the default metrics the body starts at (3, 22), so client point (50, 60) scrolled by
    // (0, 100) becomes (47, 138).
    return {client.x - m_bodyRect.left + m_scroll.x, client.y - m_bodyRect.top + m_scroll.y};
}

void CScreenEditorModel::UpdateFrameRects() {
    const int fx = m_metrics.frameX, fy = m_metrics.frameY, cap = m_metrics.caption;
    // A 400 by 300 screen with the default metrics gets the frame (0, 0, 406, 325) and the body
    // (3, 22, 403, 322); the caption adds to the height only.
    m_frameRect = {0, 0, m_nWidth + 2 * fx, m_nHeight + 2 * fy + cap};
    m_bodyRect = {fx, fy + cap, fx + m_nWidth, fy + cap + m_nHeight};
}

std::optional<CSize> CScreenEditorModel::ScrollDisplaySize() const {
    const int cx = m_frameRect.right + 20 - m_frameRect.left;
    const int cy = m_frameRect.bottom + 20 - m_frameRect.top;
    if (cx > 0 && cy > 0)
        return CSize{cx, cy};
    return std::nullopt;
}

CSize CScreenEditorModel::ScreenSizeForFrame(const CRect& frame) const {
    // Undoes the sums of UpdateFrameRects: with the default metrics a 406 by 325 frame gives back
    // 400 by 300.
    return {frame.Width() - 2 * m_metrics.frameX, frame.Height() - 2 * m_metrics.frameY - m_metrics.caption};
}

void CScreenEditorModel::SetScreenSize(int width, int height) {
    m_nWidth = width;
    m_nHeight = height;
    if (m_pScreen) {
        m_pScreen->GetStyle().m_nScreenWidth = width;
        m_pScreen->GetStyle().m_nScreenHeight = height;
    }
    UpdateFrameRects();
    RefitControls();
    // Only marks the windows as out of date; nothing is rebuilt until MakeControlWindows is
    // called.
    m_bControlWindowsMade = false;
}

void CScreenEditorModel::RefitControls() {
    if (!m_pScreen)
        return;
    auto& controls = m_pScreen->GetControls();
    for (size_t i = controls.GetCount(); i-- > 0;) {
        const int id = controls[i]->GetID();
        // The standard buttons and the title are told by ID here, not by IsNavigationButton as in
        // the hit tests.
        if ((id >= 100 && id <= 103) || id == 110)
            continue;
        controls[i]->FitIntoScreen(WindowOffset());
    }
}

void CScreenEditorModel::MakeControlWindows() {
    if (m_bControlWindowsMade || !m_pScreen)
        return;
    // Set before the work starts, so a call that arrives while the windows are being made returns
    // at once.
    m_bControlWindowsMade = true;
    m_pScreen->LoadStyleImages();
    m_pScreen->Layout(m_pCanvas, 1, m_bodyRect, WindowOffset());
    m_pScreen->CreateControlWindows(m_pCanvas, TopLeft(m_bodyRect), WindowOffset());
    // Gives each control its own visible flag again now that its window has been created.
    for (const auto& control : m_pScreen->GetControls())
        control->SetVisible(control->IsVisible());
}

bool CScreenEditorModel::IsNavigationButton(const CVRKCtrlBase& control) {
    const auto* button = dynamic_cast<const CVRKCtrlButton*>(&control);
    // The cast guards GetFTButton: a control whose type says button but whose class is another one
    // counts as an ordinary control.
    return control.GetType() == CTRL_TYPE_BUTTON && button && button->GetFTButton();
}

CVRKCtrlBase* CScreenEditorModel::GetSelectedControl() const {
    const long index = SelectedIndex();
    // An index of 0 or more also proves that there is a screen, since SelectedIndex gives -1
    // without one. The drawing order methods rely on this too.
    return index < 0 ? nullptr : m_pScreen->GetControls()[size_t(index)];
}

long CScreenEditorModel::SelectedIndex() const {
    if (!m_pScreen)
        return -1;
    const auto& controls = m_pScreen->GetControls();
    // Searching from the end makes the front-most control win when several are selected.
    for (size_t i = controls.GetCount(); i-- > 0;)
        if (controls[i]->IsSelected())
            return long(i);
    return -1;
}

CVRKCtrlBase* CScreenEditorModel::FindControlByID(int id) const {
    if (!m_pScreen)
        return nullptr;
    for (const auto& control : m_pScreen->GetControls())
        if (control->GetID() == id)
            return control.get();
    return nullptr;
}

void CScreenEditorModel::DeselectAllControls() {
    if (!m_pScreen)
        return;
    for (const auto& control : m_pScreen->GetControls())
        control->SetSelected(0);
}

void CScreenEditorModel::Select(CVRKCtrlBase* control) {
    DeselectAllControls();
    if (control)
        control->SetSelected(1);
}

int CScreenEditorModel::HitTestSelected(CPoint client, CVRKCtrlBase** control) const {
    *control = nullptr;
    if (!m_pScreen)
        return kEditorHitNothing;
    // The point gets the scroll position added and the rectangles are taken with a zero offset, so
    // both sides are in canvas coordinates.
    const CPoint p = ToCanvas(client);
    const auto& controls = m_pScreen->GetControls();
    for (size_t i = controls.GetCount(); i-- > 0;) {
        CVRKCtrlBase* c = controls[i];
        if (IsNavigationButton(*c) || !c->IsSelected())
            continue;
        const CRect r = c->GetScreenRect({0, 0});
        // The inside test comes first, so this method reports a handle only where it sticks out of
        // the control's rectangle.
        if (Contains(r, p)) {
            *control = c;
            return kEditorHitControl;
        }
        if (IsResizeHandle(TrackerOver(r, m_bodyRect).HitTest(p))) {
            *control = c;
            return kEditorHitControlHandle;
        }
    }
    return kEditorHitNothing;
}

int CScreenEditorModel::HitTest(CPoint client, bool shift, CVRKCtrlBase** control) const {
    *control = nullptr;
    const CPoint p = ToCanvas(client);
    int result = shift ? kEditorHitNothing : HitTestSelected(client, control);
    if (m_pScreen && result == kEditorHitNothing) {
        const auto& controls = m_pScreen->GetControls();
        // Runs from the front of the drawing order to the back and stops at the first control
        // under the point.
        for (size_t i = controls.GetCount(); i-- > 0 && result == kEditorHitNothing;) {
            CVRKCtrlBase* c = controls[i];
            if (IsNavigationButton(*c))
                continue;
            const CRect r = c->GetScreenRect({0, 0});
            if (Contains(r, p)) {
                *control = c;
                result = kEditorHitControl;
                // A selected control gets here only with SHIFT held; without it, HitTestSelected
                // has already found any selected control that contains the point.
                if (c->IsSelected() && IsResizeHandle(TrackerOver(r, m_bodyRect).HitTest(p)))
                    result = kEditorHitControlHandle;
            }
        }
    }
    // The handles of a selected frame win over whatever was found before, so the control is
    // cleared again.
    if (m_bScreenFrameSelected && IsResizeHandle(TrackerOver(m_frameRect, {}).HitTest(p))) {
        *control = nullptr;
        result = kEditorHitFrameHandle;
    }
    if (result == kEditorHitNothing) {
        // The body lies inside the frame, so it has to be tested first; otherwise every body point
        // would count as frame.
        if (Contains(m_bodyRect, p))
            result = kEditorHitBody;
        else if (Contains(m_frameRect, p))
            result = kEditorHitFrame;
    }
    return result;
}

CVRKCtrlBase* CScreenEditorModel::NudgeSelected(int direction, int step, CRect* changed) {
    static constexpr int kDx[] = {0, 1, 0, -1};
    static constexpr int kDy[] = {-1, 0, 1, 0};
    CRect dirty;
    CVRKCtrlBase* first = nullptr;
    if (m_pScreen && direction >= 0 && direction <= 3) {
        const int bodyWidth = m_bodyRect.Width(), bodyHeight = m_bodyRect.Height();
        for (const auto& control : m_pScreen->GetControls()) {
            if (!control->IsSelected())
                continue;
            // Read before SetRect, because the area the control leaves must be part of the changed
            // rectangle as well.
            const CRect old = control->GetScreenRect({0, 0});
            // Works in control coordinates, where the body starts at (0, 0). In a body 400 wide, a
            // control from 350 to 390 moved right by 20 reaches 410 and is pushed back to 360 to
            // 400.
            CRect r = control->GetRect().Offset({kDx[direction] * step, kDy[direction] * step});
            if (r.left < 0)
                r = r.Offset({-r.left, 0});
            if (r.top < 0)
                r = r.Offset({0, -r.top});
            // Right and bottom are corrected after left and top, so a control larger than the body
            // ends flush with the right and bottom edges.
            if (r.right > bodyWidth)
                r = r.Offset({bodyWidth - r.right, 0});
            if (r.bottom > bodyHeight)
                r = r.Offset({0, bodyHeight - r.bottom});
            control->SetRect(r, WindowOffset());
            dirty = UnionOf(UnionOf(dirty, old), control->GetScreenRect({0, 0}));
            if (!first)
                first = control.get();
        }
    }
    if (changed)
        *changed = dirty;
    return first;
}

bool CScreenEditorModel::BringForward() {
    const long i = SelectedIndex();
    // Stops for no selection and for a control already at the front, which has no place to move
    // to.
    if (i < 0 || size_t(i) + 1 >= m_pScreen->GetControls().GetCount())
        return false;
    auto& controls = m_pScreen->GetControls();
    CVRKCtrlBase* control = controls.Detach(size_t(i));
    // The index counts after the removal: with A, B, C and A selected, the detached list is B, C,
    // and inserting at 1 gives B, A, C.
    controls.InsertAt(size_t(i) + 1, control);
    // The custom screen form is told of the same move by control ID, since the lines above reorder
    // only the control list.
    WithCustomScreen(m_pScreen, IsCustomProgressScreen(), [&](auto& s) { s.BringCtrlForward(control->GetID()); });
    m_bControlWindowsMade = false;
    return true;
}

bool CScreenEditorModel::BringToFront() {
    const long i = SelectedIndex();
    // Unlike BringForward, a control that is already in front still goes through the move and
    // returns true.
    if (i < 0)
        return false;
    auto& controls = m_pScreen->GetControls();
    CVRKCtrlBase* control = controls.Detach(size_t(i));
    controls.AddTail(control);
    WithCustomScreen(m_pScreen, IsCustomProgressScreen(), [&](auto& s) { s.BringCtrlToFront(control->GetID()); });
    m_bControlWindowsMade = false;
    return true;
}

bool CScreenEditorModel::SendBackward() {
    const long i = SelectedIndex();
    // Index 0 is already at the back and -1 means nothing is selected, so both end here.
    if (i <= 0)
        return false;
    auto& controls = m_pScreen->GetControls();
    CVRKCtrlBase* control = controls.Detach(size_t(i));
    controls.InsertAt(size_t(i) - 1, control);
    WithCustomScreen(m_pScreen, IsCustomProgressScreen(), [&](auto& s) { s.SendCtrlBackward(control->GetID()); });
    m_bControlWindowsMade = false;
    return true;
}

bool CScreenEditorModel::SendToBack() {
    const long i = SelectedIndex();
    if (i < 0)
        return false;
    auto& controls = m_pScreen->GetControls();
    CVRKCtrlBase* control = controls.Detach(size_t(i));
    // Index 0 is the back of the drawing order. A control already there is moved all the same, and
    // the result is true.
    controls.InsertAt(0, control);
    WithCustomScreen(m_pScreen, IsCustomProgressScreen(), [&](auto& s) { s.SendCtrlToBack(control->GetID()); });
    m_bControlWindowsMade = false;
    return true;
}

int CScreenEditorModel::DeleteSelected() {
    if (!m_pScreen)
        return 0;
    auto& controls = m_pScreen->GetControls();
    int deleted = 0;
    // Going backwards keeps the indexes still to be visited valid while controls are taken out of
    // the list.
    for (size_t i = controls.GetCount(); i-- > 0;) {
        if (!controls[i]->IsSelected())
            continue;
        // Detach hands over the control, and the pointer deletes it at the end of this pass, after
        // the custom screen has let go of it and its preview window is gone.
        std::unique_ptr<CVRKCtrlBase> control(controls.Detach(i));
        RemoveFromCustomScreen(control.get());
        control->DestroyPreviewWindow();
        ++deleted;
    }
    return deleted;
}

int CScreenEditorModel::ControlTypeFromName(const std::string& name) {
    for (const CPlaceableKind& kind : kPlaceable)
        if (name == kind.name)
            return kind.type;
    return 0;
}

int CScreenEditorModel::ControlTypeFromCommand(int command) {
    for (const CPlaceableKind& kind : kPlaceable)
        if (command == kind.command)
            return kind.type;
    return 0;
}

CVRKCtrlBase* CScreenEditorModel::CreateControlOfType(int type) {
    for (const CPlaceableKind& kind : kPlaceable)
        if (type == kind.type)
            return CVRKCtrlBase::CreateOfType(type);
    return nullptr;
}

void CScreenEditorModel::AddToCustomScreen(CVRKCtrlBase* control) {
    WithCustomScreen(m_pScreen, IsCustomProgressScreen(), [&](auto& s) { s.AddCustomCtrl(control); });
}

void CScreenEditorModel::RemoveFromCustomScreen(CVRKCtrlBase* control) {
    WithCustomScreen(m_pScreen, IsCustomProgressScreen(), [&](auto& s) { s.RemoveCustomCtrl(control); });
}

// The last steps of AddControl and Paste. It needs a screen, which both callers have checked, and
// leaves the selection to them.
void CScreenEditorModel::PlaceNewControl(CVRKCtrlBase* control, const CRect& rect) {
    control->SetRect(rect, WindowOffset());
    AddToCustomScreen(control);
    control->LoadText(m_pScreen->GetLanguageManager());
    control->SetDesignMode(1);
    control->SetVisible(1);
    control->CreatePreviewWindow(m_pCanvas, m_pScreen, TopLeft(m_bodyRect), WindowOffset());
    control->FitIntoScreen(WindowOffset());
    // Repeated now that the preview window exists, as MakeControlWindows does after creating its
    // windows.
    control->SetVisible(1);
}

CVRKCtrlBase* CScreenEditorModel::AddControl(CRect rect, int type) {
    if (!m_pScreen)
        return nullptr;
    CVRKCtrlBase* control = CreateControlOfType(type);
    if (!control)
        return nullptr;
    // One side longer than 1 pixel is enough to count as drawn: a 40 by 1 drag with a minimum of
    // 20 by 10 becomes 40 by 10, while a 1 by 1 rectangle takes the default size.
    if (rect.Width() > 1 || rect.Height() > 1) {
        const CSize minimum = control->GetMinimumSize();
        if (rect.Width() < minimum.cx)
            rect.right = rect.left + minimum.cx;
        if (rect.Height() < minimum.cy)
            rect.bottom = rect.top + minimum.cy;
    } else {
        const CSize size = control->GetDefaultSize();
        rect.right = rect.left + size.cx;
        rect.bottom = rect.top + size.cy;
    }
    PlaceNewControl(control, rect);
    Select(control);
    m_bScreenFrameSelected = false;
    return control;
}

std::string CScreenEditorModel::CopyText(CVRKCtrlBase& control) {
    CQNXMLDocument doc;
    // Paste refuses a text whose root element has another name.
    doc.AddElement(kControlClipboardElement);
    control.WriteXML(doc, 1);
    return doc.GetDoc();
}

std::vector<CVRKCtrlBase*> CScreenEditorModel::Paste(const std::string& text, std::optional<CPoint> at) {
    std::vector<CVRKCtrlBase*> added;
    CQNXMLDocument doc;
    // Text that is not a control clipboard document gives an empty list and leaves the screen and
    // its selection untouched.
    if (!m_pScreen || !doc.SetDocument(text) || !doc.FindElement() || doc.GetTagName() != kControlClipboardElement)
        return added;
    while (doc.FindChildElement("Control")) {
        const std::string markup = doc.GetChildOuterMarkup();
        CQNXMLDocument element;
        // Each element is parsed on its own first to learn its type, because the object must exist
        // before it can read its fields. An element that fails at any step is skipped and the rest
        // are still pasted.
        if (!element.SetDocument(markup) || !element.FindElement("Control") || !element.FindChildElement("Type"))
            continue;
        std::unique_ptr<CVRKCtrlBase> control(CreateControlOfType(TextToInt32(element.GetChildElementText())));
        if (!control)
            continue;
        // The element alone, under a parent, is what a control reads itself from.
        CQNXMLDocument holder;
        if (!holder.SetDocument("<Controls>" + markup + "</Controls>") || !holder.FindElement() ||
            !control->ReadXML(holder))
            continue;
        CRect rect = control->GetRect();
        if (at) {
            const CPoint topLeft = ToControl(*at);
            // Keeps the size and replaces only the position, so several controls pasted at a point
            // all start from the same corner.
            rect = {topLeft.x, topLeft.y, topLeft.x + rect.Width(), topLeft.y + rect.Height()};
        }
        // A taken ID usually means the original is still there, so the copy is shifted to stay
        // visible: from (10, 10) it goes to (16, 16). A control that was cut keeps its ID and its
        // place.
        if (m_pScreen->FindControl(control->GetID())) {
            // An ID of 0 asks for a free one; this method does not choose it.
            control->SetID(0);
            rect = rect.Offset({6, 6});
        }
        // The smart pointer gives up the control before it is placed, so leaving this pass does
        // not delete it.
        CVRKCtrlBase* placed = control.release();
        PlaceNewControl(placed, rect);
        m_bScreenFrameSelected = false;
        // Select clears the earlier selection each time, which leaves only the last pasted control
        // selected.
        Select(placed);
        added.push_back(placed);
    }
    return added;
}

void CScreenEditorModel::ListControlNames(std::vector<std::string>& names) const {
    if (!m_pScreen)
        return;
    for (const auto& control : m_pScreen->GetControls()) {
        if (IsNavigationButton(*control))
            continue;
        std::string name = control->GetScriptConstantName();
        if (!name.empty())
            names.push_back(std::move(name));
    }
}

bool CScreenEditorModel::SelectControlByConstant(const std::string& name) {
    // Cleared before the search, so an unknown name leaves nothing selected.
    DeselectAllControls();
    if (!m_pScreen)
        return false;
    for (const auto& control : m_pScreen->GetControls())
        if (control->GetScriptConstantName() == name) {
            control->SetSelected(1);
            return true;
        }
    return false;
}
