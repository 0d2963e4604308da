// Loading an action plug-in library for the length of one query. The design environment uses
// the native loader; tests put a fake in its place.
#pragma once

#include <memory>
#include <string>

class CPluginLibrary {
public:
    virtual ~CPluginLibrary() = default;
    // The address of an export, or null when the library has none of that name.
    virtual void* GetExport(const char* name) = 0;
};

class CPluginLoader {
public:
    virtual ~CPluginLoader() = default;
    // The loaded library, or null when it cannot be loaded.
    virtual std::unique_ptr<CPluginLibrary> Load(const std::string& path) = 0;
};

// The loader every plug-in query goes through. The native one opens only Linux shared
// libraries that lie inside the Plugins folder; a Windows library never loads here.
CPluginLoader& GetPluginLoader();
// Replaces the loader (tests) and returns the one it replaces; null restores the native one.
CPluginLoader* SetPluginLoader(CPluginLoader* loader);
