// The probe: one point as the exporter probes it (the table built and
// searched through), many points through the lookup tables, and a grid
// whose points start from their neighbours' answers.
#include "FlowProbe.h"
#include "GeneralData.h"
#include "ProbeGrid.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace brelloc::bench {
namespace {

GeneralData StartUp()
{
    GeneralData data;
    InitDefaults(data);
    return data;
}

// A point below the water table, between the drains.
constexpr ModelPoint kInside{0.5, -0.3};

void ProbeOnePoint(benchmark::State& state)
{
    const GeneralData data = StartUp();
    for (auto _ : state)
        benchmark::DoNotOptimize(ProbeAt(data, kInside));
}
BENCHMARK(ProbeOnePoint)->Unit(benchmark::kMicrosecond);

// The search alone, without building the table: through every node and
// cell (0), or through the lookup tables (1).
void ProbeSearch(benchmark::State& state)
{
    FlowProbe probe(StartUp());
    if (state.range(0) == 1)
        probe.BuildIndex();
    for (auto _ : state)
        benchmark::DoNotOptimize(probe.At(kInside));
}
BENCHMARK(ProbeSearch)->Arg(0)->Arg(1)->ArgName("indexed")->Unit(benchmark::kMicrosecond);

void ProbeIndexBuild(benchmark::State& state)
{
    const GeneralData data = StartUp();
    for (auto _ : state) {
        FlowProbe probe(data);
        probe.BuildIndex();
        benchmark::DoNotOptimize(probe);
    }
}
BENCHMARK(ProbeIndexBuild)->Unit(benchmark::kMicrosecond);

// An n x n grid over the start-up figure window (-3..3); about half its
// points lie outside the flow region. Reports the time per point.
void ProbeGridOfPoints(benchmark::State& state)
{
    const GeneralData data = StartUp();
    const int n = int(state.range(0));
    std::vector<double> xs, ys;
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column) {
            xs.push_back(-3.0 + 6.0 * column / (n - 1));
            ys.push_back(3.0 - 6.0 * row / (n - 1));
        }
    const std::size_t count = xs.size();
    std::vector<double> a(count), b(count), c(count), d(count), e(count);
    for (auto _ : state)
        ProbeGrid(data, xs.data(), ys.data(), count, std::size_t(n),
                  {a.data(), b.data(), c.data(), d.data(), e.data()});
    state.counters["per_point"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate |
                                              benchmark::Counter::kInvert);
}
BENCHMARK(ProbeGridOfPoints)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brelloc::bench
