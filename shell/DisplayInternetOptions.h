// Opening the system's Internet Options on its connections page, for the preferences' update
// page. This platform has no such panel and no control-panel runner, so Show finds nothing to
// start and reports that (0) without showing anything; the applet it would open still follows
// the installed browser control's version, which the registry store records.
#pragma once

#include <string>

class CDisplayInternetOptions {
public:
    virtual ~CDisplayInternetOptions() = default;

    // 1 when the panel was started, 0 when it could not be.
    int Show(void* owner);
    // The browser control's file version; 0 (all four 0) when no control is registered or its
    // file is missing, 1 otherwise (the numbers stay 0 for a file without a version).
    int GetBrowserControlVersion(int& major, int& minor, int& build, int& revision);
    // "inetcpl.cpl,,4" for a browser control of version 6 or later, else "inetcpl.cpl,,3".
    std::string GetAppletText();
};

// Runs CDisplayInternetOptions::Show for the owner; returns 1.
int DisplayInternetOptions(void* owner);
