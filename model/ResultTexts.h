#pragma once

#include "FlowProbe.h"
#include "TravelTimes.h"
#include "FlowResults.h"
#include "SiteResults.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace brelloc {

// Every number and word a user reads about the results and the probe: the
// window, the printed report, the exporter's messages and the browser edition
// all take their texts from here, so that the same values read the same
// everywhere.

// The word for a quantity that does not exist.
inline constexpr const char* kNoneText = "none";

// The word for a coordinate of a point that exists but lies beyond the range
// of a double (the model holds it as +-infinity).
inline constexpr const char* kBeyondRangeText = "too far out";

// A number of the results or the probe with three decimals, as the grid
// shows its values; one of 10000 or more (after rounding) in exponent form
// with three significant digits (one from 1e100 on), so that it keeps to its
// cell. "-0.000" is written "0.000"; +-infinity is kBeyondRangeText, NaN
// kNoneText.
std::string ResultNumber(double value);

// A row of the results: a label and two values. A point shows its x/L and
// y/L; the infiltration row the left and the right drain's share. A point
// that does not exist shows kNoneText and an empty second value.
struct ResultRow {
    const char* label;
    std::string first;
    std::string second;
};

// The ratio results: divide, stagnation point, top of the water table and
// the two drains' shares of the infiltration. (A stagnation point whose x is
// beyond the range of a double shows kBeyondRangeText.)
constexpr int kResultRows = 4;
std::array<ResultRow, kResultRows> ResultRows(const FlowResults& results);

// The drains: the left and the right drain's inner end, and whether the
// values lie in the closed form's valid range ("yes" / "no", second empty).
constexpr int kDrainRows = 3;
std::array<ResultRow, kDrainRows> DrainRows(const FlowResults& results);

// The sentences about the results (today only the valid range) joined by a
// space; empty when there is nothing to say.
std::string ValidityText(const FlowResults& results);

// What the results block's validity page says where the values are valid.
inline constexpr const char* kValidText =
    "N/k < 1: the closed form describes the problem for these values.";

// The results as the printed report lists them, one line each: "Divide:
// x/L = 0.199, y/L = 0.341", "Stagnation point: x/L = -0.173", ...
std::vector<std::string> ReportResultLines(const FlowResults& results);

// The drains' lines of the printed report: the two inner ends, then
// "Valid range, N/k < 1: yes" (or "no").
std::vector<std::string> ReportDrainLines(const FlowResults& results);

// The probe's reading at a model point: the point and its flow values, or
// the point and "outside the flow region" where values is empty.
inline constexpr const char* kOutsideText = "outside the flow region";
std::string ProbeReading(ModelPoint point, const std::optional<ProbeValues>& values);

// --- Travel times ---------------------------------------------------------
// What the probe adds with "Travel times" checked: the age and where the
// water entered, the time to drain and which drain, in units of n L/k;
// "infinite" for a time that has no end (on the dividing stream line), and
// "none" for both outside the valid range or without flow.
inline constexpr const char* kInfiniteText = "infinite";
// With daysPerUnit (n L / k in days, site values and a porosity given) the
// times are in days and years instead: "age 272.6 d (0.7464 yr) ...".
std::string TravelTimesReading(const PointTravelTimes& times,
                               std::optional<double> daysPerUnit = std::nullopt);
// A time in units of n L / k in days and years: "73.46 d (0.2011 yr)".
std::string DaysAndYears(double time, double daysPerUnit);
// The "Travel times" rows in days and years, as lines:
// "Left drain median 73.46 d (0.2011 yr), mean 73.90 d (0.2023 yr)";
// kNoneText or kInfiniteText as the rows have them.
std::vector<std::string> TravelTimeDaysLines(const TravelTimes& times, double daysPerUnit);
// The rows of the "Travel days" page (site values and a porosity given):
// each drain's median and mean in days, then the same in years, values as
// the site answers write them ("73.46"); kNoneText where a drain takes no
// recharge, kInfiniteText for an infinite mean. The window shows them on its
// "Travel days" page, the browser edition below the "Travel times" rows.
constexpr int kTravelDaysRows = 4;
std::array<ResultRow, kTravelDaysRows> TravelDaysRows(const TravelTimes& times, double daysPerUnit);

// The rows "Travel times" gives the results: each drain's median and mean
// travel time of its recharge, in units of n L/k; kNoneText where a drain
// takes no recharge (or outside the valid range), kInfiniteText for an
// infinite mean (H/L 0).
constexpr int kTravelTimeRows = 2;
std::array<ResultRow, kTravelTimeRows> TravelTimeRows(const TravelTimes& times);
// The same rows as the lines of the report's "Travel times" block:
// "Left drain median, mean: 0.8840, 1.234 n L/k" (kNoneText alone where the
// drain takes no recharge); with site values and a porosity (daysPerUnit,
// days per n L/k) then TravelTimeDaysLines, as the window's "Travel days"
// rows give them.
std::vector<std::string> TravelTimeReportLines(const TravelTimes& times,
                                               std::optional<double> daysPerUnit = std::nullopt);
// --- end of travel times ---------------------------------------------------
// The answers in site units (metres, m3/day per metre of drain, kPa).
// A site answer with four significant digits and a full stop as decimal
// point whatever the locale ("20.00", "0.01996", "1.234e-07"); "0" for zero.
std::string SiteNumber(double value);

// The inputs as one line: "H 2.000 m, L 20.00 m, N 0.001000 m/day, k 0.5000 m/day".
std::string SiteInputLine(const SiteValues& site);
// The ratios they give, at full precision: "H/L 0.1, N/k 0.002".
std::string SiteRatioLine(const SiteValues& site);

// One answer: a label and its text in site units.
struct SiteAnswer {
    std::string label;
    std::string value;
};

// The answers in site units, in the order the window and the report show
// them: divide, stagnation point, water-table top, the drains' inner ends
// and the drains' shares (m3/day per metre and l/s per 100 m of drain).
std::vector<SiteAnswer> SiteAnswers(const SiteValues& site, const FlowResults& results);

// The lines of the report's "Site" block: the inputs, the ratios, then
// "label  value" per answer.
std::vector<std::string> SiteReportLines(const SiteValues& site, const FlowResults& results);

// The probe's reading in metres and kPa, or the point and "outside the flow
// region".
std::string SiteProbeReading(const SiteValues& site, ModelPoint pointM,
                             const std::optional<ProbeValues>& values);

} // namespace brelloc
