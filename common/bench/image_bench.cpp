// The image work a build does for every screen picture: decoding, resizing, converting and
// encoding an 800 x 600 photograph-like image.
#include "common/ISImageEx.h"
#include "common/ImageFileType.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Fills the image with smooth waves in two channels and a fine pattern in the third, so it is
// neither flat nor random. Meant for 24 and 32 bits, as three bytes are written for each pixel.
void Photo(CISImageEx& img, uint32_t bits) {
    img.Create(800, 600, bits);
    const uint32_t step = bits / 8;
    for (uint32_t y = 0; y < 600; ++y)
        for (uint32_t x = 0; x < 800; ++x) {
            // Rows are stepped by the image's own row size, which may exceed 800 x step when rows
            // are padded.
            uint8_t* p = img.GetPixels() + img.GetRowBytes() * y + x * step;
            // The wave stays between 1 and 255, so the cast does not wrap.
            p[0] = uint8_t(128 + 127 * std::sin(x * 0.05));
            p[1] = uint8_t(128 + 127 * std::cos(y * 0.04));
            p[2] = uint8_t((x ^ y) & 0xFF);
            // Alpha rises from 0 at the left edge to 254 at the right (799 * 255 / 800).
            if (step == 4)
                p[3] = uint8_t(x * 255 / 800);
        }
}

// Only the PNG type with alpha gets a 32-bit source; the others start from 24 bits.
std::vector<uint8_t> Encoded(int type) {
    CISImageEx img;
    Photo(img, type == IS_TYPE_PNG_ALPHA ? 32 : 24);
    std::vector<uint8_t> out;
    img.WriteImage(out, type);
    return out;
}

void Decode(benchmark::State& state) {
    const int type = int(state.range(0));
    // Encoded before the loop, so only decoding is timed.
    const std::vector<uint8_t> file = Encoded(type);
    for (auto _ : state) {
        // A new image each time, so the timing includes setting up its pixel storage.
        CISImageEx img;
        benchmark::DoNotOptimize(
            img.LoadFromMemory(file.data(), file.size(), true, IS_TYPE_NONE, 0));
    }
}
BENCHMARK(Decode)
    ->Arg(IS_TYPE_JPG)
    ->Arg(IS_TYPE_PNG_ALPHA)
    ->Arg(IS_TYPE_BMP)
    ->Arg(IS_TYPE_GIF)
    ->Unit(benchmark::kMillisecond);

void Encode(benchmark::State& state) {
    const int type = int(state.range(0));
    CISImageEx img;
    Photo(img, type == IS_TYPE_PNG_ALPHA ? 32 : 24);
    std::vector<uint8_t> out;
    for (auto _ : state)
        benchmark::DoNotOptimize(img.WriteImage(out, type));
}
BENCHMARK(Encode)
    ->Arg(IS_TYPE_JPG)
    ->Arg(IS_TYPE_PNG_ALPHA)
    ->Arg(IS_TYPE_BMP)
    ->Arg(IS_TYPE_GIF)
    ->Unit(benchmark::kMillisecond);

// Shrinking (box filter) and enlarging (bilinear) a 24-bit and a 32-bit image.
void Resize(benchmark::State& state) {
    CISImageEx source;
    Photo(source, uint32_t(state.range(0)));
    // Keeps the 4:3 shape of the source: width 400 gives height 300, 1600 gives 1200.
    const uint32_t w = uint32_t(state.range(1)), h = w * 3 / 4;
    for (auto _ : state) {
        CISImageEx img;
        benchmark::DoNotOptimize(img.ResizeInto(source, w, h, 0, false));
    }
}
// Each pair is the bit depth and the target width, half or double the source's 800.
BENCHMARK(Resize)
    ->Args({24, 400})
    ->Args({24, 1600})
    ->Args({32, 400})
    ->Unit(benchmark::kMillisecond);

void QuantiseTo8Bit(benchmark::State& state) {
    CISImageEx source;
    Photo(source, 24);
    for (auto _ : state) {
        CISImageEx img;
        benchmark::DoNotOptimize(source.ConvertTo8BitInto(img, nullptr, 0));
    }
}
BENCHMARK(QuantiseTo8Bit)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
