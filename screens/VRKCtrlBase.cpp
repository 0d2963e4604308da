/*
 * Holds what all screen controls share: their stored fields, their text and message IDs, their
 * place and the link to a live preview window. A table of control types supplies sizes, ID ranges,
 * name formats and default texts; a control's ordinal within its type is filled into those
 * formats. New controls come from a registered factory or, failing that, from the built-in ones.
 * Changes to place, visibility or enabling are stored in the control first and then passed to its
 * window if one is live, while selection and custom-screen moves are reported to the owning
 * screen.
 */
#include "screens/VRKCtrlBase.h"

#include "common/QNXMLDocument.h"
#include "model/base/FieldTable.h"
#include "model/base/StaticLanguageManager.h"
#include "model/base/XMLValues.h"
#include "platform/NumberText.h"
#include "platform/SystemMetrics.h"
#include "platform/TextCase.h"
#include "screens/BuiltInControls.h"
#include "screens/ScreenCtrlMsg.h"
#include "screens/ScreenProject.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKScreenBase.h"

#include <algorithm>
#include <cstdio>
#include <map>

VRK_IMPLEMENT_SERIAL(CVRKCtrlBase, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

// One row per control type. firstID belongs to ordinal 1, so button ID 123 has ordinal 123 - 121 +
// 1 = 3, which makes the message ID IDS_CTRL_BUTTON_03 and the default text "Button 03".
struct TypeInfo {
    int type;
    int firstID;
    CSize defaultSize;
    const char* messageFormat;
    const char* constantFormat;
    const char* name;
    // With "%.2d", filled with the ordinal.
    const char* defaultText;
    // The default text when the ordinal is unknown.
    const char* plainText;
};

// Message and constant formats differ in more than the IDS_ prefix (the combo box message ends in
// _DEFAULT, the list box is LISTBOX in one and LIST_BOX in the other), so neither can be derived
// from the other.
const TypeInfo kTypes[] = {
    {CTRL_TYPE_BUTTON, 121, {90, 25}, "IDS_CTRL_BUTTON_%02d", "CTRL_BUTTON_%02d", "Button", "Button %.2d", "Button"},
    {CTRL_TYPE_STATICTEXT, 211, {175, 50}, "IDS_CTRL_STATICTEXT_LABEL_%02d", "CTRL_STATICTEXT_LABEL_%02d", "Text",
     "Your text goes here.", "Your text goes here."},
    {CTRL_TYPE_SCROLLTEXT, 400, {200, 200}, "IDS_CTRL_SCROLLTEXT_BODY_%02d", "CTRL_SCROLLTEXT_BODY_%02d",
     "Scrollable Text", "Insert your text here...", "Insert your text here..."},
    {CTRL_TYPE_COMBOBOX, 502, {90, 21}, "IDS_CTRL_COMBOBOX_%02d_DEFAULT", "CTRL_COMBOBOX_%02d", "Combo Box", "", ""},
    {CTRL_TYPE_RADIOBUTTON, 604, {90, 18}, "IDS_CTRL_RADIO_BUTTON_%02d", "CTRL_RADIO_BUTTON_%02d", "Radio Button",
     "Option %.2d", "Option"},
    {CTRL_TYPE_EDIT, 821, {150, 20}, "IDS_CTRL_EDIT_%02d", "CTRL_EDIT_%02d", "Edit", "", ""},
    {CTRL_TYPE_PROGRESSBAR, 900, {175, 16}, "IDS_CTRL_PROGRESS_BAR_%02d", "CTRL_PROGRESS_BAR_%02d", "Progress Bar",
     "", ""},
    {CTRL_TYPE_PACKAGETREE, 1000, {200, 200}, "IDS_CTRL_SELECT_PACKAGE_TREE_%02d", "CTRL_SELECT_PACKAGE_TREE_%02d",
     "Select Package Tree", "", ""},
    {CTRL_TYPE_CHECKBOX, 1300, {90, 18}, "IDS_CTRL_CHECK_BOX_%02d", "CTRL_CHECK_BOX_%02d", "Check Box", "Option %.2d",
     "Option"},
    {CTRL_TYPE_LISTBOX, 1400, {200, 200}, "IDS_CTRL_LISTBOX_%02d", "CTRL_LIST_BOX_%02d", "List Box", "", ""},
    {CTRL_TYPE_GROUPBOX, 1600, {100, 100}, "IDS_CTRL_GROUP_BOX_%02d", "CTRL_GROUP_BOX_%02d", "Group Box", "GroupBox",
     "GroupBox"},
    {CTRL_TYPE_SLIDESHOW, 1700, {200, 100}, "IDS_CTRL_BILLBOARD_%02d", "CTRL_BILLBOARD_%02d", "Billboard", "", ""},
};

const TypeInfo* FindType(int type) {
    for (const TypeInfo& info : kTypes)
        if (info.type == type)
            return &info;
    return nullptr;
}

// The formats come from the table above, never from outside.
std::string FormatOrdinal(const char* format, int ordinal) {
    char buffer[128];
    // A format without a placeholder, such as "GroupBox", simply ignores the ordinal. Longer
    // results are cut to 127 characters.
    std::snprintf(buffer, sizeof buffer, format, ordinal);
    return buffer;
}

std::map<int, CVRKCtrlBase::Factory>& Factories() {
    // Built on first use, so a type can be registered during static initialisation, whatever order
    // the program's files start in.
    static std::map<int, CVRKCtrlBase::Factory> factories;
    return factories;
}

} // namespace

// The fields shared by the archive and the XML form. The rectangle is not among them: the XML
// functions handle it separately and Serialize leaves it out.
const CFieldTable<CVRKCtrlBase>& CVRKCtrlBase::Fields() {
    using C = CVRKCtrlBase;
    static const CFieldTable<C> fields = {
        CFieldTable<C>::ArchiveVersion{1},
        {"Type", &C::m_nType},
        {"ID", &C::m_nID},
        {"Visible", &C::m_nVisible},
        {"Enabled", &C::m_nEnabled},
        {"TabOrder", &C::m_nTabOrder},
    };
    return fields;
}

void CVRKCtrlBase::Serialize(CArchive& ar) {
    Fields().Serialize(ar, *this);
}

int CVRKCtrlBase::ReadCommonXML(CQNXMLDocument& doc) {
    if (doc.GetChildElementName() != "Control") {
        doc.ResetChildPosition();
        if (!doc.FindChildElement("Control"))
            return 0;
    }
    // There is no matching LeaveElement: on success the document stays inside Control, so that
    // further children can be read there, and leaving it is up to the caller.
    doc.EnterElement();
    Fields().ReadXML(doc, *this);
    if (doc.FindChildElement("Rect")) {
        const auto attr = [&doc](const char* name) {
            return ReadXMLAttributeInt(doc, doc.GetChildPosition(), name);
        };
        m_rect.left = attr("Left");
        m_rect.top = attr("Top");
        // XML holds sizes, not far edges, so left and top must be read first: Left 10 and Width 90
        // give a right edge of 100. Without a Rect element the rectangle stays as it was.
        m_rect.right = m_rect.left + attr("Width");
        m_rect.bottom = m_rect.top + attr("Height");
    }
    return 1;
}

int CVRKCtrlBase::ReadXML(CQNXMLDocument& doc) { return ReadCommonXML(doc); }

int CVRKCtrlBase::ReadXMLBase(CQNXMLDocument& doc) { return ReadCommonXML(doc); }

int CVRKCtrlBase::WriteXML(CXMLOutput out, int rectFlag) {
    // The element is left open on return, so more children can be added to it; closing it is up to
    // the caller.
    out.Open("Control");
    Fields().WriteXML(out, *this);
    if (rectFlag)
        out.AddChild("Rect", "",
                     {{"Left", CDecimalText(m_rect.left)},
                      {"Top", CDecimalText(m_rect.top)},
                      {"Width", CDecimalText(m_rect.Width())},
                      {"Height", CDecimalText(m_rect.Height())}});
    return 1;
}

void CVRKCtrlBase::SetVisible(int visible) {
    m_nVisible = visible;
    // The flag is stored even without a window; a window object that is not live is left alone.
    if (CPreviewWindow* window = GetPreviewWindow(); window && window->IsWindow())
        window->ShowWindow(visible != 0);
}

void CVRKCtrlBase::SetEnabled(int enabled) {
    m_nEnabled = enabled;
    if (CPreviewWindow* window = GetPreviewWindow(); window && window->IsWindow())
        window->EnableWindow(enabled != 0);
}

CSize CVRKCtrlBase::GetDefaultSizeOfType(int type) {
    const TypeInfo* info = FindType(type);
    return info ? info->defaultSize : CSize{50, 16};
}

CSize CVRKCtrlBase::GetDefaultSize() const { return GetDefaultSizeOfType(m_nType); }

void CVRKCtrlBase::LoadText(const CStaticLanguageManager& languages) {
    std::string id, defaultText;
    if (!GetMessageIDAndDefault(id, defaultText))
        return;
    const std::string message = languages.GetMessage(id);
    // A message equal to its own ID counts as missing and gives way to the default text. Only a
    // found message has its project variables expanded, and a control without a message ID keeps
    // its text.
    SetText(message == id ? defaultText : ExpandProjectVariables(message));
}

void CVRKCtrlBase::InitMessages(CVRKScreenBase* screen) {
    if (!screen)
        return;
    std::string id, defaultText;
    // The control gets its default text either way; only one with a message ID also adds it to the
    // screen's languages.
    if (GetMessageIDAndDefault(id, defaultText))
        screen->AddMessageToAllLanguages(id, defaultText);
    else
        defaultText = GetDefaultText();
    SetText(defaultText);
}

void CVRKCtrlBase::RemoveMessages(CVRKScreenBase* screen) {
    if (!screen)
        return;
    const std::string id = GetMessageID();
    if (!id.empty())
        screen->RemoveMessageFromAllLanguages(id);
}

std::string CVRKCtrlBase::GetDefaultText() const {
    const TypeInfo* info = FindType(m_nType);
    if (!info)
        return std::string();
    const int index = GetIndex();
    // Without an ordinal the plain text is used, since the marker value would otherwise show up as
    // a number.
    if (index == CTRL_NO_INDEX)
        return info->plainText;
    return FormatOrdinal(info->defaultText, index);
}

// Fills both outputs in any case; the result tells only whether there is a message ID.
bool CVRKCtrlBase::GetMessageIDAndDefault(std::string& id, std::string& defaultText) const {
    id = GetMessageID();
    defaultText = GetDefaultText();
    return !id.empty();
}

std::string CVRKCtrlBase::GetMessageID() const {
    const std::string format = GetMessageIDFormat();
    const int index = GetIndex();
    // A format without a placeholder would give several controls of a type the same ID, so it
    // counts as having none.
    if (format.empty() || format.find('%') == std::string::npos || index == CTRL_NO_INDEX)
        return std::string();
    return FormatOrdinal(format.c_str(), index);
}

std::string CVRKCtrlBase::GetScriptConstantName() const {
    const std::string format = GetScriptConstantFormat();
    const int index = GetIndex();
    if (format.empty() || format.find('%') == std::string::npos || index == CTRL_NO_INDEX)
        return std::string();
    return FormatOrdinal(format.c_str(), index);
}

void CVRKCtrlBase::SendMessageToScreen(CScreenCtrlMsg& message) {
    if (m_pScreen)
        m_pScreen->OnCtrlMessage(&message);
}

void CVRKCtrlBase::SetSelected(int selected) {
    // The flag changes in both directions, but only selecting is announced. The message is posted
    // with the control's address, so the control must still exist when the canvas handles it.
    m_nSelected = selected;
    if (!selected || !m_pScreen)
        return;
    if (CScreenCanvas* canvas = m_pScreen->GetCanvasWindow(); canvas && canvas->IsWindow())
        canvas->PostMessage(WM_SCREEN_CTRL_SELECTED, reinterpret_cast<uintptr_t>(this), 0);
}

// True also means that the screen pointer is set, which SetRect and MoveTo rely on when they use
// it unchecked.
bool CVRKCtrlBase::IsOnCustomScreen() const {
    return m_pScreen && (m_pScreen->GetType() == SCREEN_TYPE_CUSTOM || m_pScreen->GetType() == SCREEN_TYPE_CUSTOM_PROGRESS);
}

int CVRKCtrlBase::GetFirstIDOfType(int type) {
    const TypeInfo* info = FindType(type);
    return info ? info->firstID : CTRL_NO_INDEX;
}

// The ID is not checked against the type's range, so an ID of another type gives a meaningless
// ordinal. IDFromIndex is the inverse: check box 1302 is ordinal 3, and ordinal 3 is 1302 again.
int CVRKCtrlBase::IndexFromID(int type, int id) {
    const int first = GetFirstIDOfType(type);
    return first == CTRL_NO_INDEX ? CTRL_NO_INDEX : id - first + 1;
}

int CVRKCtrlBase::IDFromIndex(int type, int index) {
    const int first = GetFirstIDOfType(type);
    return first == CTRL_NO_INDEX ? CTRL_NO_INDEX : first + index - 1;
}

std::string CVRKCtrlBase::GetMessageIDFormat(int type) {
    const TypeInfo* info = FindType(type);
    return info ? info->messageFormat : "";
}

std::string CVRKCtrlBase::GetScriptConstantFormat(int type) {
    const TypeInfo* info = FindType(type);
    return info ? info->constantFormat : "";
}

std::string CVRKCtrlBase::GetTypeName(int type) {
    const TypeInfo* info = FindType(type);
    return info ? info->name : "";
}

CRect CVRKCtrlBase::GetScreenRect(CPoint offset) const {
    // The stored rectangle is relative to the origin: left 10 with origin 20 and offset 5 comes
    // out at 35.
    CRect r = m_rect.Offset(m_origin);
    r.OffsetRect(offset);
    return r;
}

void CVRKCtrlBase::MoveLiveWindow(const CRect& rect) {
    // A hidden control's window is not moved; only the stored rectangle records the new place.
    if (!m_nVisible)
        return;
    if (CPreviewWindow* window = GetPreviewWindow(); window && window->IsWindow())
        window->MoveWindow(rect, true);
}

void CVRKCtrlBase::SetRect(const CRect& rect, CPoint offset) {
    // Stored first because GetScreenRect computes the window's place from it.
    m_rect = rect;
    MoveLiveWindow(GetScreenRect(offset));
    if (IsOnCustomScreen())
        m_pScreen->UpdateCustomCtrlRect(this);
}

void CVRKCtrlBase::MoveTo(const CRect& hostRect, CPoint offset) {
    // The reverse of SetRect: the rectangle includes the origin, which is taken off before
    // storing. The offset is subtracted for the window, while SetRect adds it. Left 120 with
    // origin 100 and offset 30 stores 20 and puts the window at 90.
    m_rect = hostRect.Offset({-m_origin.x, -m_origin.y});
    MoveLiveWindow(hostRect.Offset({-offset.x, -offset.y}));
    if (IsOnCustomScreen())
        m_pScreen->UpdateCustomCtrlRect(this);
}

CRect CVRKCtrlBase::GetScreenBounds() const { return m_pScreen ? m_pScreen->GetScreenRect() : CRect{}; }

bool CVRKCtrlBase::FitIntoScreen(CPoint offset) {
    const CRect bounds = GetScreenBounds();
    if (bounds.IsRectEmpty())
        return false;
    // The offset is left out so that the rectangle and the screen's bounds are compared in the
    // same coordinates; it matters only for moving the window.
    const CRect r = GetScreenRect({0, 0});
    // One axis at a time: pull the start inside, then back off from the far edge, and shrink
    // to the bounds when the control is larger than they are.
    const auto fit = [](int start, int length, int lo, int hi, int& newStart, int& newLength) {
        newStart = std::max(start, lo);
        newLength = length;
        // With bounds 0 to 497, a control at 450 and 90 wide moves back to 407; one 600 wide would
        // start at -103, so it starts at 0 and shrinks to 497.
        if (newStart + newLength > hi) {
            newStart = hi - newLength;
            if (newStart < lo) {
                newStart = lo;
                newLength = hi - lo;
            }
        }
    };
    int left, width, top, height;
    fit(r.left, r.Width(), bounds.left, bounds.right, left, width);
    fit(r.top, r.Height(), bounds.top, bounds.bottom, top, height);
    const CRect fitted{left, top, left + width, top + height};
    MoveTo(fitted, offset);
    // The move happens even when nothing had to change; the result says whether the rectangle
    // differs from before.
    return !(fitted == r);
}

// A later factory replaces an earlier one for the type, and null removes it, which brings the
// built-in control back.
void CVRKCtrlBase::RegisterType(int type, Factory factory) {
    if (factory)
        Factories()[type] = factory;
    else
        Factories().erase(type);
}

CVRKCtrlBase* CVRKCtrlBase::CreateOfType(int type) {
    // A type missing from the table gives null even when a factory is registered for it.
    if (!FindType(type))
        return nullptr;
    auto it = Factories().find(type);
    return it == Factories().end() ? CreateBuiltInControl(type) : it->second();
}

bool CVRKCtrlBase::TextHasMnemonic(const std::string& text, char character) {
    const std::string upper = Latin1UpperCase(text);
    const char wanted = Latin1Upper(character);
    // Starts at the second character because a mnemonic needs an ampersand before it. A doubled
    // ampersand is literal, so "R&&D" has no mnemonic D, while "&Next" matches both n and N.
    for (size_t i = 1; i < upper.size(); ++i)
        if (upper[i] == wanted && upper[i - 1] == '&' && (i < 2 || upper[i - 2] != '&'))
            return true;
    return false;
}

void CVRKCtrlBase::DestroyControlWindow(CPreviewWindow*& window) {
    if (!window)
        return;
    // The owner hears of it while the window still exists. It is then detached, so the destruction
    // that follows finds no owner to call.
    if (CControlWindowOwner* owner = window->GetOwner())
        owner->OnWindowDestroying(window);
    window->SetOwner(nullptr);
    if (CControlWindowFactory* factory = CControlWindowFactory::Current())
        factory->DestroyControlWindow(window);
    else
        delete window;
    // Clears the caller's own pointer, which makes a second call do nothing.
    window = nullptr;
}

CFontSpec CVRKCtrlBase::MakeStyleFont(const CVRKScreenBase* screen, int styleFont, bool heading) {
    // The style's font is used only when custom fonts are on and the font can be created;
    // otherwise the system's default font is taken. The index is not checked and must be a valid
    // EStyleFont value.
    if (screen && screen->GetStyle().m_nCustomFonts) {
        CFontSpec made;
        if (screen->GetStyle().m_fonts[styleFont].CreateGdiFont(&made))
            return made;
    }
    const CSystemMetrics& metrics = GetSystemMetrics();
    CFontSpec font = metrics.GetDefaultGuiFont();
    // Affects the fallback only, as a style font brings its own size and weight. At 144 pixels per
    // inch, 14 points become 14 * 144 / 72 = 28, stored as -28; by the Windows convention a
    // negative height means character height.
    if (heading) {
        constexpr int kHeadingPoints = 14;
        font.weight = 700;
        font.height = -VrkMulDiv(kHeadingPoints, metrics.GetLogPixelsY(), 72);
    }
    return font;
}

