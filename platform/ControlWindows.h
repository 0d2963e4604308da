// The windows that screen controls make in a preview, as data code sees them. The window
// layer implements them and installs the factory at start; without one, controls make no
// windows (work without a display).
#pragma once

#include "platform/FontSpec.h"
#include "platform/Geometry.h"
#include "platform/SystemColors.h"

#include <cstdint>
#include <string>

// A window that control windows can be children of (the preview canvas, the screen editor).
class CControlHost {
public:
    virtual ~CControlHost() = default;
    // Marks a part of the host for repainting, its background erased first.
    virtual void InvalidateRect(const CRect&) {}
};

class CPreviewWindow;

// What a control window tells the control it belongs to.
class CControlWindowOwner {
public:
    virtual ~CControlWindowOwner() = default;
    // The user clicked the window (or Enter or a mnemonic pressed it).
    virtual void OnWindowClicked(CPreviewWindow* window) = 0;
    // Tab (or, with PREVIOUS, Shift+Tab) was pressed in the window.
    virtual void OnWindowTab(CPreviewWindow* window, bool previous) = 0;
    // An arrow key (its key code) that the window does not use itself.
    virtual void OnWindowKey(CPreviewWindow*, unsigned) {}
    // A list's row was clicked, or its selection changed.
    virtual void OnWindowItemClicked(CPreviewWindow*, int) {}
    virtual void OnWindowSelectionChanged(CPreviewWindow*) {}
    // The window is about to go; it still shows what the user made of it.
    virtual void OnWindowDestroying(CPreviewWindow*) {}
    // The text of an edit or combo window changed (typing, or set).
    virtual void OnWindowTextChanged(CPreviewWindow*) {}
    // The user scrolled a text window; ATEND: its last line shows.
    virtual void OnWindowScrolled(CPreviewWindow*, bool /*atEnd*/) {}
    // A browser window finished showing its document; it comes as a queued event after the
    // page was asked for, never from inside the call that asked.
    virtual void OnWindowDocumentComplete(CPreviewWindow*) {}
    // The check box of a tree item was clicked; true when the click was taken (the item is
    // then not selected by it), false to let the tree handle it as a plain click.
    virtual bool OnWindowItemCheckClicked(CPreviewWindow*, int) { return false; }
    // A tree item was expanded or collapsed by the user.
    virtual void OnWindowItemExpanded(CPreviewWindow*, int, bool) {}
};

// One control's window.
class CPreviewWindow {
public:
    virtual ~CPreviewWindow() = default;
    // The control the window reports to; null when it reports to nobody.
    void SetOwner(CControlWindowOwner* owner) { m_pOwner = owner; }
    CControlWindowOwner* GetOwner() const { return m_pOwner; }
    // Whether the window still exists.
    virtual bool IsWindow() const = 0;
    virtual void ShowWindow(bool show) = 0;
    virtual void EnableWindow(bool enable) = 0;
    virtual void MoveWindow(const CRect& rect, bool repaint) = 0;
    virtual bool HasFocus() const = 0;
    virtual void SetFocus() = 0;
    virtual bool IsWindowVisible() const = 0;
    virtual bool IsWindowEnabled() const = 0;
    // The caption, as given (a window without one keeps nothing).
    virtual void SetWindowText(const std::string&) {}
    virtual std::string GetWindowText() const { return std::string(); }
    virtual void SetWindowFont(const CFontSpec&) {}
    // Right-to-left reading of the window's text.
    virtual void SetRightToLeft(bool) {}
    // What the window does when a label's mnemonic hands it the focus: it takes the focus
    // (lists also select their first item when none is selected).
    virtual void TakeMnemonicFocus() { SetFocus(); }

protected:
    CControlWindowOwner* m_pOwner = nullptr;
};

// The colours a push button draws itself in when its screen has colours of its own; without
// them the desktop's style draws it.
struct CButtonColors {
    COLORREF face = 0;
    COLORREF text = 0;
    COLORREF highlight = 0;
    COLORREF light = 0;
    COLORREF shadow = 0;
    COLORREF darkShadow = 0;
};

// A push button's window.
class CPushButtonWindow : public CPreviewWindow {
public:
    // The default push-button look (Enter presses it) or the plain one.
    virtual void SetDefaultStyle(bool isDefault) = 0;
    // The screen's own colours, or null for the desktop's style.
    virtual void SetCustomColors(const CButtonColors* colors) = 0;
    // Queues a click, as a mnemonic does; it runs when the window's events are next handled.
    virtual void PostClick() = 0;
};

// The colours check boxes and radio buttons draw with when the screen has its own.
struct CCheckColors {
    COLORREF fill = 0;
    COLORREF frame = 0;
    COLORREF text = 0;
    COLORREF highlight = 0;
    COLORREF light = 0;
    COLORREF shadow = 0;
    COLORREF darkShadow = 0;
    COLORREF disabledText = 0;
};

// A check box's or radio button's window: a glyph and a caption, the window as wide as the
// caption needs within the limits.
class CCheckableWindow : public CPreviewWindow {
public:
    virtual bool GetCheck() const = 0;
    virtual void SetCheck(bool checked) = 0;
    // The screen's own colours, or null for the desktop's style.
    virtual void SetCustomColors(const CCheckColors* colors) = 0;
    // The control area the window never grows beyond, and a further width limit (0: none).
    virtual void SetWidthLimits(const CRect& controlArea, int limit) = 0;
    // Queues a click, as a mnemonic does.
    virtual void PostClick() = 0;
};

class CCheckBoxWindow : public CCheckableWindow {};

// A radio button's window.
class CRadioButtonWindow : public CCheckableWindow {};

// How a list window is made.
struct CListWindowStyle {
    // A check box for each row.
    bool checkList = false;
    bool sorted = false;
    bool multiSelect = false;
    bool rightToLeft = false;
};

// A list's window, rows numbered from 0.
class CListWindow : public CPreviewWindow {
public:
    // Text and background colours, or null for the desktop's.
    virtual void SetListColors(const COLORREF* text, const COLORREF* background) = 0;
    virtual void ResetContent() = 0;
    // Inserts a row at the position (a sorted list places it itself); the row it got.
    virtual int InsertRow(int position, const std::string& text, uintptr_t data) = 0;
    virtual int GetRowCount() const = 0;
    virtual std::string GetRowText(int row) const = 0;
    virtual uintptr_t GetRowData(int row) const = 0;
    virtual bool IsRowSelected(int row) const = 0;
    virtual void SetRowSelected(int row, bool selected) = 0;
    // 0 unchecked, 1 checked, 2 indeterminate; 0 in a plain list.
    virtual int GetRowCheck(int row) const = 0;
    virtual void SetRowCheck(int row, int check) = 0;
    // Fits the horizontal scroll extent to the widest row.
    virtual void UpdateHorizontalExtent() = 0;
};

// How a combo box's window is made.
struct CComboWindowStyle {
    // The user may type (an edit part); otherwise a drop-down list.
    bool editable = true;
    bool sorted = false;
    bool rightToLeft = false;
};

// The sizes a combo box's drop-down height is made of.
struct CComboMetrics {
    int itemHeight = 16;
    int fieldHeight = 18;
    int edgeHeight = 2;
};

// A combo box's window, rows numbered from 0, each with a data value.
class CComboWindow : public CPreviewWindow {
public:
    // Text and background colours, or null for the desktop's.
    virtual void SetComboColors(const COLORREF* text, const COLORREF* background) = 0;
    // Adds a row (a sorted window places it itself); the row it got.
    virtual int AddRow(const std::string& text, uintptr_t data) = 0;
    virtual int GetRowCount() const = 0;
    virtual std::string GetRowText(int row) const = 0;
    virtual uintptr_t GetRowData(int row) const = 0;
    // The row whose text equals TEXT in any letter case, or -1.
    virtual int FindRowExact(const std::string& text) const = 0;
    // The selected row, or -1; -1 clears the selection.
    virtual int GetCurSel() const = 0;
    virtual void SetCurSel(int row) = 0;
    virtual CComboMetrics GetComboMetrics() const = 0;
    // How many rows the drop-down shows and its height with them.
    virtual void SetDroppedLines(int lines, int droppedHeight) = 0;
};

// How an edit window is made.
struct CEditWindowStyle {
    bool multiLine = false;
    bool vertScroll = false;
    bool horizScroll = false;
    bool password = false;
    bool readOnly = false;
    // 0 left, 1 centred, 2 right.
    int align = 0;
    bool rightToLeft = false;
    // Edit fields: Enter never reaches the window, the focus selects the whole text and a
    // read-only window shows the face colour. Otherwise (scrolling texts) a disabled window
    // shows the face colour.
    bool editField = false;
};

// An edit window: a line or a page of text.
class CEditWindow : public CPreviewWindow {
public:
    // Text and background colours, or null for the desktop's.
    virtual void SetEditColors(const COLORREF* text, const COLORREF* background) = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual bool IsReadOnly() const = 0;
    // Masked input (single-line windows): each empty position of the mask shows PROMPT; the
    // window text is then entered from the first position. An empty mask ends masked input.
    virtual void SetMask(const std::string& mask, char prompt) = 0;
    // Selects from START to END (-1: the end of the text); unless NOSCROLL, the caret is
    // scrolled into view.
    virtual void SetSel(int start, int end, bool noScroll) = 0;
};

// A window that shows an HTML document. It runs no script and fetches nothing from the
// network: only the given text and local files are shown.
class CBrowserWindow : public CPreviewWindow {
public:
    // Replaces the document by the HTML text.
    virtual void SetHtml(const std::string& html) = 0;
    // Shows a local file (a path or a file address), a blank page for "about:blank" or an empty
    // address; any other address is shown as text. The owner hears when the document is
    // complete.
    virtual void Navigate(const std::string& address) = 0;
};

// How a progress bar looks; colours are the bar's own unless a screen style gives them.
struct CProgressLook {
    COLORREF barColor = VrkRGB(40, 210, 43);
    COLORREF backgroundColor = VrkRGB(255, 255, 255);
    COLORREF borderColor = VrkRGB(113, 153, 53);
    COLORREF captionColor = VrkRGB(0, 0, 0);
    // Rounded border and a cylinder-like gradient.
    bool styled = false;
    // The desktop's progress-bar style may draw the bar (only without custom colours).
    bool useTheme = true;
    bool vertical = false;
    // One continuous bar rather than chunks.
    bool smooth = false;
};

class CProgressWindow : public CPreviewWindow {
public:
    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetPos(int position) = 0;
    virtual void SetLook(const CProgressLook& look) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
};

// The items a check tree window shows, numbered from 0 (-1 for none). The window asks again
// whenever it draws, so changed check states show after a redraw.
class CTreeItemSource {
public:
    virtual ~CTreeItemSource() = default;
    virtual int GetFirstItem() const = 0;
    virtual int GetFirstChild(int item) const = 0;
    virtual int GetNextSibling(int item) const = 0;
    virtual std::string GetItemText(int item) const = 0;
    // The box to draw: 0 none set, 1 unchecked, 2 checked, 3 mixed, 4 to 6 the same disabled.
    virtual int GetDrawState(int item) const = 0;
    virtual bool IsItemExpanded(int item) const = 0;
};

// A tree whose items carry check boxes that the window draws itself.
class CCheckTreeWindow : public CPreviewWindow {
public:
    // Text and background colours, or null for the desktop's.
    virtual void SetTreeColors(const COLORREF* text, const COLORREF* background) = 0;
    // Shows the source's items; the source is kept (not owned) until ResetContent or the
    // window goes.
    virtual void Fill(const CTreeItemSource& source) = 0;
    virtual void ResetContent() = 0;
    virtual void SelectItem(int item) = 0;
    virtual int GetSelectedItem() const = 0;
    // Draws every item again at once, as the check states may have changed.
    virtual void RedrawItems() = 0;
};

// Makes control windows on a host. The windows belong to the host: they go with it, or
// earlier through DestroyControlWindow.
class CControlWindowFactory {
public:
    virtual ~CControlWindowFactory() = default;
    // DESIGNMODE: the window passes its mouse input to the host instead of acting on it.
    virtual CProgressWindow* CreateProgressBar(CControlHost& host, const CRect& rect, int id, bool designMode) = 0;
    virtual CPreviewWindow* CreateGroupBox(CControlHost& host, const CRect& rect, int id, const std::string& text,
                                           bool designMode) = 0;
    // A push button that takes the focus by Tab; hidden until shown.
    virtual CPushButtonWindow* CreatePushButton(CControlHost& host, const CRect& rect, int id,
                                                const std::string& text, bool designMode) = 0;
    virtual CCheckBoxWindow* CreateCheckBox(CControlHost& host, const CRect& rect, int id, bool designMode) = 0;
    virtual CRadioButtonWindow* CreateRadioButton(CControlHost& host, const CRect& rect, int id, bool designMode) = 0;
    virtual CListWindow* CreateList(CControlHost& host, const CRect& rect, int id, const CListWindowStyle& style,
                                    bool designMode) = 0;
    // A factory that makes no such windows leaves these controls without one.
    virtual CComboWindow* CreateComboBox(CControlHost&, const CRect&, int, const CComboWindowStyle&, bool) {
        return nullptr;
    }
    virtual CEditWindow* CreateEdit(CControlHost&, const CRect&, int, const CEditWindowStyle&, bool) { return nullptr; }
    virtual CBrowserWindow* CreateBrowser(CControlHost&, const CRect&, int, bool) { return nullptr; }
    virtual CCheckTreeWindow* CreateCheckTree(CControlHost&, const CRect&, int, bool /*rightToLeft*/, bool) {
        return nullptr;
    }
    // The window goes at once from the screen (hidden, reporting to nobody) and is deleted when
    // the window's events are next handled, so a window may be destroyed from its own click.
    virtual void DestroyControlWindow(CPreviewWindow* window) = 0;

    // The installed factory, or null.
    static CControlWindowFactory* Current();
    // Installs a factory (not owned) and returns the one it replaces.
    static CControlWindowFactory* Install(CControlWindowFactory* factory);
};
