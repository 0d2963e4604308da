#include "screens/VRKScreenCustomProgress.h"

VRK_IMPLEMENT_SERIAL(CVRKScreenCustomProgress, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

CVRKScreenCustomProgress::CVRKScreenCustomProgress(int whileInstallingMode) {
    CVRKScreenCustomProgress::CreateDefaults();
    // The mode alone: the default events stay as made until they are next rebuilt.
    m_nWhileInstallingMode = whileInstallingMode;
}

CVRKScreenBase* CVRKScreenCustomProgress::Create(bool whileInstalling) {
    return new CVRKScreenCustomProgress(whileInstalling ? 1 : 0);
}

void CVRKScreenCustomProgress::CreateDefaultEvents() {
    m_nHasCtrlMessages = 1;
    CVRKProgressScreenBase::CreateDefaultEvents();
}

void CVRKScreenCustomProgress::CreateDefaults() {
    CVRKCustomScreenOf::CreateDefaults();
    m_nHasCtrlMessages = 1;
}
