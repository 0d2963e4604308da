// Expansion cost of a project-sized variable list over typical texts: a short path, and a
// long screen text that names many variables.
#include "model/base/SessionVariableManager.h"

#include <benchmark/benchmark.h>

namespace {

void FillProjectList(CSessionVariableManager& list, int count) {
    for (int i = 0; i < count; ++i) {
        const std::string name = "%Var" + std::to_string(i) + "%";
        // Every tenth value refers to a later variable, as folder defaults do.
        const std::string value = i % 10 == 0 && i + 1 < count ? "C:\\Base\\%Var" + std::to_string(i + 1) + "%"
                                                               : "value " + std::to_string(i);
        list.SetVariable(name, value, 10);
    }
}

void BM_ExpandPath(benchmark::State& state) {
    CSessionVariableManager list;
    FillProjectList(list, int(state.range(0)));
    const std::string text = "%Var0%\\Sub\\%Var7%\\file.txt";
    for (auto _ : state)
        benchmark::DoNotOptimize(list.ExpandSessionVariables(text));
}
BENCHMARK(BM_ExpandPath)->Arg(50)->Arg(200)->Arg(1000);

void BM_ExpandLongText(benchmark::State& state) {
    CSessionVariableManager list;
    FillProjectList(list, 200);
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "Some words of a screen text with %Var" + std::to_string(i % 250) + "% in it. ";
    for (auto _ : state)
        benchmark::DoNotOptimize(list.ExpandSessionVariables(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ExpandLongText);

} // namespace

BENCHMARK_MAIN();
