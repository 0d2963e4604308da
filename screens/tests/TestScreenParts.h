// Stand-ins for the parts that later screen and control classes supply: plain controls that
// read and write only the common children, a scrolling text that still knows the old FilePath
// child, a project with settable answers, and a capturing canvas.
#pragma once

#include "common/QNXMLDocument.h"
#include "model/base/VRKLanguageMap.h"
#include "platform/ServiceSlot.h"
#include "screens/ScreenPackages.h"
#include "screens/ScreenProject.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlBase.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// Window stand-ins; only one of them holds the focus at a time.
template <class Base>
class CTestWindowOf : public Base {
public:
    bool IsWindow() const override { return true; }
    void ShowWindow(bool show) override { m_shown = show; }
    void EnableWindow(bool enable) override { m_enabled = enable; }
    // Moves are recorded in order and not applied, so a test can check where a window was sent and
    // how often.
    void MoveWindow(const CRect& rect, bool) override { m_moves.push_back(rect); }
    bool HasFocus() const override { return Focus() == this; }
    void SetFocus() override { Focus() = this; }
    bool IsWindowVisible() const override { return m_shown; }
    bool IsWindowEnabled() const override { return m_enabled; }
    // The pointer is a static of the template, so each Base has a separate one. The button and
    // radio windows below therefore override HasFocus and SetFocus to use the pointer of
    // CTestPreviewWindow; with their inherited ones, a button and a plain window could both claim
    // the focus.
    static const CPreviewWindow*& Focus() {
        static const CPreviewWindow* focus = nullptr;
        return focus;
    }
    // Windows start shown and enabled, so they count as tab stops until a test hides or disables
    // them.
    bool m_shown = true;
    bool m_enabled = true;
    std::vector<CRect> m_moves;
};

using CTestPreviewWindow = CTestWindowOf<CPreviewWindow>;

class CTestButtonWindow : public CTestWindowOf<CPushButtonWindow> {
public:
    bool HasFocus() const override { return CTestPreviewWindow::Focus() == this; }
    void SetFocus() override { CTestPreviewWindow::Focus() = this; }
    void SetDefaultStyle(bool isDefault) override { m_default = isDefault; }
    // Keeps only whether colours were given; a null pointer sets the flag back to false.
    void SetCustomColors(const CButtonColors* colors) override { m_custom = colors != nullptr; }
    // The click is counted but not delivered, so a test that needs its effect must bring that
    // about itself.
    void PostClick() override { ++m_clicks; }
    void SetWindowText(const std::string& text) override { m_text = text; }
    std::string GetWindowText() const override { return m_text; }
    bool m_default = false;
    bool m_custom = false;
    int m_clicks = 0;
    std::string m_text;
};

class CTestRadioWindow : public CTestWindowOf<CRadioButtonWindow> {
public:
    bool HasFocus() const override { return CTestPreviewWindow::Focus() == this; }
    void SetFocus() override { CTestPreviewWindow::Focus() = this; }
    bool GetCheck() const override { return m_checked; }
    void SetCheck(bool checked) override { m_checked = checked; }
    // Colours, width limits and clicks leave no trace; of its own this window keeps just the check
    // state.
    void SetCustomColors(const CCheckColors*) override {}
    void SetWidthLimits(const CRect&, int) override {}
    void PostClick() override {}
    bool m_checked = false;
};

class CTestCtrl : public CVRKCtrlBase {
    VRK_DECLARE_SERIAL(CTestCtrl)
public:
    CTestCtrl() = default;
    explicit CTestCtrl(int type) : CVRKCtrlBase(type) {}
    // After a successful read the base leaves the document inside the control's element, so that a
    // derived class can read more children. LeaveElement then goes back to the parent; without it
    // the next control would be looked for inside this one.
    int ReadXML(CQNXMLDocument& doc) override {
        const int ok = CVRKCtrlBase::ReadXML(doc);
        if (ok)
            doc.LeaveElement();
        return ok;
    }
    // The base leaves the element open for further children. There are none here, so Close ends
    // it, and the result is 1 whatever the base returned.
    int WriteXML(CXMLOutput out, int rectFlag) override {
        CVRKCtrlBase::WriteXML(out, rectFlag);
        out.Close();
        return 1;
    }
    void SetText(const std::string& text) override { m_text = text; }
    CPreviewWindow* GetPreviewWindow() const override { return m_window; }
    std::string m_text;
    // Set from outside. The control neither creates nor deletes the window, so whoever sets it
    // must keep it alive while it is in use.
    CPreviewWindow* m_window = nullptr;
};

class CTestScrollCtrl : public CTestCtrl {
    VRK_DECLARE_SERIAL(CTestScrollCtrl)
public:
    CTestScrollCtrl() : CTestCtrl(CTRL_TYPE_SCROLLTEXT) {}
    // Calls CVRKCtrlBase directly: CTestCtrl's version would already have left the element before
    // FilePath could be read.
    int ReadXML(CQNXMLDocument& doc) override {
        if (!CVRKCtrlBase::ReadXML(doc))
            return 0;
        // Reading the common children has moved the child position on; starting over finds
        // FilePath wherever it stands among them.
        doc.ResetChildPosition();
        if (doc.FindChildElement("FilePath")) {
            m_filePath = doc.GetChildElementText();
            m_pending = true;
        }
        doc.LeaveElement();
        return 1;
    }
    bool HasPendingFilePath() const override { return m_pending; }
    // Clears the flag but keeps the path: the pending state ends with the first call, while
    // m_filePath can still be checked afterwards.
    std::string TakePendingFilePath() override {
        m_pending = false;
        return m_filePath;
    }
    std::string m_filePath;
    bool m_pending = false;
};

// Registers the stand-ins for every control type that a screen reader creates.
void RegisterTestControls();

// A project package whose texts are the same in every language.
class CTestPackage : public CScreenPackage {
public:
    int GetInstall() const override { return m_install; }
    int GetEnabled() const override { return m_enabled; }
    int GetAddSpace() const override { return m_addSpace; }
    int64_t GetSizeFigure() const override { return m_size; }
    void SelectLanguage(const CVRKLanguageMap& language) override { m_selected = language.m_strName; }
    // An ID other than these two comes back unchanged, so an unexpected lookup shows up as the ID
    // itself.
    std::string GetPackageMessage(const std::string& id) const override {
        return id == "IDS_PACKAGE_NAME" ? m_name : id == "IDS_PACKAGE_DESCRIPTION" ? m_description : id;
    }
    int m_install = 1;
    int m_enabled = 1;
    int m_addSpace = 0;
    int64_t m_size = 0;
    std::string m_name;
    std::string m_description;
    std::string m_selected;
};

// The project's packages, found by ID, for its lifetime.
class CTestPackages : public CScreenPackageSource {
public:
    // Null for an unknown ID. Otherwise the pointer leads to the map's own entry, which std::map
    // keeps in place while other packages are added.
    CScreenPackage* FindPackage(const std::string& id) override {
        const auto found = m_packages.find(id);
        return found == m_packages.end() ? nullptr : &found->second;
    }
    std::map<std::string, CTestPackage> m_packages;

private:
    // Declared after m_packages, so it is built later and destroyed earlier: the source can be
    // found only while its map exists.
    CServiceScope<CScreenPackageSource> m_scope{this};
};

// The open project for its lifetime.
class CTestProject : public CScreenProject {
public:
    // Names are replaced in list order, so a value may hold a name that comes later in the list.
    // The search starts from the beginning after each replacement; a value must therefore not
    // contain its own name, and a name must not be empty, or the loop would not end.
    std::string ExpandVariables(const std::string& text) const override {
        std::string out = text;
        for (const auto& [name, value] : m_variables)
            for (size_t pos; (pos = out.find(name)) != std::string::npos;)
                out.replace(pos, name.size(), value);
        return out;
    }
    // Logged as name=value/kind, for example "A=1/2". The variable is not added to m_variables, so
    // ExpandVariables does not see it.
    void SetSessionVariable(const std::string& name, const std::string& value, int kind) override {
        m_set.push_back(name + "=" + value + "/" + std::to_string(kind));
    }
    std::string GetFileVersion() const override { return m_fileVersion; }
    bool IsBuildRunning() const override { return m_building; }
    bool IsKnownLanguage(const CVRKLanguageMap& language) const override {
        return !m_unknownPrimaries.count(language.m_nPrimary);
    }
    bool IsAllUsersShortcuts() const override { return m_allUsers; }
    std::string GetTempFilesFolder() const override { return m_tempFolder; }
    // With the folder "themes", "a.png" becomes "themes/a.png"; with overrides set, or without a
    // folder, the name is returned as it is.
    std::string ResolveThemeFile(const std::string& name, bool overrides) const override {
        return overrides || m_themeFolder.empty() ? name : m_themeFolder + "/" + name;
    }

    std::vector<std::pair<std::string, std::string>> m_variables;
    std::vector<std::string> m_set;
    std::string m_fileVersion;
    bool m_building = false;
    bool m_allUsers = false;
    std::set<int> m_unknownPrimaries;
    std::string m_tempFolder;
    std::string m_themeFolder;

private:
    CServiceScope<CScreenProject> m_scope{this};
};

// What the canvas keeps of a posted message; the third argument of PostMessage is dropped.
struct CPostedMessage {
    unsigned message;
    uintptr_t wParam;
};

class CTestCanvas : public CScreenCanvas {
public:
    bool IsWindow() const override { return m_alive; }
    CRect GetClientRect() const override { return m_client; }
    // Steps through m_tabOrder, wrapping, over windows that are shown and enabled.
    CPreviewWindow* GetNextTabItem(CPreviewWindow* from, bool previous) const override {
        const int count = int(m_tabOrder.size());
        int index = -1;
        for (int i = 0; i < count; ++i)
            if (m_tabOrder[size_t(i)] == from)
                index = i;
        // A start that is null or not in the list is placed so that the first step lands on an
        // end: forward from count - 1 gives 0, backward from 0 gives count - 1.
        if (index < 0)
            index = previous ? 0 : count - 1;
        // The last of the count steps comes back to the start, so a single usable window follows
        // itself. An empty list skips the loop, which also avoids a remainder by zero.
        for (int step = 1; step <= count; ++step) {
            // A C++ remainder takes the sign of its left side, hence the added count: with 4
            // windows, one step back from 0 gives -1, then 3.
            CPreviewWindow* window = m_tabOrder[size_t(((index + (previous ? -step : step)) % count + count) % count)];
            if (window->IsWindowVisible() && window->IsWindowEnabled())
                return window;
        }
        return nullptr;
    }
    void PostMessage(unsigned message, uintptr_t wParam, intptr_t) override { m_posted.push_back({message, wParam}); }
    void Close() override {
        ++m_closes;
        m_alive = false;
    }
    bool m_alive = true;
    int m_closes = 0;
    CRect m_client{0, 0, 600, 400};
    std::vector<CPreviewWindow*> m_tabOrder;
    std::vector<CPostedMessage> m_posted;
};
