/* Stand-in setup engine: built, enciphered and shipped so that a build deciphers, packs, signs
   and scrambles a real executable; it installs nothing. */
#include <windows.h>

/* Text that makes the image large enough and regular enough for the packer to accept it. */
static const char kBanner[] =
    "vrkdesign stand-in setup engine. It reads nothing and installs nothing; a build carries it "
    "inside the setup executable so that every step that prepares the engine acts on a real "
    "program file.";

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    (void)instance;
    (void)previous;
    (void)show;
    if (commandLine && lstrcmpiA(commandLine, "/about") == 0)
        MessageBoxA(NULL, kBanner, "Setup engine", MB_OK);
    return 0;
}
