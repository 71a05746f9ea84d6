// Travel times: the results' distributions, one probe's age and time to
// drain, and the isochrones of the start-up values.
#include "FlowProbe.h"
#include "Isochrones.h"
#include "ResultsJson.h"
#include "TravelTimes.h"

#include <benchmark/benchmark.h>

namespace brelloc::bench {
namespace {

GeneralData StartUp()
{
    GeneralData data;
    InitDefaults(data);
    UpdateDerived(data);
    return data;
}

void TravelTimeDistributions(benchmark::State& state)
{
    const GeneralData data = StartUp();
    for (auto _ : state) {
        const TravelTimes times = ComputeTravelTimes(data);
        benchmark::DoNotOptimize(times.toRightDrain);
    }
}
BENCHMARK(TravelTimeDistributions)->Unit(benchmark::kMillisecond);

// What --travel-times adds to the exporter's work: the whole results text
// with the distributions.
void ResultsWithTravelTimes(benchmark::State& state)
{
    const GeneralData data = StartUp();
    for (auto _ : state) {
        const std::string json = ResultsJson(data, std::nullopt, true);
        benchmark::DoNotOptimize(json.data());
    }
}
BENCHMARK(ResultsWithTravelTimes)->Unit(benchmark::kMillisecond);

// The exporter's example probe, (0.5, -0.5): its age and its time to drain.
void ProbeAgeAndTimeToDrain(benchmark::State& state)
{
    const GeneralData data = StartUp();
    const ParameterPoint at = ProbeAt(data, {0.5, -0.5})->at;
    for (auto _ : state) {
        const PointTravelTimes times = TravelTimesAt(data, at);
        benchmark::DoNotOptimize(times.age);
    }
}
BENCHMARK(ProbeAgeAndTimeToDrain)->Unit(benchmark::kMillisecond);

void StartUpIsochrones(benchmark::State& state)
{
    const GeneralData data = StartUp();
    for (auto _ : state) {
        const Isochrones isochrones = ComputeIsochrones(data);
        benchmark::DoNotOptimize(isochrones.lines.data());
    }
}
BENCHMARK(StartUpIsochrones)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brelloc::bench
