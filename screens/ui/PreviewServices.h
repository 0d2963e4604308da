// What the program installs at start so that screens measure text with the display's fonts
// and their controls make Qt windows.
#pragma once

#include "platform/ControlWindows.h"

class CQtControlWindowFactory : public CControlWindowFactory {
public:
    CProgressWindow* CreateProgressBar(CControlHost& host, const CRect& rect, int id, bool designMode) override;
    CPreviewWindow* CreateGroupBox(CControlHost& host, const CRect& rect, int id, const std::string& text,
                                   bool designMode) override;
    CPushButtonWindow* CreatePushButton(CControlHost& host, const CRect& rect, int id, const std::string& text,
                                        bool designMode) override;
    CCheckBoxWindow* CreateCheckBox(CControlHost& host, const CRect& rect, int id, bool designMode) override;
    CRadioButtonWindow* CreateRadioButton(CControlHost& host, const CRect& rect, int id, bool designMode) override;
    CListWindow* CreateList(CControlHost& host, const CRect& rect, int id, const CListWindowStyle& style,
                            bool designMode) override;
    CComboWindow* CreateComboBox(CControlHost& host, const CRect& rect, int id, const CComboWindowStyle& style,
                                 bool designMode) override;
    CEditWindow* CreateEdit(CControlHost& host, const CRect& rect, int id, const CEditWindowStyle& style,
                            bool designMode) override;
    CBrowserWindow* CreateBrowser(CControlHost& host, const CRect& rect, int id, bool designMode) override;
    CCheckTreeWindow* CreateCheckTree(CControlHost& host, const CRect& rect, int id, bool rightToLeft,
                                      bool designMode) override;
    void DestroyControlWindow(CPreviewWindow* window) override;
};

// Installs the Qt text measure, the control window factory and the slide show drawing for the
// rest of the run.
void InstallScreenPreviewServices();
