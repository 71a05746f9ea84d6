#pragma once

#include "CellContour.h"
#include "ContourLevels.h"
#include "GeneralData.h"
#include "PlotSink.h"

#include <cstdint>

namespace brelloc {

// The grid points of the cells between two columns: field values and mapped
// points, row j of each column at index j. Cell j has the points j and j+1
// of both columns.
struct ColumnPair {
    const double* fLeft;
    const double* fRight;
    const double* xLeft;
    const double* xRight;
    const double* yLeft;
    const double* yRight;
};

inline Cell CellAt(const ColumnPair& c, int j)
{
    return {{c.fLeft[j], c.fRight[j], c.fRight[j + 1], c.fLeft[j + 1]},
            {c.xLeft[j], c.xRight[j], c.xRight[j + 1], c.xLeft[j + 1]},
            {c.yLeft[j], c.yRight[j], c.yRight[j + 1], c.yLeft[j + 1]}};
}

// The cells of a column pair to trace: rows[0 .. count-1] in increasing
// order, each with its levels first[row] .. last[row] (first <= last).
struct MetCells {
    const std::uint8_t* rows;
    int count;
    const std::int32_t* first;
    const std::int32_t* last;
};

// Emits the segments of the met cells, cell after cell, each cell's levels
// in increasing order, every segment `repeat` times (once per level where all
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
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define BRELLOC_AVX2_SEGMENTS 1
void EmitMetCellSegmentsAvx2(const GeneralData& data, const ContourLevels& levels,
                             const ColumnPair& pair, const MetCells& cells, PlotSink& sink);
// Whether this processor (and its operating system) runs AVX2 code.
bool HasAvx2();
#endif

} // namespace brelloc
