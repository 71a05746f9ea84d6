#pragma once

#include "FlowProbe.h"
#include "FlowResults.h"
#include "GeneralData.h"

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
std::string ResultsJson(const GeneralData& data, const FlowResults& results,
                        const std::vector<std::optional<ProbeValues>>* probes = nullptr);

// Computes the results and, when probePoints is given, probes each point.
std::string ResultsJson(const GeneralData& data,
                        const std::optional<std::vector<ModelPoint>>& probePoints = std::nullopt);

// One number as the JSON above writes it: shortest round-trip form, or null.
std::string JsonNumber(double value);

} // namespace brelloc
