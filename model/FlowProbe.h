#pragma once

#include "FlowResults.h"
#include "GeneralData.h"
#include "PlotSink.h"

#include <memory>
#include <optional>
#include <vector>

namespace brelloc {

class ProbeIndex;

// The flow at one point of the flow region, all dimensionless.
struct ProbeValues {
    ModelPoint point;           // the point probed, in units of L
    ParameterPoint at;          // its parameter point in the strip
    double head = 0.0;          // h/L: the potential, 0 at the right drain, H/L at the left
    double pressureHead = 0.0;  // (h - y)/L: 0 on the free water table, positive below it
    double streamFunction = 0.0; // in units of k*L: -N/k * x on the water table
    // q/k = -grad(h): the specific discharge over the permeability, x to the
    // right, y upward; water flows from high head to low.
    ModelPoint specificDischarge;
};

// The values at a point of the strip (no inversion; any finite xi, eta).
// Empty where a value is not finite (at the inner end of a drain the
// discharge is unbounded).
std::optional<ProbeValues> ValuesAt(const GeneralData& data, ParameterPoint at);

// Probes the flow region: the image of the strip 0 <= xi <= 1,
// 0 <= eta <= kCoveredDepth, which lies below the free water table and the
// drains. The point is mapped back to the strip by Newton's method from the
// nearest node of a table of mapped points; points on the boundary count as
// inside to rounding. Empty for a point outside the region, a non-finite
// point, a point where the iteration does not converge, a point the net
// covers twice (the net folds over itself for N/k above 1) and a point where
// a value is not finite.
class FlowProbe {
public:
    explicit FlowProbe(const GeneralData& data);

    // Builds lookup tables (about a millisecond) that make each later probe
    // far faster; the answers stay the same to the bit. Worth it for more
    // than a few dozen points.
    void BuildIndex();

    std::optional<ProbeValues> At(ModelPoint point) const;
    // Only the parameter point, with the same rules.
    std::optional<ParameterPoint> Invert(ModelPoint point) const;
    // The parameter point found by Newton's method from start alone, with the
    // same test of convergence and of the strip; no search for other
    // preimages (ProbeGrid decides where that is safe).
    std::optional<ParameterPoint> InvertFrom(ModelPoint point, ParameterPoint start) const;
    // The values at a parameter point found for the point.
    std::optional<ProbeValues> ValuesFor(ModelPoint point, ParameterPoint at) const;

private:
    std::optional<ParameterPoint> NewtonFrom(ParameterPoint start, ModelPoint target) const;
    std::size_t NearestNode(ModelPoint point) const;
    // Newton's method from the centre of the cell when its box holds the
    // point; false where that finds a second preimage.
    bool TryCell(int i, int j, ModelPoint point, std::optional<ParameterPoint>& found) const;

    GeneralData data_;
    std::vector<ModelPoint> nodes_; // mapped nodes, column by column
    std::shared_ptr<const ProbeIndex> index_; // over nodes_, once built
};

// One probe; a FlowProbe keeps its table for many.
std::optional<ProbeValues> ProbeAt(const GeneralData& data, ModelPoint point);

} // namespace brelloc
