#pragma once

#include "GeneralData.h"
#include "PlotSink.h"

#include <optional>
#include <ostream>

#include "FlowResults.h"

namespace brelloc {

// A parameter set of the results' tables: H/L and N/k, the rest at their
// start-up values.
struct Case {
    double hl;
    double nk;
};

inline std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << "H/L " << c.hl << ", N/k " << c.nk;
}

inline GeneralData With(const Case& c)
{
    GeneralData data;
    InitDefaults(data);
    data.HL = c.hl;
    data.NK = c.nk;
    UpdateDerived(data);
    return data;
}

// Brute-force counterparts of the closed forms, built only from the four real
// field functions by central differences, for checking the results and the
// probe against something that shares no formula with them.

// Derivatives of the map at a parameter point: (dx/dxi, dy/dxi, dx/deta, dy/deta).
struct MapJacobian {
    double xXi = 0, yXi = 0, xEta = 0, yEta = 0;
};
MapJacobian JacobianByDifferences(const GeneralData& data, double xi, double eta);

// q/k = -grad h in the physical plane, from the differences of Potential and
// of the map.
ModelPoint DischargeByDifferences(const GeneralData& data, double xi, double eta);

// The rate of flow out of the region through a piece of its boundary, per
// unit of the parameter along it: the edge xi = 1 or xi = 0 (per unit eta)
// or the water table eta = 0 (per unit xi); positive out of the region.
double OutflowOnLeftDrainEdge(const GeneralData& data, double eta);
double OutflowOnRightDrainEdge(const GeneralData& data, double eta);
double OutflowOnWaterTable(const GeneralData& data, double xi);

} // namespace brelloc

namespace brelloc {

// The farthest point a drain's boundary reaches into the flow region, found by
// scanning MapX along the edge xi = 1 (left: its largest x) or xi = 0 (right:
// its smallest x) for eta from 0 to depth and refining the best sample by
// golden-section search.
ModelPoint DrainInnerEndByScan(const GeneralData& data, bool left, double depth = 4.0);

} // namespace brelloc

namespace brelloc {

// Travel time by Runge-Kutta (Dormand-Prince 5(4), adaptive) along the
// specific discharge from the differences above: the particle moves in the
// physical plane with dz/dt = q/k; its position is kept by its parameter
// point, where the boundaries are the straight edges xi = 0 (the right
// drain), xi = 1 (the left drain) and eta = 0 (the water table). Forward in
// time until it reaches a drain, backward until it reaches the water table or
// the left drain. The last step is shortened to land on the edge. Empty if it
// does not arrive within maxTime.
struct ReferenceArrival {
    double time = 0.0;
    ParameterPoint end;
};
std::optional<ReferenceArrival> TimeByRungeKutta(const GeneralData& data, ParameterPoint start,
                                                 bool backward, double maxTime = 1e4);

} // namespace brelloc
