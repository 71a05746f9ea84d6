/*
 * Builds the results JSON of a site by joining strings. SiteResultsJson computes the ratio results
 * with the site's H/L and N/k, and optionally the travel times and the probe values at the given
 * points. It lets ResultsJson write them, then reopens that object's closing brace to append a
 * "site" object written by SiteJson. SiteJson scales the same results, probes and travel times
 * into metres, cubic metres a day and days. Every optional value that is absent is written as
 * null.
 */
#include "SiteJson.h"

#include "ResultsJson.h"

namespace brelloc {

namespace {

std::string Point(const ModelPoint& p)
{
    return "{\"x\": " + JsonNumber(p.x) + ", \"y\": " + JsonNumber(p.y) + "}";
}

std::string Point(const std::optional<ModelPoint>& p)
{
    return p ? Point(*p) : "null";
}

std::string Days(const std::optional<double>& time, double daysPerUnit)
{
    // A time in model units times daysPerUnit: with n 0.3, L 20 m and k 0.5 m/day the factor is
    // 12, so a ratio time of 2.5 becomes 30 days.
    return time ? JsonNumber(*time * daysPerUnit) : "null";
}

std::string DaysDistribution(const std::optional<TravelTimeDistribution>& d, double daysPerUnit)
{
    if (!d)
        return "null";
    return "{\"mean\": " + Days(d->mean, daysPerUnit) + ", \"p05\": " + Days(d->p05, daysPerUnit) +
           ", \"p25\": " + Days(d->p25, daysPerUnit) + ", \"p50\": " + Days(d->p50, daysPerUnit) +
           ", \"p75\": " + Days(d->p75, daysPerUnit) + ", \"p95\": " + Days(d->p95, daysPerUnit) +
           "}";
}

std::string Probe(const SiteValues& site, const std::optional<ProbeValues>& values,
                  const PointTravelTimes* times, double daysPerUnit)
{
    // A probe point outside the flow region is written as null.
    if (!values)
        return "null";
    const SiteProbe p = ScaleProbe(site, *values);
    return "{\"x_m\": " + JsonNumber(p.point_m.x) + ", \"y_m\": " + JsonNumber(p.point_m.y) +
           ", \"head_m\": " + JsonNumber(p.head_m) +
           ", \"pressure_head_m\": " + JsonNumber(p.pressureHead_m) +
           ", \"pressure_kPa\": " + JsonNumber(p.pressure_kPa) +
           ", \"stream_function_m3_per_day_per_m\": " +
           JsonNumber(p.streamFunction_m3_per_day_per_m) +
           ", \"specific_discharge_m_per_day\": " + Point(p.specificDischarge_m_per_day) +
           (times ? ", \"age_days\": " + Days(times->age, daysPerUnit) +
                        ", \"time_to_drain_days\": " + Days(times->timeToDrain, daysPerUnit)
                  : std::string()) +
           "}";
}

} // namespace

std::string SiteJson(const SiteValues& site, const FlowResults& results,
                     const std::vector<std::optional<ProbeValues>>* probes,
                     const SiteTravelDays& days)
{
    // The factor is computed only with travel times; the 0.0 otherwise is never used, because
    // every days key is skipped then.
    const double daysPerUnit = days.times ? DaysPerTimeUnit(site, days.porosity) : 0.0;
    const SiteResults r = ScaleResults(site, results);
    std::string json =
        "{\"H_m\": " + JsonNumber(site.H_m) + ", \"L_m\": " + JsonNumber(site.L_m) +
        ", \"N_m_per_day\": " + JsonNumber(site.N_m_per_day) +
        ", \"k_m_per_day\": " + JsonNumber(site.k_m_per_day) +
        ",\n  \"water_table_top_m\": " + Point(r.waterTableTop_m) +
        ",\n  \"stagnation_point_m\": " + Point(r.stagnationPoint_m) +
        ",\n  \"divide_m\": " + Point(r.divide_m) +
        ",\n  \"left_drain_inner_end_m\": " + Point(r.leftDrainInnerEnd_m) +
        ",\n  \"right_drain_inner_end_m\": " + Point(r.rightDrainInnerEnd_m) +
        ",\n  \"infiltration_to_left_drain_m3_per_day_per_m\": " +
        JsonNumber(r.infiltrationToLeftDrain_m3_per_day_per_m) +
        ",\n  \"infiltration_to_right_drain_m3_per_day_per_m\": " +
        JsonNumber(r.infiltrationToRightDrain_m3_per_day_per_m);
    // The travel-time keys are written only when days.times is set, which SiteResultsJson does
    // only when a porosity is given.
    if (days.times)
        json += ",\n  \"travel_time_to_left_drain_days\": " +
                DaysDistribution(days.times->distributions.toLeftDrain, daysPerUnit) +
                ",\n  \"travel_time_to_right_drain_days\": " +
                DaysDistribution(days.times->distributions.toRightDrain, daysPerUnit);
    if (probes) {
        json += ",\n  \"probes\": [";
        for (std::size_t k = 0; k < probes->size(); ++k)
            json += (k == 0 ? "\n   " : ",\n   ") +
                    Probe(site, (*probes)[k],
                          days.times && k < days.times->probes.size() ? &days.times->probes[k]
                                                                       : nullptr,
                          daysPerUnit);
        // An empty list closes on the same line as "[".
        json += probes->empty() ? "]" : "\n  ]";
    }
    return json + "}";
}

std::string SiteResultsJson(const GeneralData& data, const SiteValues& site,
                            const std::optional<std::vector<ModelPoint>>& probePoints,
                            bool travelTimes, std::optional<double> porosity)
{
    const GeneralData ratios = WithSiteRatios(data, site);
    const FlowResults results = ComputeResults(ratios);
    std::optional<ResultsTravelTimes> times;
    // Its probe list starts empty and is filled below, in step with `probes`.
    if (travelTimes)
        times = ResultsTravelTimes{ComputeTravelTimes(ratios), {}};
    std::vector<std::optional<ProbeValues>> probes;
    if (probePoints) {
        probes.reserve(probePoints->size());
        // The FlowProbe is built only when there is at least one point to read.
        if (!probePoints->empty()) {
            const FlowProbe probe(ratios);
            for (const ModelPoint& point : *probePoints) {
                probes.push_back(probe.At(point));
                // A point outside the region still gets a default PointTravelTimes entry, so the
                // two lists keep the same indices.
                if (times)
                    times->probes.push_back(probes.back()
                                                ? TravelTimesAt(ratios, probes.back()->at)
                                                : PointTravelTimes{});
            }
        }
    }
    // Without probe points, "probes" is left out of both objects; an empty list given still writes
    // an empty array.
    const auto* listed = probePoints ? &probes : nullptr;
    // The ratio results' object, closed again after "site".
    std::string json = ResultsJson(ratios, results, listed, times ? &*times : nullptr);
    // This takes the last '}' in the text, the closing brace of ResultsJson's object. Everything
    // from there on is erased, and the brace is written again after "site".
    const std::size_t close = json.rfind('}');
    json.erase(close);
    SiteTravelDays days;
    // Site days need both travel times and a porosity; otherwise the default SiteTravelDays, with
    // no times, leaves them out.
    if (times && porosity)
        days = SiteTravelDays{&*times, *porosity};
    return json + ",\n \"site\": " + SiteJson(site, results, listed, days) + "}\n";
}

} // namespace brelloc
