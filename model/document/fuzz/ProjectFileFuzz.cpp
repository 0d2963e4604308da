// Whole project files through the document, as a user opens a hostile file: the bytes are
// written to a file and opened as the project. Whatever opens must save again, and its undo
// snapshot (the archive form) must load back. Every folder the document touches lies below a
// temporary folder; stored passwords can never be written.
#include "builder/config/CertificatePassword.h"
#include "model/ScreenFactory.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/Archive.h"
#include "platform/Prompt.h"
#include "platform/RegistryStore.h"
#include "platform/ShellFolders.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A screen of type 100 standing in for the screen classes, which register their own types.
class CFuzzScreen : public CVRKScreenBase {
    VRK_DECLARE_SERIAL(CFuzzScreen)
public:
    CFuzzScreen() { m_nType = 100; }
};

VRK_IMPLEMENT_SERIAL(CFuzzScreen, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

struct CFuzzSetup {
    std::string folder;
    // Message boxes are answered at once and their texts dropped.
    CUnattendedPrompt prompt{[](const std::string&) {}};
    CDesignRunState run;
    std::unique_ptr<CDesignDoc> doc;
};

CFuzzSetup* g_setup = nullptr;

void RemoveFolder() {
    if (!g_setup)
        return;
    g_setup->doc.reset();
    std::error_code ec;
    std::filesystem::remove_all(g_setup->folder, ec);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_setup = new CFuzzSetup;
    // A memory file system where there is one: the document writes its profile on every open.
    std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/vrk-project-fuzz-XXXXXX"
                                                        : "/tmp/vrk-project-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()))
        std::abort();
    g_setup->folder = pattern;
    SetPlatformRoots(CPlatformRoots::Under(g_setup->folder));
    vrk::CRegistryStore::SetInstanceFile(g_setup->folder + "/registry.dat");
    SetAppProfileFile(g_setup->folder + "/AppData.ini");
    // A store below a file can never be created.
    CCertificatePassword::SetStoreFolder("/dev/null/passwords");
    CPrompt::Install(&g_setup->prompt);
    RegisterScreenType(100, [](bool) -> CVRKScreenBase* { return new CFuzzScreen; });
    g_setup->doc = std::make_unique<CDesignDoc>(&g_setup->run);
    // Registered after the document, so that it goes before what it made on its way.
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CDesignDoc& doc = *g_setup->doc;
    const std::string input = g_setup->folder + "/input.vrk";
    std::ofstream(input, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), long(size));
    if (!doc.OnOpenDocument(input))
        return 0;
    doc.WriteProjectFileCopy(g_setup->folder + "/output.vrk");
    std::vector<uint8_t> snapshot;
    {
        CArchive store(snapshot, CArchive::store);
        doc.Serialize(store);
    }
    doc.DeleteContents();
    CArchive load(snapshot, CArchive::load);
    doc.Serialize(load);
    return 0;
}
