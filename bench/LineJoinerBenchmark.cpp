// Joining the segments into lines against the trace it follows: the joining
// should cost no more than the trace, that is, the joined trace at most twice
// the trace alone.
#include "CountingSink.h"
#include "FlowNetTracer.h"
#include "GeneralData.h"
#include "LineJoiner.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace brelloc::bench {
namespace {

GeneralData JoinParameters(double xmaxL, int squares)
{
    GeneralData data;
    InitDefaults(data);
    data.XmaxL = xmaxL;
    data.Squares = squares;
    UpdateDerived(data);
    return data;
}

// The trace alone, as the outputs that draw segments see it.
void TraceOnly(benchmark::State& state, GeneralData data)
{
    CountingSink sink;
    for (auto _ : state) {
        FlowNetTracer::Trace(data, sink);
        benchmark::DoNotOptimize(sink.segments);
    }
}

// The same trace into a joiner (reused, as a window redrawing would), and the
// lines formed.
void TraceAndJoin(benchmark::State& state, GeneralData data)
{
    LineJoiner joiner(data.XmaxL);
    std::size_t lines = 0;
    for (auto _ : state) {
        joiner.Restart();
        FlowNetTracer::Trace(data, joiner);
        lines = joiner.Finish().lines.size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}

const GeneralData kJoinDefaults = JoinParameters(3.0, 10);
const GeneralData kJoinWorstCase = JoinParameters(40.0, 20);

BENCHMARK_CAPTURE(TraceOnly, defaults, kJoinDefaults)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TraceAndJoin, defaults, kJoinDefaults)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TraceOnly, worst_case, kJoinWorstCase)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TraceAndJoin, worst_case, kJoinWorstCase)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brelloc::bench
