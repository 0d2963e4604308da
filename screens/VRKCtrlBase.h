// The common base of every control on a screen: type, ID, visibility, enabled state, tab order
// and rectangle, the links to its screen and preview window, and the rules that turn an ID
// into the control's ordinal, message ID and script constant.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"
#include "platform/FontSpec.h"
#include "platform/Geometry.h"

#include <string>
#include <vector>

class CQNXMLDocument;
template <class R>
class CFieldTable;
class CStaticLanguageManager;
class CVRKScreenBase;
class CPreviewWindow;
class CControlHost;
class CPainter;
class CScreenCanvas;
class CScreenCtrlMsg;

// Control type codes. Type 9 names package categories in the constant list; no control has it.
enum ECtrlType : int {
    CTRL_TYPE_BUTTON = 1,
    CTRL_TYPE_STATICTEXT = 2,
    CTRL_TYPE_SCROLLTEXT = 3,
    CTRL_TYPE_COMBOBOX = 4,
    CTRL_TYPE_RADIOBUTTON = 5,
    CTRL_TYPE_EDIT = 6,
    CTRL_TYPE_PROGRESSBAR = 7,
    CTRL_TYPE_PACKAGETREE = 8,
    CTRL_TYPE_CATEGORY = 9,
    CTRL_TYPE_CHECKBOX = 10,
    CTRL_TYPE_LISTBOX = 11,
    CTRL_TYPE_GROUPBOX = 12,
    CTRL_TYPE_SLIDESHOW = 13,
};

// The ordinal of a type without a first ID.
constexpr int CTRL_NO_INDEX = -99;

class CVRKCtrlBase : public CObject {
    VRK_DECLARE_SERIAL(CVRKCtrlBase)
public:
    CVRKCtrlBase() = default;
    explicit CVRKCtrlBase(int type) : m_nType(type) {}

    void Serialize(CArchive& ar) override;
    // Reads the common children of the Control element (the child position, else the first
    // Control child) and stays inside it; 0 without one. Classes read their own children and
    // then leave.
    virtual int ReadXML(CQNXMLDocument& doc);
    // The common reader alone; it stays inside the element.
    virtual int ReadXMLBase(CQNXMLDocument& doc);
    // Adds a Control child with the common children and stays inside it; the rectangle is
    // written only with rectFlag. Classes add their own children and then leave.
    virtual int WriteXML(CXMLOutput out, int rectFlag);

    virtual void SetVisible(int visible);
    virtual void SetEnabled(int enabled);
    virtual CPreviewWindow* GetPreviewWindow() const { return nullptr; }
    virtual void DestroyPreviewWindow() {}
    // Makes the control's window on the host, placed by the origin; SECOND is the point the
    // window's own coordinates start from (the host's, unless a control says otherwise).
    virtual void CreatePreviewWindow(CControlHost*, CVRKScreenBase*, CPoint /*origin*/, CPoint /*second*/) {}
    // Draws what of the control has no window of its own; CONTEXT is the host's canvas.
    virtual void Paint(CScreenCanvas* /*context*/, CPainter& /*painter*/, CPoint /*origin*/) {}
    // Hands a control message to the screen, which acts on it before this returns.
    void SendMessageToScreen(CScreenCtrlMsg& message);
    virtual int HandleMnemonic(char) { return 0; }
    virtual CSize GetDefaultSize() const;
    virtual CSize GetMinimumSize() const { return {10, 10}; }
    // Sets the text of the control's message in the selected language, expanded, or its default
    // text when the message is missing.
    virtual void LoadText(const CStaticLanguageManager& languages);
    virtual void SetText(const std::string&) {}
    // Puts the control's message with its default text into every table of the screen.
    virtual void InitMessages(CVRKScreenBase* screen);
    virtual void RemoveMessages(CVRKScreenBase* screen);
    virtual std::string GetDefaultText() const;
    virtual bool GetMessageIDAndDefault(std::string& id, std::string& defaultText) const;
    virtual std::string GetMessageID() const;
    // Older files kept a scrolling text's file path in the control itself. A control that read
    // one reports it, once, so that its screen can move it into the message tables.
    virtual bool HasPendingFilePath() const { return false; }
    virtual std::string TakePendingFilePath() { return std::string(); }
    // What a setup must carry for the control. Controls that show image files (slide shows)
    // append them; controls whose text a file gives (scrolling texts loading from a file) say
    // so, the file being named by the control's message in each language.
    virtual void CollectImageFiles(std::vector<std::string>& files) const { (void)files; }
    virtual bool LoadsTextFromFile() const { return false; }
    // Whether that text is an HTML page, which a browser reads by the encoding it declares,
    // rather than plain text in the setup's own form.
    virtual bool ShowsHtml() const { return false; }

    int GetType() const { return m_nType; }
    int GetID() const { return m_nID; }
    void SetID(int id) { m_nID = id; }
    int IsVisible() const { return m_nVisible; }
    int IsEnabled() const { return m_nEnabled; }
    int GetTabOrder() const { return m_nTabOrder; }
    void SetTabOrder(int order) { m_nTabOrder = order; }
    const CRect& GetRect() const { return m_rect; }
    int IsSelected() const { return m_nSelected; }
    // Selecting tells the screen's canvas, when it has one.
    void SetSelected(int selected);
    int IsDesignMode() const { return m_nDesignMode; }
    void SetDesignMode(int designMode) { m_nDesignMode = designMode; }
    void SetRightToLeft(int rtl) { m_nRightToLeft = rtl; }
    int IsRightToLeft() const { return m_nRightToLeft; }
    CVRKScreenBase* GetScreen() const { return m_pScreen; }
    void SetScreen(CVRKScreenBase* screen) { m_pScreen = screen; }
    CPoint GetOrigin() const { return m_origin; }
    void SetOrigin(CPoint origin) { m_origin = origin; }
    bool IsOnCustomScreen() const;

    static int GetFirstIDOfType(int type);
    int GetFirstID() const { return GetFirstIDOfType(m_nType); }
    static int IndexFromID(int type, int id);
    static int IDFromIndex(int type, int index);
    int GetIndex() const { return IndexFromID(m_nType, m_nID); }
    static std::string GetMessageIDFormat(int type);
    static std::string GetScriptConstantFormat(int type);
    std::string GetMessageIDFormat() const { return GetMessageIDFormat(m_nType); }
    std::string GetScriptConstantFormat() const { return GetScriptConstantFormat(m_nType); }
    std::string GetScriptConstantName() const;
    static std::string GetTypeName(int type);
    static CSize GetDefaultSizeOfType(int type);

    // The rectangle moved by the origin and then by the offset.
    CRect GetScreenRect(CPoint offset) const;
    // Stores the rectangle and moves a live window to it (origin and offset added).
    void SetRect(const CRect& rect, CPoint offset = {});
    // Stores the rectangle alone: no window moves and no screen is told.
    void StoreRect(const CRect& rect) { m_rect = rect; }
    // Stores a rectangle given in host coordinates (the origin taken off) and moves a live
    // window to it less the offset.
    void MoveTo(const CRect& hostRect, CPoint offset = {});
    // The screen's rectangle, or an empty one without a screen.
    CRect GetScreenBounds() const;
    // Pulls the control inside the screen, shrinking it when it is larger; true when it moved or
    // shrank, false without screen bounds.
    bool FitIntoScreen(CPoint offset = {});

    // Whether the character (any letter case) is a mnemonic of the text: it follows a single
    // ampersand, one at the text's start or one not itself preceded by another ampersand.
    static bool TextHasMnemonic(const std::string& text, char character);

    // Control classes of the screen types register how to make themselves, so that a screen
    // reader makes controls by type code without naming their classes.
    using Factory = CVRKCtrlBase* (*)();
    // Null gives the type back to its built-in class.
    static void RegisterType(int type, Factory factory);
    // A new control of the registered class of the type, else of the built-in class of the
    // type; null when neither exists.
    static CVRKCtrlBase* CreateOfType(int type);

protected:
    int ReadCommonXML(CQNXMLDocument& doc);
    // The fields of every control's XML and archive forms.
    static const CFieldTable<CVRKCtrlBase>& Fields();
    void MoveLiveWindow(const CRect& rect);
    // The font of a control of the screen: the style's font of the index when the style has
    // custom fonts and it can be made, else the desktop's GUI font, made bold at 14 points
    // for a heading.
    static CFontSpec MakeStyleFont(const CVRKScreenBase* screen, int styleFont, bool heading);
    // Hides and destroys a preview window through the window factory and forgets it.
    static void DestroyControlWindow(CPreviewWindow*& window);

    int m_nType = 0;
    int m_nID = 0;
    int m_nVisible = 1;
    int m_nEnabled = 1;
    int m_nTabOrder = 0;
    CRect m_rect;
    int m_nSelected = 0;
    int m_nDesignMode = 0;
    CPoint m_origin;
    int m_nRightToLeft = 0;
    CVRKScreenBase* m_pScreen = nullptr;
};

