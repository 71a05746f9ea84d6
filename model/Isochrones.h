#pragma once

#include "GeneralData.h"
#include "PlotSink.h"

#include <vector>

namespace brelloc {

// Lines of equal age of the water (units of n L / k) in the flow region the
// net covers. Each line joins the points of one age on neighbouring stream
// lines; the water from the water table and the water the left drain feeds
// give separate lines. A line stops where its stream lines reach a drain
// before that age, and below the covered depth.
struct IsochroneLine {
    double level = 0.0;
    std::vector<ModelPoint> points;
};

struct Isochrones {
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

// Empty outside the valid range and where there is no flow.
Isochrones ComputeIsochrones(const GeneralData& data);

} // namespace brelloc
