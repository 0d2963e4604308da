// Message boxes and questions. Core code asks through CPrompt::Current() and never touches a
// window: the program installs the windowed prompt at start, tests install a scripted one,
// and without either the unattended prompt answers at once so that no run ever blocks.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

// Buttons, icons and default-button choices of a message box, and the answers it returns.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// The answers a message box of the given type offers, in button order.
std::vector<int> PromptButtons(unsigned type);
// The answer of the default button (MB_DEFBUTTONn picks the n-th button; out of range gives the first).
int PromptDefaultAnswer(unsigned type);

class CPrompt {
public:
    virtual ~CPrompt() = default;
    // Shows the text with its caption and returns the answer (one of the ID values).
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned type) = 0;

    // The prompt in use; the unattended prompt when none was installed.
    static CPrompt& Current();
    // Installs a prompt (not owned) and returns the one it replaces; null restores the default.
    static CPrompt* Install(CPrompt* prompt);
};

// Shorthand for CPrompt::Current().MessageBox.
int ShowMessage(const std::string& text, const std::string& caption = "", unsigned type = MB_OK);

// Answers with the default button without waiting; each message goes to the sink (standard
// error when none is set) as "caption: text".
class CUnattendedPrompt : public CPrompt {
public:
    explicit CUnattendedPrompt(std::function<void(const std::string&)> sink = {}) : m_sink(std::move(sink)) {}
    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;

private:
    std::function<void(const std::string&)> m_sink;
};

// A prompt for tests: records every message and answers from a queue, then with the default
// button. An answer the message box does not offer is a test fault and is reported as such.
class CScriptedPrompt : public CPrompt {
public:
    struct Message {
        std::string text;
        std::string caption;
        unsigned type;
    };

    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;

    const std::vector<Message>& Messages() const { return m_messages; }
    // Answers queued but not used.
    size_t PendingAnswers() const { return m_answers.size(); }

private:
    std::deque<int> m_answers;
    std::vector<Message> m_messages;
};
