// Hostile registry export files through the importer. Whatever the file holds, the lines it
// writes must compile as Lua 5.1: no text of the file may leave its string literal.
#include "common/LuaCompile.h"
#include "importers/registry/ImportREGFile.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class CCollect : public CScriptTextSink {
public:
    void InsertTextAtCaret(const std::string& text) override { all += text; }
    std::string all;
};

const std::string& InputPath() {
    static const std::string path = "/tmp/vrk-regfuzz-" + std::to_string(::getpid()) + ".reg";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(InputPath().c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    CCollect sink;
    CImportREGFile importer(sink);
    importer.Import(InputPath());
    std::string error;
    if (!CompileLuaChunk(sink.all, "import", error)) {
        std::fprintf(stderr, "imported lines do not compile: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}
