// Speed of the project report against pugixml on a generated project of 20,000 file entries.
//
// Ours: the full report with every section and the detail lines of every file block, built in
// memory and written to its file. pugixml: writing the same project's XML (the project file,
// parsed once beforehand) from its tree to a text, and that text to a file. Both files are
// written by the same atomic save, so the comparison is between making the two texts.
//
// Every timing is the median of 5 runs of one iteration each; the ratio (ours / pugixml) is
// printed at the end.
#include "importers/report/SetupReporter.h"
#include "model/document/DesignDoc.h"
#include "platform/AtomicWrite.h"
#include "settings/OSConditionManager.h"
#include "testsupport/TestRoots.h"

#include "common/bench/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr int kRuns = 5;
constexpr int kEntries = 20000;
constexpr const char* kMedian = "/iterations:1/repeats:5_median";

struct CBenchState {
    CTestRoots roots;
    std::unique_ptr<CDesignDoc> doc;
    pugi::xml_document xml;
    std::string projectFile;
};

// Made on first use and freed at the end of main, while everything it uses is still there, so
// that its temporary folder goes with it.
std::unique_ptr<CBenchState> g_state;

CBenchState& State() {
    if (!g_state) {
        g_state = std::make_unique<CBenchState>();
        CBenchState* s = g_state.get();
        std::filesystem::copy(std::string(VRK_BENCH_DATA_DIR), s->roots.MakeFolder("bin"),
                              std::filesystem::copy_options::recursive);
        s->doc = std::make_unique<CDesignDoc>();
        CDesignDoc& doc = *s->doc;
        doc.InitNewProject();
        char name[64];
        for (int i = 0; i < kEntries; ++i) {
            auto* file = new CSetupFileData;
            std::snprintf(name, sizeof name, "module%05d.dll", i);
            file->FileName = name;
            file->Source = "C:\\Projects\\Sample\\bin";
            file->FullName = file->Source + "\\" + name;
            file->Dest = "%AppFolder%\\bin";
            file->Desc = "Module & helpers <x86>";
            file->Size = uint64_t(i) * 37;
            file->TmCreate = file->TmModify = file->TmAccess = 1600000000 + i;
            file->UseTrueVer = 1;
            file->ProdVerMS = file->FileVerMS = (1u << 16) | 2;
            file->BuildConfigs = {"All"};
            file->Packages = {"Core"};
            COSConditionManager::SetAllOS(file->OSCond);
            (i % 10 ? doc.m_ArchiveFiles : doc.m_ExternalFiles).AddTail(file);
        }
        s->projectFile = s->roots / "Projects/Sample.vrk";
        std::filesystem::create_directories(s->roots / "Projects");
        if (!doc.WriteProjectFileCopy(s->projectFile))
            std::fprintf(stderr, "cannot write the project file\n");
        doc.SetPathName(s->projectFile);
        if (!s->xml.load_file(s->projectFile.c_str()))
            std::fprintf(stderr, "pugixml cannot read the project file\n");
    }
    return *g_state;
}

void BM_FullReport(benchmark::State& st) {
    CBenchState& s = State();
    for (auto _ : st) {
        CSetupReporter reporter(*s.doc);
        reporter.m_strReportPath = s.roots / "Reports/Sample_Report.htm";
        reporter.m_sections = CReportSections::All(1);
        if (!reporter.CreateReport())
            st.SkipWithError("the report was not written");
    }
}

void BM_SerialisePugixml(benchmark::State& st) {
    CBenchState& s = State();
    for (auto _ : st) {
        std::ostringstream text;
        s.xml.save(text, "\t", pugi::format_default, pugi::encoding_utf8);
        if (vrk::WriteFileAtomic(s.roots / "Reports/Sample.xml", text.str()))
            st.SkipWithError("the XML was not written");
    }
}

} // namespace

BENCHMARK(BM_FullReport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRuns);
BENCHMARK(BM_SerialisePugixml)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRuns);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto median = [](const char* name) { return std::string(name) + kMedian; };
    reporter.PrintRatio(median("BM_FullReport"), median("BM_SerialisePugixml"), "Report",
                        "full verbose report of 20,000 entries / pugixml writing the project's XML", 2.0);
    benchmark::Shutdown();
    g_state.reset();
    return 0;
}
