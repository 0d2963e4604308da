// A fresh temporary folder that holds the application profile for one test, so that the
// windows' placements and settings never reach the real per-user files.
#pragma once

#include "platform/AppProfile.h"
#include "platform/tests/TempFolder.h"

class CTestProfile : public CTempFolder {
public:
    CTestProfile() { SetAppProfileFile(*this / "AppData.ini"); }
    ~CTestProfile() { SetAppProfileFile(""); }
};
