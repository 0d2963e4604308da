// An edit field on a screen: a line or a page of text whose content the setup keeps in a
// session variable; a single line may be a password or a masked input whose mask and
// placeholder are messages of the screen. The Edit Fields screen places fields in a grid by
// StartNewRow and SizeColumns.
#pragma once

#include "platform/ControlWindows.h"
#include "screens/VRKCtrlBase.h"

#include <optional>
#include <string>

class CVRKCtrlEditField : public CVRKCtrlBase, public CControlWindowOwner {
    VRK_DECLARE_SERIAL(CVRKCtrlEditField)
public:
    CVRKCtrlEditField();
    ~CVRKCtrlEditField() override;
    CVRKCtrlEditField(const CVRKCtrlEditField&) = delete;
    CVRKCtrlEditField& operator=(const CVRKCtrlEditField&) = delete;

    void Serialize(CArchive& ar) override;
    int ReadXML(CQNXMLDocument& doc) override;
    int WriteXML(CXMLOutput out, int rectFlag) override;
    // Enabled and read-only are opposites in a preview window.
    void SetEnabled(int enabled) override;
    void CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) override;
    void DestroyPreviewWindow() override;
    CPreviewWindow* GetPreviewWindow() const override { return m_pWindow; }
    // The text, then the mask and the placeholder from their own messages.
    void LoadText(const CStaticLanguageManager& languages) override;
    void SetText(const std::string& text) override;
    void InitMessages(CVRKScreenBase* screen) override;
    void RemoveMessages(CVRKScreenBase* screen) override;

    std::string GetMaskMessageID() const;
    std::string GetPlaceholderMessageID() const;
    // Focus to the window, the characters from START to END selected (END -1: to the end).
    void SetFocusAndSelect(int start, int end, bool noScroll);
    const CFontSpec& GetFont(const CVRKScreenBase* screen);

    const std::string& GetText() const { return m_strText; }
    const std::string& GetMask() const { return m_strMask; }
    void SetMask(const std::string& mask) { m_strMask = mask; }
    const std::string& GetPlaceholder() const { return m_strPlaceholder; }
    void SetPlaceholder(const std::string& placeholder) { m_strPlaceholder = placeholder; }
    int GetStyle() const { return m_nStyle; }
    void SetStyle(int style) { m_nStyle = style; }
    int GetMode() const { return m_nMode; }
    void SetMode(int mode) { m_nMode = mode; }
    int GetTextAlign() const { return m_nTextAlign; }
    void SetTextAlign(int align) { m_nTextAlign = align; }
    int GetVertScroll() const { return m_nVertScroll; }
    void SetVertScroll(int scroll) { m_nVertScroll = scroll; }
    int GetHorizScroll() const { return m_nHorizScroll; }
    void SetHorizScroll(int scroll) { m_nHorizScroll = scroll; }
    int GetRTLReadingOrder() const { return m_nRTLReadingOrder; }
    void SetRTLReadingOrder(int rtl) { m_nRTLReadingOrder = rtl; }
    int GetReadOnly() const { return m_nReadOnly; }
    void SetReadOnly(int readOnly) { m_nReadOnly = readOnly; }
    int GetMaskReturnMode() const { return m_nMaskReturnMode; }
    void SetMaskReturnMode(int mode) { m_nMaskReturnMode = mode; }
    int GetStartNewRow() const { return m_nStartNewRow; }
    void SetStartNewRow(int start) { m_nStartNewRow = start; }
    int GetSizeColumns() const { return m_nSizeColumns; }
    void SetSizeColumns(int columns) { m_nSizeColumns = columns; }
    const std::string& GetVariable() const { return m_strVariable; }
    void SetVariable(const std::string& variable) { m_strVariable = variable; }

    void OnWindowClicked(CPreviewWindow*) override {}
    void OnWindowTab(CPreviewWindow* window, bool previous) override;
    void OnWindowTextChanged(CPreviewWindow* window) override;

private:
    static const CFieldTable<CVRKCtrlEditField>& TypeFields();

    int m_nTextAlign = 0;
    int m_nVertScroll = 1;
    int m_nHorizScroll = 0;
    int m_nRTLReadingOrder = 0;
    int m_nStyle = 0;
    int m_nMode = 0;
    std::string m_strMask;
    std::string m_strPlaceholder;
    int m_nMaskReturnMode = 0;
    int m_nReadOnly = 0;
    int m_nStartNewRow = 1;
    int m_nSizeColumns = 4;
    std::string m_strText;
    std::optional<CFontSpec> m_font;
    std::string m_strVariable;
    CEditWindow* m_pWindow = nullptr;
};
