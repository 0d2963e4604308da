// Small real PE files for the executable tests, built at test time with mingw-w64:
//   libc.dll  exports c_func, imports nothing
//   liba.dll  exports a_func and DllRegisterServer, imports libc.dll
//   app.exe   imports ghost.dll, liba.dll and libc.dll, and carries an RCDATA resource;
//             ghost.dll is deleted after linking, so it is a name the walk cannot find.
//   app-symbols.exe  the same program unstripped: its COFF symbol table follows the sections.
#pragma once

#include "common/QNExecute.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

struct PEFixtures {
    std::string folder;
    std::string error; // what went wrong when the fixtures could not be built

    std::string Path(const std::string& name) const { return folder + "/" + name; }

    // The fixtures of one architecture, built at the first call and kept, unchanged, until the
    // test program ends: building them takes the compiler several runs.
    static const PEFixtures& Shared(const std::string& arch) {
        static CTempFolder root;
        static std::map<std::string, PEFixtures> built;
        auto it = built.find(arch);
        if (it == built.end())
            it = built.emplace(arch, Build(arch, root / arch)).first;
        return it->second;
    }

    // Builds the fixtures for "i686" or "x86_64" into the folder.
    static PEFixtures Build(const std::string& arch, const std::string& folder) {
        PEFixtures f;
        f.folder = folder;
        std::filesystem::create_directories(folder);
        auto write = [&](const std::string& name, const std::string& text) { std::ofstream(f.Path(name)) << text; };
        write("c.c", "__declspec(dllexport) int c_func(void) { return 3; }\n"
                     "int DllEntry(void* h, unsigned r, void* p) { (void)h; (void)r; (void)p; return 1; }\n");
        write("a.c", "int c_func(void);\n"
                     "__declspec(dllexport) int a_func(void) { return c_func() + 1; }\n"
                     "__declspec(dllexport) int DllRegisterServer(void) { return 0; }\n"
                     "int DllEntry(void* h, unsigned r, void* p) { (void)h; (void)r; (void)p; return 1; }\n");
        write("ghost.c", "__declspec(dllexport) int ghost_func(void) { return 5; }\n"
                         "int DllEntry(void* h, unsigned r, void* p) { (void)h; (void)r; (void)p; return 1; }\n");
        write("app.c", "int a_func(void);\nint c_func(void);\nint ghost_func(void);\n"
                       "int start(void) { return ghost_func() + a_func() + c_func(); }\n");
        write("app.rc", "7 RCDATA { \"keep me\" }\n");
        const std::string cc = "/usr/bin/" + arch + "-w64-mingw32-gcc";
        const std::string windres = "/usr/bin/" + arch + "-w64-mingw32-windres";
        const std::string entry = arch == "i686" ? "_" : "";
        const std::string dll = "-shared -nostdlib -s -Wl,-e," + entry + "DllEntry ";
        const std::pair<std::string, std::string> steps[] = {
            {cc, dll + "-o libc.dll c.c"},
            {cc, dll + "-o liba.dll a.c libc.dll"},
            {cc, dll + "-o ghost.dll ghost.c"},
            {windres, "-O coff -o app.res app.rc"},
            {cc, "-nostdlib -s -Wl,-e," + entry + "start -o app.exe app.c app.res ghost.dll liba.dll libc.dll"},
            {cc, "-nostdlib -Wl,-e," + entry + "start -o app-symbols.exe app.c app.res ghost.dll liba.dll libc.dll"},
        };
        for (const auto& [program, args] : steps) {
            std::string out, err;
            uint32_t exitCode = 1;
            int rc = CQNExecute().ExecuteToStrings(&out, &err, program, args, folder, &exitCode, nullptr);
            if (rc != 0 || exitCode != 0) {
                f.error = program + " " + args + " failed (" + std::to_string(rc) + "/" + std::to_string(exitCode) +
                          "): " + err;
                return f;
            }
        }
        std::filesystem::remove(f.Path("ghost.dll"));
        return f;
    }
};
