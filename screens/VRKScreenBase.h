// The base of every screen type: type code, name, template, banner style, style data, the
// controls on the screen, its script events and one message table per project language, with
// the Screen element and the archive form. Screen types add their defaults, elements and
// layout through the virtual operations.
#pragma once

#include "common/ISImageEx.h"
#include "common/QNEvent.h"
#include "model/base/StaticLanguageManager.h"
#include "model/base/VRKLanguageFile.h"
#include "platform/Archive.h"
#include "platform/Geometry.h"
#include "platform/ObjectList.h"
#include "platform/Painter.h"
#include "screens/QNActionEditorObject.h"
#include "screens/StyleData.h"
#include "screens/VRKCtrlBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CQNXMLDocument;
class CSessionVariableManager;
class CScreenCanvas;
class CPreviewWindow;
class CControlHost;
class CScreenCtrlMsg;

enum EScreenType : int {
    SCREEN_TYPE_STATICTEXT = 100,
    SCREEN_TYPE_SCROLLINGTEXT = 105,
    SCREEN_TYPE_INSTALLFOLDER = 110,
    SCREEN_TYPE_SHORTCUTFOLDER = 115,
    SCREEN_TYPE_EDITFIELDS = 120,
    SCREEN_TYPE_LICENSE = 125,
    SCREEN_TYPE_PROGRESSBARS = 130,
    SCREEN_TYPE_RADIOBUTTONS = 135,
    SCREEN_TYPE_COMBOBOXES = 140,
    SCREEN_TYPE_SELECTPACKAGES = 145,
    SCREEN_TYPE_CHECKBOXES = 150,
    SCREEN_TYPE_SCROLLINGTEXTPROGRESS = 155,
    SCREEN_TYPE_LISTBOX = 160,
    SCREEN_TYPE_BUTTONS = 165,
    SCREEN_TYPE_CUSTOM = 170,
    SCREEN_TYPE_CUSTOM_PROGRESS = 175,
};

class CVRKScreenBase : public CObject {
    VRK_DECLARE_SERIAL(CVRKScreenBase)
public:
    CVRKScreenBase();
    ~CVRKScreenBase() override;
    CVRKScreenBase(const CVRKScreenBase&) = delete;
    CVRKScreenBase& operator=(const CVRKScreenBase&) = delete;

    void Serialize(CArchive& ar) override;
    // Resets the screen to its type's defaults.
    virtual void CreateDefaults();
    // Destroys the control windows and deletes every control, event and message table.
    virtual void Clear();
    // The host is done with the control windows: a screen type may keep what the user chose in
    // them (the License screen its option), then they are destroyed.
    virtual void DestroyControlWindows();
    // Takes what the user chose in a preview of a copy of this screen (the copy's control
    // windows already destroyed): nothing for most types.
    virtual void TakePreviewChoices(const CVRKScreenBase& /*preview*/) {}
    virtual void CreateDefaultEvents() {}
    // Puts the type's default texts into a message list.
    virtual void PutDefaultMessages(CObjectList<CVRKMessageID>& messages);
    // Reads the Screen element (the child position, else the first Screen child); 0 without
    // it or without its Type or Name.
    virtual int ReadXML(CQNXMLDocument& doc, int withLanguages);
    // What the last ReadXML left out of the screen: each control it could not make or read, as
    // "Control 3 (ID 1005, Type 99)", and each event script it could not read, with why.
    struct ReadLeftOut {
        std::string item;
        std::string why;
    };
    const std::vector<ReadLeftOut>& GetReadLeftOut() const { return m_readLeftOut; }
    // Adds a Screen child to the current element; 1.
    virtual int WriteXML(CXMLOutput out, int withLanguages);
    // The type's own children of Screen, positioned inside it.
    virtual int ReadTypeXML(CQNXMLDocument&) { return 1; }
    virtual int WriteTypeXML(CXMLOutput) { return 1; }
    // Keep the message tables in step with the numbered elements a type uses.
    virtual void RemoveUnusedMessages() {}
    virtual void AddMissingTypeMessages() {}
    // Expands the name, every event's script and every message text with the variables.
    virtual void ExpandSessionVariables(const CSessionVariableManager& variables);
    // The while-installing flag of the progress screens; 0 for the others.
    virtual int IsWhileInstallingMode() const { return 0; }
    // The message IDs whose texts name the files that the screen's scrolling texts load: the
    // scrolling text of a Scrolling Text or License screen, every scrolling-text control of a
    // custom screen; only controls whose option says they load from a file count. Each says
    // whether its control shows the file as an HTML page.
    struct CScrollingTextFileID {
        std::string id;
        bool html = false;
    };
    virtual void GetScrollingTextFileIDs(std::vector<CScrollingTextFileID>& ids) const;
    // Custom screens keep their controls' rectangles; they are told when one changes.
    virtual void UpdateCustomCtrlRect(CVRKCtrlBase*) {}

    int GetType() const { return m_nType; }
    // A number no other screen object of this run has or will have; what caches of per-screen
    // data key on, since a new screen may take a deleted one's address.
    uint64_t GetIdentity() const { return m_nIdentity; }
    const std::string& GetName() const { return m_strName; }
    void SetName(const std::string& name) { m_strName = name; }
    const std::string& GetTemplateName() const { return m_strTemplateName; }
    void SetTemplateName(const std::string& name) { m_strTemplateName = name; }
    int GetBannerStyle() const { return m_nBannerStyle; }
    void SetBannerStyle(int style) { m_nBannerStyle = style; }
    int GetOverrideProjTheme() const { return m_nOverrideProjTheme; }
    void SetOverrideProjTheme(int flag) { m_nOverrideProjTheme = flag; }
    CStyleData& GetStyle() { return m_style; }
    const CStyleData& GetStyle() const { return m_style; }
    CObjectList<CVRKCtrlBase>& GetControls() { return m_controls; }
    CObjectList<CQNEvent>& GetEvents() { return m_events; }
    CObjectList<CVRKLanguageFile>& GetLanguages() { return m_languages; }
    CStaticLanguageManager& GetLanguageManager() { return m_languageManager; }
    uint32_t GetLastPropertyPage() const { return m_nLastPropPage; }
    void SetLastPropertyPage(uint32_t page) { m_nLastPropPage = page; }
    uint32_t GetLastEventsPageState() const { return m_nLastEventsPage; }
    void SetLastEventsPageState(uint32_t state) { m_nLastEventsPage = state; }
    CScreenCanvas* GetCanvasWindow() const { return m_pCanvas; }
    // The host forgets itself here before it goes.
    void DetachCanvasWindow() { m_pCanvas = nullptr; }
    const CRect& GetControlAreaRect() const { return m_controlAreaRect; }
    // The screen rectangle, its size first taken from the style where the style gives one.
    CRect GetScreenRect();

    // Adds a control (owned) to the screen.
    CVRKCtrlBase* AddControl(CVRKCtrlBase* control);
    CVRKCtrlBase* FindControl(int id) const;
    static std::string GetTypeName(int type);

    CQNEvent* FindEvent(const std::string& name) const;
    void AddEventIfMissing(const std::string& name, const std::string& args, const std::string& script);
    // Deletes every event whose name is not in the list; nothing for an empty list.
    void RemoveEventsNotIn(const std::vector<std::string>& names);

    // Message tables (one per project language).
    static void SetMessageInList(CObjectList<CVRKMessageID>& messages, const std::string& id,
                                 const std::string& text);
    void AddMessageToAllLanguages(const std::string& id, const std::string& text);
    void RemoveMessageFromAllLanguages(const std::string& id);
    // Fits the message tables to the project's languages; nothing without a list.
    void UpdateLanguages(const CObjectList<CVRKLanguageMap>* projectLanguages);
    // The template's message file for the language, or empty.
    std::string FindTemplateLanguageFile(const CVRKLanguageMap& language) const;
    // The text of a message in the selected language, expanded with the project's variables.
    // A message the language lacks (a project saved before the screen's file gained it) takes
    // the shipped screen file's text, else none: a control never shows its message ID.
    std::string GetExpandedMessage(const std::string& id) const;
    // The text the screen's shipped file gives the message in the selected language, or empty.
    std::string GetShippedMessage(const std::string& id) const;

    // Layout and painting. Origins are added to every rectangle drawn or placed, so that a
    // screen can sit anywhere on its host.
    //
    // Places the banner, body, footer and control area on the canvas (nothing without a live
    // canvas) and makes the header fonts. In design mode RECT is the screen; else the canvas's
    // client area sized by the style.
    virtual void Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin);
    // Fills the screen, draws its background and then every control's windowless parts.
    virtual void Paint(CScreenCanvas* context, CPainter& painter, CPoint origin);
    void DrawBackground(CScreenCanvas* context, CPainter& painter, CPoint origin);
    void DrawHeaderTexts(CPainter& painter, CPoint origin);
    void DrawHeaderSeparator(CPainter& painter, CPoint origin);
    void DrawFooterSeparator(CPainter& painter, CPoint origin);
    // Converts the style's images into the preview image folder (emptied first) and loads
    // them; an image that cannot be found, converted or read stays empty.
    void LoadStyleImages();
    void ClearImages();
    // Sorts the controls and makes their windows on the parent.
    void CreateControlWindows(CControlHost* parent, CPoint origin, CPoint second);
    // Orders the controls by tab order; equal tab orders end in reverse of their earlier order.
    void SortControlsByTabOrder();
    // Gives the focused navigation button (Next, Back, Cancel, Help) the default look, else
    // the first of Next, Cancel, Back and Help that is shown and enabled.
    virtual void SetDefaultButton();
    // Moves the focus by the Tab key; into a radio group it lands on the checked button, out of
    // one it skips the group's other buttons.
    void FocusNextTabItem(int previous, CPreviewWindow* current);
    // Moves the focus and the check to the next radio button by an arrow key and reports it.
    void SelectNextRadioButton(unsigned key, CPreviewWindow* current);
    // Runs the "On Ctrl Message" event for a message no screen type took.
    virtual void OnCtrlMessage(CScreenCtrlMsg* message);
    // Where a script host would run an event script; the design environment runs none.
    virtual void RunPreviewScript(const std::string& title, const std::string& prefix, const std::string& script);
    // The event's script through RunPreviewScript, titled "screen > event"; nothing without it.
    void RunPreviewEvent(const std::string& eventName, const std::string& prefix = std::string());

    const CRect& GetBannerRect() const { return m_bannerRect; }
    const CRect& GetBodyRect() const { return m_bodyRect; }
    const CRect& GetFooterRect() const { return m_footerRect; }
    const CRect& GetLaidOutScreenRect() const { return m_screenRect; }
    const std::optional<CFontSpec>& GetHeaderFont() const { return m_headerFont; }
    const std::optional<CFontSpec>& GetSubheaderFont() const { return m_subheaderFont; }
    const std::optional<CFontSpec>& GetDefaultFont() const { return m_defaultFont; }
    const CISImageEx& GetTopBannerImage() const { return m_topBannerImage; }
    const CISImageEx& GetSideBannerImage() const { return m_sideBannerImage; }
    const CISImageEx& GetBodyImage() const { return m_bodyImage; }
    CPreviewWindow* GetFocusedWindow() const { return m_pFocusedWindow; }
    void SetFocusedWindow(CPreviewWindow* window) { m_pFocusedWindow = window; }
    int IsRightToLeft() const { return m_nRightToLeft; }
    // The colour of a background element: the style's when it has custom colours, else the
    // element's default.
    COLORREF GetBackgroundColor(int styleColor) const;

    // Script constants of the controls that the action editor offers.
    CObjectList<CQNActionEditorObject>* GetControlConstants() const { return m_pControlConstants.get(); }
    void BuildControlConstantList();
    void AddControlConstant(const CVRKCtrlBase* control, CQNXMLDocument& constants);
    void RemoveControlConstant(const CVRKCtrlBase* control, CQNXMLDocument& constants);

protected:
    // The plain fields of the Screen element and the archive form, which both lead with them.
    static const CFieldTable<CVRKScreenBase>& Fields();
    // Destroys the control windows and deletes the header fonts, keeping nothing of them: what
    // a load or a clear does, since the values being read must not be overwritten from windows
    // that show the screen as it was.
    void DiscardControlWindows();
    void DeleteControls();
    void DeleteLanguages();
    void AddCategoryConstants(CQNXMLDocument& constants);

    int m_nType = -1;
    std::string m_strTemplateName;
    std::string m_strName;
    int m_nBannerStyle = 2;
    CObjectList<CVRKCtrlBase> m_controls;
    CObjectList<CQNEvent> m_events;
    CObjectList<CVRKLanguageFile> m_languages;
    int m_nOverrideProjTheme = 0;
    CStyleData m_style;
    CStaticLanguageManager m_languageManager;
    CPreviewWindow* m_pFocusedWindow = nullptr;
    uint32_t m_nLastPropPage = 0;
    uint32_t m_nLastEventsPage = 0;
    std::unique_ptr<CObjectList<CQNActionEditorObject>> m_pControlConstants;
    CRect m_bannerRect;
    CRect m_footerRect;
    CRect m_bodyRect;
    CRect m_controlAreaRect;
    CRect m_screenRect;
    CScreenCanvas* m_pCanvas = nullptr;
    int m_nSortPending = 1;
    int m_nRightToLeft = 0;
    std::optional<CFontSpec> m_headerFont;
    std::optional<CFontSpec> m_subheaderFont;
    std::optional<CFontSpec> m_defaultFont;
    CISImageEx m_topBannerImage;
    CISImageEx m_sideBannerImage;
    CISImageEx m_bodyImage;

private:
    const uint64_t m_nIdentity;
    std::vector<ReadLeftOut> m_readLeftOut;
    // The base's fields to their defaults; the constructor runs this (the lists are empty then)
    // rather than a derived CreateDefaults.
    void ResetBaseFields();
};

// The script constant whose Value is the control ID in the constants document, or "NOT_FOUND".
std::string FindControlConstantName(int controlID, CQNXMLDocument& constants);
// The kind of a control type in the constant list, or "NOT_FOUND".
std::string GetControlKindName(int controlType);
