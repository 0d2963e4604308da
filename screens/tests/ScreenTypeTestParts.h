// Helpers of the screen type tests: text measures whose heights a test sets by line counts, a
// control area of a chosen size, English message tables and a window factory of stand-ins.
#pragma once

#include "platform/TextMetrics.h"
#include "screens/VRKScreenBase.h"
#include "screens/tests/TestScreenParts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Every character one pixel wide and every line 13 pixels high, so a text's height is 13 times
// its lines (and "||" is 13) whatever the font.
class CLineMetrics : public CTextMetrics {
public:
    static constexpr int kLine = 13;
    int GetCharWidth(const CFontSpec&, unsigned char) const override { return 1; }
    int GetLineHeight(const CFontSpec&) const override { return kLine; }
};

// Installs the line measure for a test's lifetime.
class LineMetricsTest : public testing::Test {
protected:
    void SetUp() override { SetTextMetrics(&m_metrics); }
    void TearDown() override { SetTextMetrics(nullptr); }
    CLineMetrics m_metrics;
};

// A text of N lines ("x" each); empty for 0.
inline std::string Lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += i ? "\r\nx" : "x";
    return text;
}

// One English message table, selected, with the type's default texts and the given changes.
inline void AddEnglishTable(CVRKScreenBase& screen, const std::vector<std::pair<std::string, std::string>>& texts = {}) {
    auto* table = screen.GetLanguages().AddTail(new CVRKLanguageFile);
    table->m_language.m_strName = "English";
    table->m_language.m_nPrimary = 9;
    table->m_language.m_nDefault = 1;
    screen.PutDefaultMessages(table->m_messages);
    for (const auto& [id, text] : texts)
        CVRKScreenBase::SetMessageInList(table->m_messages, id, text);
    screen.GetLanguageManager().SetSelectedLanguage(table);
}

// Lays the screen out in design mode so that its control area is (0, 0, WIDTH, HEIGHT).
inline void LayOnArea(CVRKScreenBase& screen, CTestCanvas& canvas, int height, int width = 400) {
    screen.SetBannerStyle(0);
    screen.GetStyle().m_offsets[BANNER_KIND_NONE] = CStyleControlAreaOffsets(BANNER_KIND_NONE, 0);
    // The footer is 50 pixels high and a line separates it from the body.
    screen.Layout(&canvas, 1, CRect{0, 0, width, height + 51}, {0, 0});
    ASSERT_EQ(screen.GetControlAreaRect(), CRect(0, 0, width, height));
}

inline CRect RectOfControl(const CVRKScreenBase& screen, int id) {
    const CVRKCtrlBase* control = screen.FindControl(id);
    return control ? control->GetRect() : CRect{-1, -1, -1, -1};
}

class CTestProgressWindow : public CTestWindowOf<CProgressWindow> {
public:
    void SetRange(int lower, int upper) override {
        m_lower = lower;
        m_upper = upper;
    }
    void SetPos(int position) override { m_position = position; }
    void SetLook(const CProgressLook& look) override { m_look = look; }
    void SetCaption(const std::string& caption) override { m_caption = caption; }
    int m_lower = -1;
    int m_upper = -1;
    int m_position = 0;
    CProgressLook m_look;
    std::string m_caption;
};

// Makes stand-in windows for the types the tests use and keeps them; installed for its lifetime.
class CTestWindowFactory : public CControlWindowFactory {
public:
    CTestWindowFactory() : m_previous(Install(this)) {}
    ~CTestWindowFactory() override {
        Install(m_previous);
        for (CPreviewWindow* window : m_windows)
            delete window;
    }
    CProgressWindow* CreateProgressBar(CControlHost&, const CRect& rect, int, bool) override {
        auto* window = Keep(new CTestProgressWindow);
        window->m_moves.push_back(rect);
        return window;
    }
    CPreviewWindow* CreateGroupBox(CControlHost&, const CRect&, int, const std::string&, bool) override {
        return nullptr;
    }
    CPushButtonWindow* CreatePushButton(CControlHost&, const CRect&, int, const std::string&, bool) override {
        return Keep(new CTestButtonWindow);
    }
    CCheckBoxWindow* CreateCheckBox(CControlHost&, const CRect&, int, bool) override { return nullptr; }
    CRadioButtonWindow* CreateRadioButton(CControlHost&, const CRect&, int, bool) override {
        return Keep(new CTestRadioWindow);
    }
    CListWindow* CreateList(CControlHost&, const CRect&, int, const CListWindowStyle&, bool) override {
        return nullptr;
    }
    void DestroyControlWindow(CPreviewWindow* window) override {
        if (window)
            window->ShowWindow(false);
    }

private:
    template <class W>
    W* Keep(W* window) {
        m_windows.push_back(window);
        return window;
    }
    CControlWindowFactory* m_previous;
    std::vector<CPreviewWindow*> m_windows;
};
