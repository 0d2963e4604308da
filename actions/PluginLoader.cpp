/*
 * Hands out the loader for plug-in queries: the one installed in g_loader, or a native one built
 * on first use when the slot is empty. The native loader resolves the path, refuses it unless it
 * lies under its folder, and wraps the opened handle in an object that closes it.
 */
#include "actions/PluginLoader.h"

#include "common/DirectoryManager.h"
#include "platform/CanonicalPath.h"
#include "platform/ServiceSlot.h"
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace {

class CNativeLibrary : public CPluginLibrary {
public:
    explicit CNativeLibrary(void* handle) : m_handle(handle) {}
    // Addresses obtained from GetExport must not be used after this, since the library may be
    // unloaded.
    ~CNativeLibrary() override { dlclose(m_handle); }
    void* GetExport(const char* name) override { return dlsym(m_handle, name); }

private:
    void* m_handle;
};

// Whether a path lies inside a folder, after links and ".." are resolved.
bool IsInside(const std::string& path, const std::string& folder) {
    std::string file, root;
    if (!CanonicalPath(path, file) || !CanonicalPath(folder, root) || root.empty())
        return false;
    // Without the closing slash, /p/PluginsOld/a.so would pass as inside /p/Plugins.
    if (root.back() != '/')
        root += '/';
    return file.compare(0, root.size(), root) == 0;
}

class CNativeLoader : public CPluginLoader {
public:
    std::unique_ptr<CPluginLibrary> Load(const std::string& path) override {
        if (!IsInside(path, GetProgramFolder(7)))
            return nullptr;
        void* handle = OpenSharedLibrary(path);
        if (!handle)
            return nullptr;
        return std::make_unique<CNativeLibrary>(handle);
    }
};

CServiceSlot<CPluginLoader*> g_loader{"plug-in loader"};

} // namespace

CPluginLoader& GetPluginLoader() {
    static CNativeLoader native;
    return g_loader.Get() ? *g_loader.Get() : native;
}

CPluginLoader* SetPluginLoader(CPluginLoader* loader) { return g_loader.Install(loader); }
