#pragma once

#include "FlowResults.h"
#include "GeneralData.h"

#include <optional>

namespace brelloc {

// Travel times of the water, in units of n L / k (n the effective porosity):
// multiplied by n L / k they are times in the units of k. Along a stream line
// only the potential changes, and the time grows by |z'|^2 / |w'|^2 per unit
// of it (the pore velocity is the specific discharge over n).

// Where the water at a point entered the flow region.
enum class WaterSource { None, WaterTable, LeftDrain };
// Which drain the water at a point leaves by.
enum class Drain { None, Left, Right };

// "water_table", "left_drain"; "left", "right"; "" for None.
const char* SourceName(WaterSource source);
const char* DrainName(Drain drain);

// The times of one point. A time that is infinite (on the dividing stream
// line, or at H/L 0 along the line that runs down for ever) is empty, and so
// is its source or drain; the other one stays.
struct PointTravelTimes {
    std::optional<double> age;          // since the water entered
    WaterSource source = WaterSource::None;
    std::optional<double> timeToDrain;  // until it leaves
    Drain drain = Drain::None;
};

// The times at a point of the strip (0 <= xi <= 1, eta >= 0). Everything is
// empty outside the closed form's valid range and where there is no flow.
PointTravelTimes TravelTimesAt(const GeneralData& data, ParameterPoint at);

// The distribution of the times the recharge needs to reach one drain; the
// recharge enters uniformly in x over the water table. pNN is the time below
// which NN percent of the drain's recharge arrives.
struct TravelTimeDistribution {
    std::optional<double> mean; // empty where it is infinite (H/L 0)
    double p05 = 0.0, p25 = 0.0, p50 = 0.0, p75 = 0.0, p95 = 0.0;
};

struct TravelTimes {
    // Empty where the drain takes no recharge, outside the valid range and
    // where a time could not be formed.
    std::optional<TravelTimeDistribution> toLeftDrain;
    std::optional<TravelTimeDistribution> toRightDrain;
    // At H/L 0 the dividing stream line runs down for ever and the times
    // near it grow without bound: both means are infinite.
    bool meansInfinite = false;
};

TravelTimes ComputeTravelTimes(const GeneralData& data);

// The time from the water table at x (0 < x < 1) to the drain the water
// reaches; empty on the dividing stream line and outside the valid range.
std::optional<double> TravelTimeFromWaterTable(const GeneralData& data, double x);

// The x of the water table whose time is the quantile `fraction` of a drain's
// distribution (the times grow monotonically from the drain's end of the
// water table towards the divide). Empty where the drain takes no recharge.
std::optional<double> QuantileEntryX(const GeneralData& data, Drain drain, double fraction);

} // namespace brelloc
