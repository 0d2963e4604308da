/*
 * Keeps the picker in use in one slot, and lets the scripted picker play back its queued answers
 * in order.
 */
#include "platform/FolderPicker.h"

#include "platform/Prompt.h"
#include "platform/ServiceSlot.h"

namespace {
CServiceSlot<CFolderPicker*> g_picker{"folder picker"};
}

CFolderPicker* CFolderPicker::Current() { return g_picker.Get(); }

CFolderPicker* CFolderPicker::Install(CFolderPicker* picker) { return g_picker.Install(picker); }

int CScriptedFolderPicker::Pick(const std::string& title, const std::string& initialFolder, unsigned flags,
                                std::string& folder) {
    m_questions.push_back({title, initialFolder, flags});
    // With no answer left, FOLDER keeps what the caller had in it; a queued empty entry clears it.
    if (m_answers.empty())
        return kUserCancelled;
    folder = m_answers.front();
    m_answers.pop_front();
    return folder.empty() ? kUserCancelled : IDOK;
}
