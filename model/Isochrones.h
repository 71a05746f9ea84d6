#pragma once

#include "GeneralData.h"
#include "PlotSink.h"
#include "SiteResults.h"

#include <optional>
#include <string>
#include <vector>

namespace brelloc {

// Lines of equal age of the water (units of n L / k) in the flow region the
// net covers. Each line joins the points of one age on neighbouring stream
// lines; the water from the water table and the water the left drain feeds
// give separate lines. A line stops where its stream lines reach a drain
// before that age, and below the covered depth.
// The unit the ages of the lines are chosen and written in: n L / k, or
// years where site values and an effective porosity make n L / k a length
// of time.
struct IsochroneUnit {
    double yearsPerUnit = 0.0; // one n L / k in years; 0: ages in n L / k
    bool InYears() const { return yearsPerUnit > 0.0; }
};

// Years with site values and a porosity (0 < n <= 1), otherwise n L / k.
IsochroneUnit IsochroneUnitOf(const SiteValues* site, std::optional<double> porosity);

// The legend's title: "Age, n L/k:" or "Age, years:".
std::string IsochroneLegendTitle(IsochroneUnit unit);

struct IsochroneLine {
    double level = 0.0; // the age, in the unit of the lines
    std::vector<ModelPoint> points;
};

struct Isochrones {
    IsochroneUnit unit;         // the unit of the levels
    std::vector<double> levels; // the ages drawn, ascending; each has a line
    std::vector<IsochroneLine> lines;
};

// The most levels a figure shows.
constexpr int kMostIsochroneLevels = 12;

// 1, 2 and 5 times the powers of ten from the first at or above smallest up
// to largest, at most kMostIsochroneLevels of them.
std::vector<double> IsochroneLevels(double smallest, double largest);

// The smallest age the figure resolves: the time the water needs, at the
// rate the recharge or the drains drive it (N/k or H/L, whichever is larger),
// to cross one hundredth of the figure's width (2 Xmax/L).
double SmallestResolvedAge(const GeneralData& data);

// Empty outside the valid range and where there is no flow. The levels are
// round (IsochroneLevels) in the unit given: in years, 1, 2 and 5 times a
// power of ten years, traced at their age in n L / k.
Isochrones ComputeIsochrones(const GeneralData& data, IsochroneUnit unit = {});

} // namespace brelloc
