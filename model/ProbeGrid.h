#pragma once

#include "GeneralData.h"

#include <cstddef>

namespace brelloc {

// Where ProbeGrid writes the values of each point: five arrays of the
// points' length. A point outside the flow region gets NaN in all five.
struct ProbeGridValues {
    double* head;
    double* pressureHead;
    double* streamFunction;
    double* qx; // the specific discharge over k, to the right
    double* qy; // and upward
};

// Probes count points (x[k], y[k]) laid out as rows of rowLength points, in
// the order of a C array (a grid's rows, or one row of scattered points).
// Each point is inverted as FlowProbe::At inverts it, except that where the
// closed form holds (N/k < 1, where the net covers no point twice) a point
// first tries Newton's method from its neighbour's parameter point (the
// previous point of its row, or the point above it) and keeps that answer
// when it lies well inside the strip: there it is the only preimage, and
// the values agree with FlowProbe::At's to rounding. Points near the strip's
// edges, outside the region, and the first point of all take the full search.
void ProbeGrid(const GeneralData& data, const double* x, const double* y, std::size_t count,
               std::size_t rowLength, const ProbeGridValues& out);

} // namespace brelloc
