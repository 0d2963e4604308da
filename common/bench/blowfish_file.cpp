// Throughput of deciphering a whole file, the way the build engine deciphers the setup
// engine data file before each build.
#include "common/Blowfish.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void DecryptFile(benchmark::State& state) {
    const size_t size = size_t(state.range(0));
    char tmpl[] = "/tmp/vrk-bench-bf-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string plain = dir + "/plain", cipher = dir + "/cipher", out = dir + "/out";
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + 3);
    std::ofstream(plain, std::ios::binary) << bytes;
    const std::string key = "Tk7q2Vw9Lp4Xz8Rm3N";
    CBlowfish().EncryptFile(plain, cipher, key);
    for (auto _ : state) {
        int rc = CBlowfish().DecryptFile(cipher, out, key);
        benchmark::DoNotOptimize(rc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    std::filesystem::remove_all(dir);
}
BENCHMARK(DecryptFile)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
