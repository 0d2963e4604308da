/* Stand-in for the setup's script library: a library with the file name the setup expects and
   a version resource; it runs no scripts. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}

__declspec(dllexport) const char* vrk_runtime_name(void) {
    return "vrkdesign stand-in script library";
}
