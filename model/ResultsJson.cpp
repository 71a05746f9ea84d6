/*
 * Writes a parameter set's results, optional travel times and optional probe readings as one JSON
 * text, concatenated key by key in a fixed order. JsonNumber is the single path for numbers and
 * turns non-finite values into null, while JsonString escapes each string. The second ResultsJson
 * computes results, probe values and travel times from the data and hands them to the first, which
 * does all the writing. Probe readings and per-probe travel times are paired by index.
 */
#include "ResultsJson.h"

#include "NumberFormat.h"
#include "ResultWarnings.h"

#include <cmath>

namespace brelloc {

std::string JsonNumber(double value)
{
    // NaN and both infinities become null, since JSON has no literal for them.
    if (!std::isfinite(value))
        return "null";
    if (value == 0.0)
        return "0"; // also for -0, which reads back as the same number
    return FormatShortest(value);
}

namespace {

std::string Vector(const ModelPoint& p)
{
    return "{\"x\": " + JsonNumber(p.x) + ", \"y\": " + JsonNumber(p.y) + "}";
}

// A result point: one that exists but lies beyond the range of a double has
// that coordinate infinite; it is written null and the point says so.
std::string Point(const ModelPoint& p)
{
    // A point with both coordinates finite is a plain vector; otherwise its infinite coordinate is
    // null and the beyond_range flag marks it.
    if (!std::isinf(p.x) && !std::isinf(p.y))
        return Vector(p);
    return "{\"x\": " + JsonNumber(p.x) + ", \"y\": " + JsonNumber(p.y) +
           ", \"beyond_range\": true}";
}

std::string Point(const std::optional<ModelPoint>& p)
{
    return p ? Point(*p) : "null";
}

// A JSON string: quotes, backslashes and control characters escaped.
std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        // Bytes from 0x80 up pass through unchanged, so UTF-8 text stays as it is; the unsigned
        // cast keeps them out of the control branch even where char is signed.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[(c >> 4) & 0xf];
            out += kHex[c & 0xf];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The sentences of ResultWarnings and, with travel times, theirs.
std::string Warnings(const FlowResults& results, const TravelTimes* times)
{
    std::vector<std::string> warnings = ResultWarnings(results);
    // Travel-time sentences always follow the result sentences; with none at all the text is "[]".
    if (times)
        for (const std::string& warning : TravelTimeWarnings(*times))
            warnings.push_back(warning);
    std::string json = "[";
    for (std::size_t k = 0; k < warnings.size(); ++k)
        json += (k == 0 ? "" : ", ") + JsonString(warnings[k]);
    return json + "]";
}

// --- Travel times ---------------------------------------------------------
std::string Name(const char* name)
{
    // An empty name becomes null instead of an empty string.
    return *name ? JsonString(name) : "null";
}

std::string Time(const std::optional<double>& time)
{
    return time ? JsonNumber(*time) : "null";
}

std::string Distribution(const std::optional<TravelTimeDistribution>& d)
{
    // A missing distribution is null. The mean goes through Time, so an absent mean is null while
    // the quantiles are written as numbers.
    if (!d)
        return "null";
    return "{\"mean\": " + Time(d->mean) + ", \"p05\": " + JsonNumber(d->p05) +
           ", \"p25\": " + JsonNumber(d->p25) + ", \"p50\": " + JsonNumber(d->p50) +
           ", \"p75\": " + JsonNumber(d->p75) + ", \"p95\": " + JsonNumber(d->p95) + "}";
}

std::string TravelTimeKeys(const TravelTimes& times)
{
    return ",\n \"travel_time_to_left_drain\": " + Distribution(times.toLeftDrain) +
           ",\n \"travel_time_to_right_drain\": " + Distribution(times.toRightDrain);
}

std::string PointTimeKeys(const PointTravelTimes& times)
{
    return ", \"age\": " + Time(times.age) + ", \"source\": " + Name(SourceName(times.source)) +
           ", \"time_to_drain\": " + Time(times.timeToDrain) +
           ", \"drain\": " + Name(DrainName(times.drain));
}
// --- end of travel times ---------------------------------------------------

std::string Probe(const std::optional<ProbeValues>& values, const PointTravelTimes* times)
{
    if (!values)
        return "null";
    return "{\"x\": " + JsonNumber(values->point.x) + ", \"y\": " + JsonNumber(values->point.y) +
           ", \"head\": " + JsonNumber(values->head) +
           ", \"stream_function\": " + JsonNumber(values->streamFunction) +
           ", \"pressure_head\": " + JsonNumber(values->pressureHead) +
           ", \"specific_discharge\": " + Vector(values->specificDischarge) +
           (times ? PointTimeKeys(*times) : std::string()) + "}";
}

} // namespace

std::string ResultsJson(const GeneralData& data, const FlowResults& results,
                        const std::vector<std::optional<ProbeValues>>* probes,
                        const ResultsTravelTimes* travelTimes)
{
    std::string json = "{\"hl\": " + JsonNumber(data.HL) + ", \"nk\": " + JsonNumber(data.NK) +
                       ",\n \"water_table_top\": " + Point(results.waterTableTop) +
                       ",\n \"stagnation_point\": " + Point(results.stagnationPoint) +
                       ",\n \"divide\": " + Point(results.divide) +
                       ",\n \"infiltration_to_left_drain\": " +
                       JsonNumber(results.infiltrationToLeftDrain) +
                       ",\n \"infiltration_to_right_drain\": " +
                       JsonNumber(results.infiltrationToRightDrain) +
                       ",\n \"left_drain_inner_end\": " + Point(results.leftDrainInnerEnd) +
                       ",\n \"right_drain_inner_end\": " + Point(results.rightDrainInnerEnd) +
                       ",\n \"valid\": " + (results.valid ? "true" : "false");
    // Travel-time keys go between "valid" and "warnings", as the key order requires.
    if (travelTimes)
        json += TravelTimeKeys(travelTimes->distributions);
    json += ",\n \"warnings\": " +
            Warnings(results, travelTimes ? &travelTimes->distributions : nullptr);
    if (probes) {
        json += ",\n \"probes\": [";
        // A probe gets travel-time keys only if travel times were given and hold an entry at its
        // index.
        for (std::size_t k = 0; k < probes->size(); ++k)
            json += (k == 0 ? "\n  " : ",\n  ") +
                    Probe((*probes)[k], travelTimes && k < travelTimes->probes.size()
                                            ? &travelTimes->probes[k]
                                            : nullptr);
        // An empty list closes on the same line; otherwise the bracket goes on its own line.
        json += probes->empty() ? "]" : "\n ]";
    }
    json += "}\n";
    return json;
}

std::string ResultsJson(const GeneralData& data,
                        const std::optional<std::vector<ModelPoint>>& probePoints,
                        bool travelTimes)
{
    const FlowResults results = ComputeResults(data);
    std::optional<ResultsTravelTimes> times;
    // Per-probe times start empty and are filled in below, one per probe.
    if (travelTimes)
        times = ResultsTravelTimes{ComputeTravelTimes(data), {}};
    // Without probe points the "probes" key is left out entirely; an empty list instead writes
    // "probes": [].
    if (!probePoints)
        return ResultsJson(data, results, nullptr, times ? &*times : nullptr);
    std::vector<std::optional<ProbeValues>> probes;
    probes.reserve(probePoints->size());
    if (!probePoints->empty()) {
        // The FlowProbe is built once for all points, and only when there are points.
        const FlowProbe probe(data);
        for (const ModelPoint& point : *probePoints) {
            probes.push_back(probe.At(point));
            // A point outside the region still gets an empty PointTravelTimes, so each time stays
            // at the same index as its probe.
            if (times)
                times->probes.push_back(probes.back() ? TravelTimesAt(data, probes.back()->at)
                                                      : PointTravelTimes{});
        }
    }
    return ResultsJson(data, results, &probes, times ? &*times : nullptr);
}

} // namespace brelloc
