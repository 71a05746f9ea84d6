#pragma once

#include "FlowNetTracer.h"
#include "GeneralData.h"
#include "PlotSink.h"

namespace brelloc {

// The twelve corner values of a cell, corners counter-clockwise from
// (i, j): 1 (i, j), 2 (i+1, j), 3 (i+1, j+1), 4 (i, j+1).
struct Cell {
    double f[4];
    double x[4];
    double y[4];
    // The cell to the left emits a level along the edge 1-4 that both share
    // (only with H/L 0): this cell leaves that segment out.
    bool leftEdgeDrawn = false;
};

// Where level crosses edge (a, a+1) of the cell: interpolated between the
// corners' mapped points, linearly in the field value.
inline ModelPoint EdgeCrossing(const Cell& cell, double level, int a)
{
    const int b = (a + 1) & 3;
    const double fa = cell.f[a];
    const double fb = cell.f[b];
    return {cell.x[a] + (level - fa) * (cell.x[b] - cell.x[a]) / (fb - fa),
            cell.y[a] + (level - fa) * (cell.y[b] - cell.y[a]) / (fb - fa)};
}

// The exact tests for one level: corner hits 1 to 4, then crossings of the
// edges (1, 2), (2, 3), (3, 4), (4, 1), keeping the first two candidates; a
// segment only if both lie inside the window. `places` tells where on the
// cell its ends lie.
inline bool LevelSegment(const GeneralData& data, const Cell& cell, double level, ModelPoint& p,
                         ModelPoint& q, SegmentPlaces& places)
{
    const double* f = cell.f;
    // A cell of constant value on the level (no flow at all: the field is 0
    // everywhere) has no line through it to draw.
    if (f[0] == level && f[1] == level && f[2] == level && f[3] == level)
        return false;
    ModelPoint candidate[2];
    CellPlace at[2];
    int count = 0;
    for (int m = 0; m < 4 && count < 2; ++m) {
        if (f[m] == level) {
            at[count] = static_cast<CellPlace>(static_cast<int>(CellPlace::LowerLeft) + m);
            candidate[count++] = {cell.x[m], cell.y[m]};
        }
    }
    // Corners 1 and 4 alone on the level: the segment is the left edge.
    if (cell.leftEdgeDrawn && count == 2 && f[0] == level && f[3] == level && f[1] != level &&
        f[2] != level)
        return false;
    for (int a = 0; a < 4 && count < 2; ++a) {
        const int b = (a + 1) & 3;
        if ((f[a] < level && level < f[b]) || (f[a] > level && level > f[b])) {
            at[count] = static_cast<CellPlace>(a);
            candidate[count++] = EdgeCrossing(cell, level, a);
        }
    }
    if (count < 2 || !WindowTest(data, candidate[0]) || !WindowTest(data, candidate[1]))
        return false;
    p = candidate[0];
    q = candidate[1];
    places = {at[0], at[1]};
    return true;
}

// The same for a cell whose four field values are finite, the common case,
// written for speed: which edges a level crosses follows the field, so they
// are found without branches.
inline bool FiniteLevelSegment(const GeneralData& data, const Cell& cell, double level,
                               ModelPoint& p, ModelPoint& q, SegmentPlaces& places)
{
    const double* f = cell.f;
    if ((f[0] == level) | (f[1] == level) | (f[2] == level) | (f[3] == level))
        return LevelSegment(data, cell, level, p, q, places); // a corner hit: rare
    // With no corner on the level and every value finite, an edge is crossed
    // exactly where one end lies below the level and the other does not.
    const unsigned below = static_cast<unsigned>(f[0] < level) |
                           static_cast<unsigned>(f[1] < level) << 1 |
                           static_cast<unsigned>(f[2] < level) << 2 |
                           static_cast<unsigned>(f[3] < level) << 3;
    const unsigned crossed = below ^ ((below >> 1) | ((below & 1u) << 3));
    const unsigned rest = crossed & (crossed - 1);
    if (rest == 0)
        return false; // fewer than two crossings
    // The first two crossed edges in edge order: the lowest set bits.
    static constexpr int kLowestBit[16] = {0, 0, 1, 0, 2, 0, 1, 0, 3, 0, 1, 0, 2, 0, 1, 0};
    const int firstEdge = kLowestBit[crossed];
    const int secondEdge = kLowestBit[rest];
    const ModelPoint first = EdgeCrossing(cell, level, firstEdge);
    const ModelPoint second = EdgeCrossing(cell, level, secondEdge);
    if (!WindowTest(data, first) || !WindowTest(data, second))
        return false;
    p = first;
    q = second;
    places = {static_cast<CellPlace>(firstEdge), static_cast<CellPlace>(secondEdge)};
    return true;
}

} // namespace brelloc
