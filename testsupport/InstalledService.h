// Service objects that are the installed ones of their slot for their own lifetime: the one
// they replaced comes back when they go. A test declares one as a member or a local and every
// lower layer asks it.
#pragma once

#include "platform/Clipboard.h"
#include "platform/FolderPicker.h"
#include "platform/Prompt.h"
#include "platform/ServiceSlot.h"

// IMPLEMENTATION installed as the SERVICE of the process, e.g.
// CInstalled<CHelpViewer, CRecordingViewer>.
template <class Service, class Implementation>
class CInstalled : public Implementation {
public:
    using Implementation::Implementation;

private:
    CServiceScope<Service> m_scope{this};
};

// Records every message box and answers from its queue, then with the default button.
using CTestPrompt = CInstalled<CPrompt, CScriptedPrompt>;
// Records every question and answers from its queue of folders, then cancels.
using CTestFolderPicker = CInstalled<CFolderPicker, CScriptedFolderPicker>;
// A clipboard of the test's own, empty at the start.
using CTestClipboard = CInstalled<CClipboard, CMemoryClipboard>;
