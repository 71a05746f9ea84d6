#pragma once

#include "FlowProbe.h"
#include "FlowResults.h"
#include "SiteResults.h"

#include <optional>
#include <string>
#include <vector>

namespace brelloc {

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
