/*
 * Routes message boxes to whichever prompt is installed and supplies two that need no window.
 * ShowMessage asks CPrompt::Current, which falls back to the unattended prompt when the slot is
 * empty. Both windowless prompts take their default answers from the same button table.
 */
#include "platform/Prompt.h"

#include "platform/ServiceSlot.h"

#include <iostream>
#include <stdexcept>

namespace {

CServiceSlot<CPrompt*> g_prompt{"prompt"};

CUnattendedPrompt& DefaultPrompt() {
    static CUnattendedPrompt prompt;
    return prompt;
}

} // namespace

std::vector<int> PromptButtons(unsigned type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    // Unknown types get a single button too, so the list is never empty and PromptDefaultAnswer
    // may call front().
    default:
        return {IDOK};
    }
}

int PromptDefaultAnswer(unsigned type) {
    const std::vector<int> buttons = PromptButtons(type);
    // MB_YESNO with MB_DEFBUTTON2 gives 0x100 >> 8 = 1, the second button, IDNO.
    const size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

CPrompt& CPrompt::Current() {
    return g_prompt.Get() ? *g_prompt.Get() : DefaultPrompt();
}

CPrompt* CPrompt::Install(CPrompt* prompt) {
    return g_prompt.Install(prompt);
}

int ShowMessage(const std::string& text, const std::string& caption, unsigned type) {
    return CPrompt::Current().MessageBox(text, caption, type);
}

int CUnattendedPrompt::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
    const std::string line = caption.empty() ? text : caption + ": " + text;
    if (m_sink)
        m_sink(line);
    else
        std::cerr << line << std::endl;
    return PromptDefaultAnswer(type);
}

int CScriptedPrompt::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
    // Recorded before the answer is checked, so a message whose answer is refused below is still
    // listed.
    m_messages.push_back({text, caption, type});
    if (m_answers.empty())
        return PromptDefaultAnswer(type);
    const int answer = m_answers.front();
    m_answers.pop_front();
    for (int offered : PromptButtons(type))
        if (offered == answer)
            return answer;
    throw std::logic_error("Scripted answer " + std::to_string(answer) + " is not a button of the message \"" +
                           text + "\"");
}
