#include "actions/PluginLoader.h"

#include "common/DirectoryManager.h"
#include "platform/ServiceSlot.h"

#include <dlfcn.h>

#include <filesystem>

namespace {

class CNativeLibrary : public CPluginLibrary {
public:
    explicit CNativeLibrary(void* handle) : m_handle(handle) {}
    ~CNativeLibrary() override { dlclose(m_handle); }
    void* GetExport(const char* name) override { return dlsym(m_handle, name); }

private:
    void* m_handle;
};

// Whether a path lies inside a folder, after links and ".." are resolved.
bool IsInside(const std::string& path, const std::string& folder) {
    std::error_code ec;
    const auto file = std::filesystem::weakly_canonical(path, ec);
    if (ec)
        return false;
    const auto root = std::filesystem::weakly_canonical(folder, ec);
    if (ec || root.empty())
        return false;
    auto f = file.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++f) {
        if (r->empty())
            continue;
        if (f == file.end() || *f != *r)
            return false;
    }
    return true;
}

class CNativeLoader : public CPluginLoader {
public:
    std::unique_ptr<CPluginLibrary> Load(const std::string& path) override {
        if (!IsInside(path, GetProgramFolder(7)))
            return nullptr;
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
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
