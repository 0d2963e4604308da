// A script editor for one test: fresh roots (the program runs as bin/QNScriptEditor below
// them), a prompt that records messages and answers from a queue, and file dialogs answered
// from a queue while the requests are recorded.
#pragma once

#include "platform/AppProfile.h"
#include "scripteditor/DirectoryManager.h"
#include "scripteditor/tests/ScriptEditorRoots.h"
#include "scripteditor/ui/ChildFrame.h"
#include "scripteditor/ui/MainFrame.h"
#include "scripteditor/ui/ScriptEditorDoc.h"
#include "scripteditor/ui/ScriptEditorView.h"
#include "testsupport/InstalledService.h"

#include <QApplication>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// SetUp builds one main frame into m_frame, and TearDown closes it without asking about unsaved
// text. In between, a test queues file dialog results in answers, drives the frame, then checks
// requests and the child frames' text and titles.
class ScriptEditorFixture : public testing::Test {
protected:
    void SetUp() override {
        SetAppProfileFile(qnse::GetFile(0));
        m_frame = MakeFrame();
    }
    void TearDown() override {
        CloseFrame();
    }

    std::unique_ptr<qnse::CMainFrame> MakeFrame() {
        auto frame = std::make_unique<qnse::CMainFrame>();
        // The chooser captures this, so a frame made here must not outlive the fixture; a second
        // frame made by a test shares the same two queues.
        frame->DocManager().SetChooser([this](const qnse::CFileDialogRequest& request) {
            requests.push_back(request);
            // With no answer queued the chooser returns an empty optional, the same as a queued
            // std::nullopt, but the request is already recorded. Answers are used up in order, one
            // per request.
            if (answers.empty())
                return std::optional<std::string>();
            std::optional<std::string> answer = answers.front();
            answers.pop_front();
            return answer;
        });
        return frame;
    }
    // Closes the frame without questions.
    void CloseFrame() {
        // A test may close the frame itself; the call from TearDown then does nothing.
        if (!m_frame)
            return;
        for (qnse::CChildFrame* child : m_frame->Frames())
            child->CloseWithoutAsking();
        // Runs the pending deleteLater deletions, for any object, while the main frame still
        // exists.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_frame.reset();
    }

    static std::string Text(qnse::CChildFrame* frame) { return frame->View().Editor()->GetText(); }
    static void Type(qnse::CChildFrame* frame, const std::string& text) {
        frame->View().Editor()->InsertTextAtCaret(text);
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (qnse::CChildFrame* frame : m_frame->Frames())
            titles.push_back(frame->windowTitle().toStdString());
        return titles;
    }

    CScriptEditorRoots roots;
    CTestPrompt prompt;
    std::deque<std::optional<std::string>> answers;
    std::vector<qnse::CFileDialogRequest> requests;
    // Declared last, so it is destroyed first, before the queues its chooser uses.
    std::unique_ptr<qnse::CMainFrame> m_frame;
};
