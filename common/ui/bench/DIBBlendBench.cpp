// Raw pixel writes into the 24-bit memory surface against Qt's own raster painter doing the
// same work (an 800 x 600 RGBA picture blended, or an RGB picture copied, onto a 24-bit blue,
// green, red image). Every timing is the median of 5 repetitions; the ratios printed at the end
// are ours / Qt's.
#include "common/bench/RatioReporter.h"
#include "common/ui/DIBSMemDC.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Builds a repeatable test picture with tightly packed rows. The casts keep the low 8 bits, so at
// x = 300, y = 10 the pixel is 44, 10, 38, with alpha 310 % 256 = 54.
std::vector<uint8_t> Picture(int channels) {
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * size_t(channels));
    uint8_t* p = pixels.data();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x, p += channels) {
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(x ^ y);
            if (channels == 4)
                p[3] = uint8_t((x + y) % 256); // every alpha value, opaque and clear included
        }
    return pixels;
}

// The picture, target and surface are made before the loop, so the timing covers the DrawRGBA
// calls and not their set-up.
void BM_DrawRGBAOurs(benchmark::State& state) {
    const std::vector<uint8_t> source = Picture(4);
    QImage target(kWidth, kHeight, QImage::Format_BGR888);
    target.fill(Qt::gray);
    QPainter painter(&target);
    const QRect rect(0, 0, kWidth, kHeight);
    CDIBSMemDC dc(&painter, &rect, nullptr, false, true, false, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(dc.DrawRGBA(source.data(), kWidth, kHeight, {0, 0}));
}

void BM_DrawRGBAQt(benchmark::State& state) {
    std::vector<uint8_t> source = Picture(4);
    // QImage uses these bytes in place, so source must outlive picture. The row length is given
    // explicitly: 800 * 4 = 3200 bytes.
    const QImage picture(source.data(), kWidth, kHeight, kWidth * 4, QImage::Format_RGBA8888);
    QImage target(kWidth, kHeight, QImage::Format_BGR888);
    target.fill(Qt::gray);
    QPainter painter(&target);
    for (auto _ : state) {
        // The painter's default mode blends by alpha. The target is not refilled between passes,
        // so each pass blends over the result of the one before.
        painter.drawImage(0, 0, picture);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_DrawRGBOurs(benchmark::State& state) {
    const std::vector<uint8_t> source = Picture(3);
    QImage target(kWidth, kHeight, QImage::Format_BGR888);
    QPainter painter(&target);
    const QRect rect(0, 0, kWidth, kHeight);
    CDIBSMemDC dc(&painter, &rect, nullptr, false, false, false, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(dc.DrawRGB(source.data(), kWidth, kHeight, {0, 0}));
}

void BM_DrawRGBQt(benchmark::State& state) {
    std::vector<uint8_t> source = Picture(3);
    // Rows are 800 * 3 = 2400 bytes with no padding, as Picture packs them; without the explicit
    // length QImage would expect rows padded to 4 bytes.
    const QImage picture(source.data(), kWidth, kHeight, kWidth * 3, QImage::Format_RGB888);
    QImage target(kWidth, kHeight, QImage::Format_BGR888);
    QPainter painter(&target);
    // Source mode replaces the target's pixels instead of blending, to match the plain copy it is
    // compared with. That is also why the target needs no fill beforehand.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (auto _ : state) {
        painter.drawImage(0, 0, picture);
        benchmark::DoNotOptimize(target.constBits());
    }
}

// Reports just the aggregates of the repetitions, in microseconds. The count of 5 becomes part of
// the reported name, so it must agree with MedianOf.
void Median(benchmark::internal::Benchmark* b) {
    b->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_DrawRGBAOurs)->Apply(Median);
BENCHMARK(BM_DrawRGBAQt)->Apply(Median);
BENCHMARK(BM_DrawRGBOurs)->Apply(Median);
BENCHMARK(BM_DrawRGBQt)->Apply(Median);

// Builds the name under which Google Benchmark reports the median, such as
// "BM_DrawRGBOurs/repeats:5_median".
std::string MedianOf(const char* name) {
    return std::string(name) + "/repeats:5_median";
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv; anything left over is reported and ends the
    // program with 1 before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("%d x %d pixels; %ld processors\n", kWidth, kHeight, sysconf(_SC_NPROCESSORS_ONLN));
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratios come after the run because they are looked up by name among the results the
    // reporter was given.
    reporter.PrintRatio(MedianOf("BM_DrawRGBAOurs"), MedianOf("BM_DrawRGBAQt"), "Blend RGBA onto 24 bits",
                        "DrawRGBA / QPainter, medians", 2.0);
    reporter.PrintRatio(MedianOf("BM_DrawRGBOurs"), MedianOf("BM_DrawRGBQt"), "Copy RGB onto 24 bits",
                        "DrawRGB / QPainter, medians", 2.0);
    return 0;
}
