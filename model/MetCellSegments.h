#pragma once

#include "Avx2.h"
#include "CellContour.h"
#include "ContourLevels.h"
#include "FieldTables.h"
#include "GeneralData.h"
#include "PlotSink.h"

#include <cstdint>

namespace brelloc {

// The grid points of the cells between two columns: field values and mapped
// points as GridGeometry holds them, row j of the left column at f[j], x[j]
// and its y at x[j + kGridPoints], the right column kGridRows further on.
// Cell j has the points j and j+1 of both columns.
struct ColumnPair {
    const double* f;
    const double* x;
    bool leftEdgeDrawn = false; // as Cell has it, for every cell of the pair
};

inline Cell CellAt(const ColumnPair& c, int j)
{
    const int r = j + kGridRows;
    const double* y = c.x + kGridPoints;
    return {{c.f[j], c.f[r], c.f[r + 1], c.f[j + 1]},
            {c.x[j], c.x[r], c.x[r + 1], c.x[j + 1]},
            {y[j], y[r], y[r + 1], y[j + 1]},
            c.leftEdgeDrawn};
}

// The cells of a column pair to trace: rows[0 .. count-1] in increasing
// order, each with its levels first[row] .. last[row] (first <= last).
struct MetCells {
    const std::uint8_t* rows;
    int count;
    const std::int32_t* first;
    const std::int32_t* last;
    int column; // of the pair's cells, as the sink's BeginCell takes it
};

// Emits the segments of the met cells, cell after cell (announced to the
// sink by BeginCell), each cell's levels in increasing order, every segment `repeat` times (once per level where all
// levels are 0): exactly the segments of the contouring's exact tests. The
// cells' field values must all be finite.
void EmitMetCellSegments(const GeneralData& data, const ContourLevels& levels,
                         const ColumnPair& pair, const MetCells& cells, int repeat,
                         PlotSink& sink);

// The same two ways: one segment at a time in plain arithmetic, and, on
// x86-64 processors with AVX2, both crossings of a segment in one 256-bit
// register, for segments emitted once. EmitMetCellSegments runs the second
// where it can.
void EmitMetCellSegmentsPlain(const GeneralData& data, const ContourLevels& levels,
                              const ColumnPair& pair, const MetCells& cells, int repeat,
                              PlotSink& sink);
#ifdef BRELLOC_AVX2
void EmitMetCellSegmentsAvx2(const GeneralData& data, const ContourLevels& levels,
                             const ColumnPair& pair, const MetCells& cells, PlotSink& sink);
#endif

} // namespace brelloc
