// Capturing the thumbnails of 50 Static Text screens (copy, hidden preview, frame and caption,
// 24-bit picture) against QWidget::grab of the same 50 preview windows already built. Every
// timing is the median of 5 repetitions; the ratio printed at the end is capture / grab, per
// screen alike since both handle the same 50.
#include "common/bench/RatioReporter.h"
#include "model/ScreenFactory.h"
#include "model/document/DesignDoc.h"
#include "screenedit/ui/ScreenPreviewWindow.h"
#include "screens/VRKScreenBase.h"
#include "screens/ui/PreviewServices.h"
#include "screens/ui/ScreenController.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kScreens = 50;

// The data both benchmarks share. The owner is the parent widget handed to each capture and each
// preview.
struct SFixture {
    std::unique_ptr<CDesignDoc> document;
    std::vector<std::unique_ptr<CVRKScreenBase>> screens;
    std::unique_ptr<QWidget> owner;
};

// The lambda runs once, on the first call, and later calls return the same object. It creates a
// QWidget, so that first call has to come after main has made the QApplication.
SFixture& Fixture() {
    static SFixture fixture = [] {
        SFixture f;
        f.document = std::make_unique<CDesignDoc>();
        f.document->ValidateLanguages();
        for (int i = 0; i < kScreens; ++i) {
            std::unique_ptr<CVRKScreenBase> screen(CreateScreenObject(SCREEN_TYPE_STATICTEXT));
            screen->SetName("Screen " + std::to_string(i));
            screen->UpdateLanguages(&f.document->m_Languages);
            f.screens.push_back(std::move(screen));
        }
        f.owner = std::make_unique<QWidget>();
        return f;
    }();
    return fixture;
}

// One iteration captures the whole set, so a reported time is for 50 screens, not for one.
void BM_Capture(benchmark::State& state) {
    SFixture& f = Fixture();
    for (auto _ : state) {
        for (const auto& screen : f.screens) {
            CISImageEx picture;
            CGetScreenShotInvisible().Capture(f.owner.get(), *screen, picture);
            // Using the width keeps the compiler from dropping the capture as unused work.
            benchmark::DoNotOptimize(picture.GetWidth());
        }
    }
}

void BM_Grab(benchmark::State& state) {
    SFixture& f = Fixture();
    // The same previews, built once and kept: only the grab is timed.
    std::vector<std::unique_ptr<CVRKScreenBase>> copies;
    std::vector<std::vector<CVRKScreenBase*>> lists;
    std::vector<std::unique_ptr<CScreenController>> controllers;
    // Run gets the address of an element of lists. Reserving room for all 50 keeps those addresses
    // fixed while the vector is filled.
    lists.reserve(f.screens.size());
    for (const auto& screen : f.screens) {
        copies.push_back(f.document->MakePreviewCopy(*screen));
        lists.push_back({copies.back().get()});
        controllers.push_back(std::make_unique<CScreenController>());
        controllers.back()->SetHidden(1);
        controllers.back()->Run(&lists.back(), f.owner.get(), std::string(), 1);
    }
    for (auto _ : state) {
        for (const auto& controller : controllers) {
            const QPixmap pixmap = controller->GetCanvas()->grab();
            benchmark::DoNotOptimize(pixmap.width());
        }
    }
    // Closes each preview before destroying the control windows of its copy. This stands outside
    // the timed loop, so it does not count.
    for (size_t i = 0; i < controllers.size(); ++i) {
        controllers[i]->Close();
        copies[i]->DestroyControlWindows();
    }
}

void Median(benchmark::internal::Benchmark* b) {
    // The repetition count becomes part of the reported name, so MedianOf has to be changed
    // together with it.
    b->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Capture)->Apply(Median);
BENCHMARK(BM_Grab)->Apply(Median);

// Rebuilds the name under which the median is reported: BM_Grab gives "BM_Grab/repeats:5_median".
std::string MedianOf(const char* name) { return std::string(name) + "/repeats:5_median"; }

} // namespace

int main(int argc, char** argv) {
    // Qt reads this variable when the QApplication is constructed, so it is set before that. A
    // platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallScreenPreviewServices();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("%d screens; %ld processors\n", kScreens, sysconf(_SC_NPROCESSORS_ONLN));
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio(MedianOf("BM_Capture"), MedianOf("BM_Grab"), "Screen thumbnails",
                        "capture / QWidget::grab of built previews, medians", 3.0);
    // The fixture is a function static and would otherwise live until after main returns. Emptying
    // it here destroys its widget while the QApplication still exists.
    Fixture() = SFixture();
    return 0;
}
