#include "ProbeGrid.h"

#include "FlowProbe.h"
#include "FlowResults.h"

#include <cmath>
#include <optional>
#include <vector>

namespace brelloc {

namespace {

// A neighbour's answer is kept only this far inside the strip (one column of
// the probe's table). Nearer its edges a point may have a second preimage
// within the full search's reach (the two sides of a drain's inner end) or a
// neighbour across the edge.
constexpr double kEdgeMargin = 0.02;

// From this many points on, the probe's lookup tables pay for themselves.
constexpr std::size_t kIndexedFrom = 64;

bool WellInside(ParameterPoint at)
{
    return at.xi >= kEdgeMargin && at.xi <= 1.0 - kEdgeMargin && at.eta >= kEdgeMargin &&
           at.eta <= kCoveredDepth - kEdgeMargin;
}

void Write(const ProbeGridValues& out, std::size_t k, const std::optional<ProbeValues>& values)
{
    if (!values) {
        out.head[k] = out.pressureHead[k] = out.streamFunction[k] = out.qx[k] = out.qy[k] = NAN;
        return;
    }
    out.head[k] = values->head;
    out.pressureHead[k] = values->pressureHead;
    out.streamFunction[k] = values->streamFunction;
    out.qx[k] = values->specificDischarge.x;
    out.qy[k] = values->specificDischarge.y;
}

} // namespace

void ProbeGrid(const GeneralData& data, const double* x, const double* y, std::size_t count,
               std::size_t rowLength, const ProbeGridValues& out)
{
    if (count == 0)
        return;
    FlowProbe probe(data);
    if (count > kIndexedFrom)
        probe.BuildIndex();
    // Beyond the valid range the net folds over itself: every point needs
    // the full search for a second preimage.
    const bool neighbourStarts = data.NK < 1.0;
    // The parameter point of each point of the previous and this row, where
    // it lies well inside the strip.
    std::vector<std::optional<ParameterPoint>> above(rowLength), current(rowLength);
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t column = rowLength > 0 ? k % rowLength : 0;
        if (column == 0 && k > 0)
            above.swap(current);
        const ModelPoint point{x[k], y[k]};
        std::optional<ParameterPoint> at;
        if (neighbourStarts) {
            const std::optional<ParameterPoint>& start =
                column > 0 && current[column - 1] ? current[column - 1] : above[column];
            if (start) {
                at = probe.InvertFrom(point, *start);
                if (at && !WellInside(*at))
                    at.reset();
            }
        }
        if (!at)
            at = probe.Invert(point);
        const std::optional<ProbeValues> values = at ? probe.ValuesFor(point, *at) : std::nullopt;
        Write(out, k, values);
        current[column] = values && WellInside(*at) ? at : std::nullopt;
    }
}

} // namespace brelloc
