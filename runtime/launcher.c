/* Stand-in setup launcher: the first part of every setup executable. It carries the version
   resource and the icon group that a build stamps, and the manifest that a build writes into
   it; it installs nothing. Run, it says what it is and ends. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    (void)instance;
    (void)previous;
    (void)commandLine;
    (void)show;
    MessageBoxA(NULL, "This setup was built with the vrkdesign stand-in launcher; it installs nothing.",
                "Setup", MB_OK | MB_ICONINFORMATION);
    return 0;
}
