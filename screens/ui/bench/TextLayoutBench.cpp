// Laying out 10,000 screen texts (headers, labels and paragraphs with line breaks, tabs and
// '&' prefixes) at the widths screens give them: our measure (Qt advances under the shared
// line breaker) against QTextLayout doing the same word wrapping. Every timing is the median
// of 5 repetitions; the ratio printed at the end is ours / QTextLayout's.
#include "common/bench/RatioReporter.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtText.h"
#include "screens/ui/QtTextMetrics.h"

#include <QGuiApplication>
#include <QTextLayout>
#include <benchmark/benchmark.h>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kTexts = 10000;

struct ScreenText {
    std::string text;
    int width;
};

// The list is built once, on the first call, from a generator with a fixed seed, so both
// benchmarks lay out the same texts on every run.
const std::vector<ScreenText>& Texts() {
    static const std::vector<ScreenText> texts = [] {
        const char* words[] = {"Setup", "will", "install", "the", "program", "into", "following", "folder.",
                               "To", "continue,", "click", "&Next.", "If", "you", "would", "like", "to",
                               "select", "a", "different", "folder", "Browse.", "licence", "agreement"};
        const int widths[] = {467, 299, 180, 240, 120};
        std::mt19937 random(42);
        std::vector<ScreenText> list;
        for (int i = 0; i < kTexts; ++i) {
            const int count = 2 + int(random() % 60);
            std::string text;
            for (int w = 0; w < count; ++w) {
                // No separator goes before the first word. After that about one gap in 17 is a
                // line break, and of the others about one in 23 is a tab.
                if (w)
                    text += random() % 17 == 0 ? "\r\n" : (random() % 23 == 0 ? "\t" : " ");
                text += words[random() % std::size(words)];
            }
            // The widths go round by index: texts 0, 5 and 10 get 467, and each of the five widths
            // serves 2,000 texts.
            list.push_back({text, widths[i % std::size(widths)]});
        }
        return list;
    }();
    return texts;
}

CFontSpec Font() {
    CFontSpec font;
    font.faceName = "DejaVu Sans";
    font.height = -11;
    return font;
}

void BM_LayoutOurs(benchmark::State& state) {
    CQtTextMetrics metrics;
    const CFontSpec font = Font();
    for (auto _ : state) {
        long height = 0;
        for (const ScreenText& t : Texts()) {
            CRect rect{0, 0, t.width, 0};
            height += metrics.CalcTextRect(font, rect, t.text, DT_WORDBREAK | DT_EXPANDTABS);
        }
        benchmark::DoNotOptimize(height);
    }
}

void BM_LayoutQt(benchmark::State& state) {
    const QFont font = ToQFont(Font());
    std::vector<QString> texts;
    // The strings are converted before the timed loop, so their conversion does not count.
    // QTextLayout does not break at a carriage return and line feed, so each pair becomes one line
    // separator, at which it does break.
    for (const ScreenText& t : Texts())
        texts.push_back(ToQt(t.text).replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator)));
    for (auto _ : state) {
        double height = 0;
        for (size_t i = 0; i < texts.size(); ++i) {
            QTextLayout layout(texts[i], font);
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // The width has to be set before the next createLine, because it decides how much
                // text this line takes and so where the next one starts.
                line.setLineWidth(Texts()[i].width);
                height += line.height();
            }
            layout.endLayout();
        }
        benchmark::DoNotOptimize(height);
    }
}

void Median(benchmark::internal::Benchmark* b) {
    b->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_LayoutOurs)->Apply(Median);
BENCHMARK(BM_LayoutQt)->Apply(Median);

// Google Benchmark puts the repetition count into an aggregate's name, so the 5 here must stay
// equal to the one in Median, or the names asked for in main match no result.
std::string MedianOf(const char* name) { return std::string(name) + "/repeats:5_median"; }

} // namespace

int main(int argc, char** argv) {
    // The platform is chosen when QGuiApplication is built, so the default must be set before
    // that. A value already in the environment stays.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("%d screen texts; %ld processors\n", kTexts, sysconf(_SC_NPROCESSORS_ONLN));
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio(MedianOf("BM_LayoutOurs"), MedianOf("BM_LayoutQt"), "Screen text layout",
                        "our measure / QTextLayout, medians", 1.5);
    return 0;
}
