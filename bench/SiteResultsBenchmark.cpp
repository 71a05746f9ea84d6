// The results with site values against the results alone: reading the four
// values with their units, the ratio results and the answers in site units
// must stay within twice the time of the ratio results.
#include "ResultsJson.h"
#include "SiteJson.h"
#include "SiteResults.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace brelloc::bench {
namespace {

const std::vector<ModelPoint> kProbes = {{0.5, -0.25}, {0.2, -1.0}, {0.8, -0.1}};

GeneralData Ratios()
{
    GeneralData data;
    InitDefaults(data);
    data.HL = 0.025;
    data.NK = 0.5;
    UpdateDerived(data);
    return data;
}

void ResultsAlone(benchmark::State& state)
{
    const GeneralData data = Ratios();
    for (auto _ : state)
        benchmark::DoNotOptimize(ResultsJson(data, kProbes));
}
BENCHMARK(ResultsAlone)->Unit(benchmark::kMicrosecond);

void ResultsWithSiteValues(benchmark::State& state)
{
    GeneralData data;
    InitDefaults(data);
    for (auto _ : state) {
        const SiteParse site = ReadSite({"10cm", "4m", "0.1m/d", "0.2 m/d"});
        if (!site.Ok())
            state.SkipWithError(site.error.c_str());
        benchmark::DoNotOptimize(SiteResultsJson(data, site.values, kProbes));
    }
}
BENCHMARK(ResultsWithSiteValues)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brelloc::bench
