#pragma once

#include "FlowProbe.h"
#include "FlowResults.h"
#include "GeneralData.h"
#include "TravelTimes.h"

#include <optional>
#include <string>
#include <vector>

namespace brelloc {

// The results of a parameter set as one JSON object, keys in this order:
//
//   {"hl": ..., "nk": ...,
//    "water_table_top": {"x": ..., "y": ...},
//    "stagnation_point": {"x": ..., "y": ...} or null,
//    "divide": {"x": ..., "y": ...} or null,
//    "infiltration_to_left_drain": ..., "infiltration_to_right_drain": ...,
//    "left_drain_inner_end": {"x": ..., "y": ...} or null,
//    "right_drain_inner_end": {"x": ..., "y": ...} or null,
//    "valid": true or false,
//    "warnings": ["...", ...],
//    "probes": [{"x": ..., "y": ..., "head": ..., "stream_function": ...,
//                "pressure_head": ..., "specific_discharge": {"x": ..., "y": ...}}
//               or null, ...]}
//
// "valid" says whether the closed form describes the problem (N/k < 1);
// "warnings" holds the sentences about the results (ResultWarnings), an
// empty list when there is nothing to say. "probes" is there only when
// probes are given, one entry per probe in order, null for a point outside
// the flow region; it stays last, after the parameter set's own results.
// Numbers are in the shortest form that reads back to the same double; a
// quantity that does not exist (or a value that is not finite) is null. A
// result point that exists but lies beyond the range of a double has that
// coordinate null and "beyond_range": true after its coordinates. The text
// ends with a line end.
//
// With travel times (all in units of n L / k) the results add, after
// "valid",
//
//   "travel_time_to_left_drain": {"mean": ..., "p05": ..., "p25": ...,
//                                 "p50": ..., "p75": ..., "p95": ...} or null,
//   "travel_time_to_right_drain": the same,
//
// "warnings" adds TravelTimeWarnings' sentences after ResultWarnings', and
// each probe, after its specific discharge, "age", "source" ("water_table",
// "left_drain" or null), "time_to_drain" and "drain" ("left", "right" or
// null). A drain that takes no recharge has null; an infinite time is null,
// and so is its source or drain.
struct ResultsTravelTimes {
    TravelTimes distributions;
    // One per probe, in order; ignored for a probe outside the flow region.
    std::vector<PointTravelTimes> probes;
};

std::string ResultsJson(const GeneralData& data, const FlowResults& results,
                        const std::vector<std::optional<ProbeValues>>* probes = nullptr,
                        const ResultsTravelTimes* travelTimes = nullptr);

// Computes the results and, when probePoints is given, probes each point;
// with travelTimes also the travel times.
std::string ResultsJson(const GeneralData& data,
                        const std::optional<std::vector<ModelPoint>>& probePoints = std::nullopt,
                        bool travelTimes = false);

// One number as the JSON above writes it: shortest round-trip form, or null.
std::string JsonNumber(double value);

} // namespace brelloc
