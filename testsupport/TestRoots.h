// A fresh temporary folder that holds every root of this machine's folders for one test, so
// that nothing the test does reaches the real home folder: the program runs as bin/vrkdesign
// below it, the home, settings, data and temporary folders lie below it (as
// CPlatformRoots::Under lays them out), the registry store is its registry.dat and the
// application profile its AppData.ini. The directory manager starts afresh at its first query
// on these roots. Afterwards the roots, the store and the profile are those of the
// environment again.
#pragma once

#include "testsupport/TempFolder.h"

class CTestRoots : public CTempFolder {
public:
    CTestRoots();
    ~CTestRoots();
};
