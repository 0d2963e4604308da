/*
 * Reads the version of the registered browser control and picks the Internet Options applet text
 * from it. The version comes in steps: registry key, file path, version block, and a break in the
 * chain leaves the numbers at 0. Show starts nothing here, so GetAppletText does not influence it.
 */
#include "shell/DisplayInternetOptions.h"

#include "common/VersionResource.h"
#include "platform/FileFind.h"
#include "platform/RegistryStore.h"

#include <vector>

namespace {

const char* const kBrowserControlKey = "CLSID\\{8856F961-340A-11D0-A96B-00C04FD705A2}\\InprocServer32";

} // namespace

int CDisplayInternetOptions::GetBrowserControlVersion(int& major, int& minor, int& build, int& revision) {
    major = minor = build = revision = 0;
    vrk::RegValue value;
    if (!vrk::CRegistryStore::Instance().KeyExists(vrk::RegRoot::ClassesRoot, kBrowserControlKey) ||
        !vrk::CRegistryStore::Instance().QueryValue(vrk::RegRoot::ClassesRoot, kBrowserControlKey, "", value))
        return 0;
    const std::string path = value.data;
    if (path.empty() || !FileExists(path))
        return 0;
    std::vector<uint8_t> block;
    CFixedFileInfo info;
    if (GetFileVersionInfo(path, block) && VerQueryFixedFileInfo(block, info)) {
        // Each 32-bit half packs two 16-bit numbers, the higher first: 0x00060001 in fileVersionMS
        // gives major 6 and minor 1.
        major = int(info.fileVersionMS >> 16);
        minor = int(info.fileVersionMS & 0xFFFF);
        build = int(info.fileVersionLS >> 16);
        revision = int(info.fileVersionLS & 0xFFFF);
    }
    return 1;
}

std::string CDisplayInternetOptions::GetAppletText() {
    int major = 0, minor = 0, build = 0, revision = 0;
    // The result can be ignored because a failed lookup sets major to 0, which selects the older
    // applet text.
    GetBrowserControlVersion(major, minor, build, revision);
    return major >= 6 ? "inetcpl.cpl,,4" : "inetcpl.cpl,,3";
}

int CDisplayInternetOptions::Show(void*) {
    // Windows opens GetAppletText's page through the control-panel runner of its shell library
    // (Vista through its control program); this system has neither, which is the runner's
    // missing-library case: nothing is shown.
    return 0;
}

int DisplayInternetOptions(void* owner) {
    CDisplayInternetOptions options;
    options.Show(owner);
    return 1;
}
