#pragma once

#include "FlowProbe.h"
#include "FlowResults.h"
#include "GeneralData.h"
#include "ResultsJson.h"
#include "SiteResults.h"

#include <optional>
#include <string>
#include <vector>

namespace brelloc {

// The "site" object of the results JSON, keys in this order:
//
//   {"H_m": ..., "L_m": ..., "N_m_per_day": ..., "k_m_per_day": ...,
//    "water_table_top_m": {"x": ..., "y": ...},
//    "stagnation_point_m", "divide_m", "left_drain_inner_end_m",
//    "right_drain_inner_end_m": {"x": ..., "y": ...} or null,
//    "infiltration_to_left_drain_m3_per_day_per_m": ...,
//    "infiltration_to_right_drain_m3_per_day_per_m": ...,
//    "probes": [{"x_m", "y_m", "head_m", "pressure_head_m", "pressure_kPa",
//                "stream_function_m3_per_day_per_m",
//                "specific_discharge_m_per_day": {"x": ..., "y": ...}} or null, ...]}
//
// "probes" only when probes are given. Numbers as in the rest of the JSON.
//
// With travel times in days (a porosity given), after the infiltrations
//   "travel_time_to_left_drain_days", "travel_time_to_right_drain_days":
//       {"mean", "p05", "p25", "p50", "p75", "p95"} or null,
// and each probe adds "age_days" and "time_to_drain_days" (null where
// infinite): the ratio times times n L / k.
struct SiteTravelDays {
    const ResultsTravelTimes* times = nullptr; // probes in the order of `probes`
    double porosity = 0.0;
};
std::string SiteJson(const SiteValues& site, const FlowResults& results,
                     const std::vector<std::optional<ProbeValues>>* probes,
                     const SiteTravelDays& days = {});

// The whole results JSON of a site: the ratio results of `data` with the
// site's ratios (every key of ResultsJson), then "site". The probe points
// are in units of L, as the ratio results list them.
// With travelTimes the ratio results carry their travel times as ResultsJson
// writes them; a porosity adds them in days to "site" as well.
std::string SiteResultsJson(const GeneralData& data, const SiteValues& site,
                            const std::optional<std::vector<ModelPoint>>& probePoints,
                            bool travelTimes = false,
                            std::optional<double> porosity = std::nullopt);

} // namespace brelloc
