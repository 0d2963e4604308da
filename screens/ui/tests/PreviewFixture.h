// What the preview tests share: a fixture that shows a screen in the preview and lets its
// events run, the windows of the screen's controls, and a Static Text screen that takes the
// controls a test places on it and writes down every control message it would give to "On
// Ctrl Message".
#pragma once

#include "screens/ScreenCtrlMsg.h"
#include "screens/VRKScreenStaticText.h"
#include "screens/ui/PreviewServices.h"
#include "screens/ui/ScreenController.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Runs the events a preview posted, deferred deletions included.
inline void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The preview window of the screen's control, as a W.
template <class W = QWidget> W* WindowOf(CVRKScreenBase& screen, int id) {
    const CVRKCtrlBase* control = screen.FindControl(id);
    return control ? dynamic_cast<W*>(control->GetPreviewWindow()) : nullptr;
}

class CControlsTestScreen : public CVRKScreenStaticText {
public:
    // The screen's name, the banner's header and subheader, and the heading of its body.
    CControlsTestScreen(const std::string& name, const std::string& header, const std::string& subheader,
                        const std::string& heading) {
        SetName(name);
        auto* table = GetLanguages().AddTail(new CVRKLanguageFile);
        table->m_language.m_strName = "English";
        table->m_language.m_nPrimary = 9;
        PutDefaultMessages(table->m_messages);
        SetMessageInList(table->m_messages, "IDS_HEADER_TEXT", header);
        SetMessageInList(table->m_messages, "IDS_SUBHEADER_TEXT", subheader);
        SetMessageInList(table->m_messages, "IDS_CTRL_HEADINGTEXT_BODY", heading);
        SetMessageInList(table->m_messages, "IDS_CTRL_STATICTEXT_BODY", "");
        GetLanguageManager().SetSelectedLanguage(table);
    }
    void OnCtrlMessage(CScreenCtrlMsg* message) override {
        if (message && message->m_nCtrlID >= 300)
            m_messages.push_back(std::to_string(message->m_nCtrlID) + " " + std::to_string(message->m_nMsgID) + " " +
                                 message->BuildScriptPrefix().substr(message->BuildScriptPrefix().find("e_Details")));
        CVRKScreenStaticText::OnCtrlMessage(message);
    }
    // Places a new control of type C after the screen's own in tab order.
    template <class C> C* Add(int id, const CRect& rect) {
        auto* control = new C;
        control->SetID(id);
        control->SetRect(rect);
        control->SetTabOrder(3 + int(GetControls().GetCount()));
        AddControl(control);
        return control;
    }
    template <class C> C* Add(int id, const CRect& rect, const std::string& text) {
        C* control = Add<C>(id, rect);
        control->SetText(text);
        return control;
    }

    // "ID message e_Details=..." for each control message, in order.
    std::vector<std::string> m_messages;
};

// Shows a screen in the preview, as the design window's Preview command does.
class PreviewFixture : public ::testing::Test {
protected:
    void SetUp() override { InstallScreenPreviewServices(); }
    void Show(CVRKScreenBase& screen) {
        m_list = {&screen};
        m_controller.Run(&m_list, &m_owner, "", 1);
        ASSERT_TRUE(m_controller.IsCanvasWindow());
        Settle();
    }
    QWidget m_owner;
    std::vector<CVRKScreenBase*> m_list;
    CScreenController m_controller;
};
