#pragma once

#include "FieldTables.h"
#include "GeneralData.h"
#include "PlotSink.h"

#include <cstdint>

namespace brelloc {

// How the tracer finds, for a contour family, the few levels that can meet a
// cell: instead of testing every level n (level = n * PotentialStep) in every
// cell, it bounds the levels by the field values at the cell's corners.
enum class LevelMode {
    Zero,    // the interval is 0: every level is 0
    Indexed, // a positive finite interval: levels grow with n
    Scan,    // anything else: test every level (a negative or infinite interval,
             // or over a million levels, which the grid never admits)
};

struct ContourLevels {
    int first = 0;
    int last = -1;
    double step = 0.0;
    double inverse = 0.0; // 1 / step, or 0 where that is not finite: divide then
    double slack = 0.0;   // how far a bound may err, in levels (tiny)
    LevelMode mode = LevelMode::Scan;
    // How often each segment is emitted: once per level where every level is
    // 0 (a tiny H/L whose interval underflows), once with H/L 0.
    int repeat = 1;
};

ContourLevels FamilyLevels(const GeneralData& data, Family family);

// Level n, exactly as the contouring defines it.
inline double Level(const ContourLevels& levels, int n)
{
    return static_cast<double>(n) * levels.step;
}

// For Indexed or Zero levels and a column of field values f[0 .. points-1]
// (at most a column of the grid, 182): per value, low[j] is at most the first
// n whose level is not below f[j] and high[j] at least the last n whose level
// is not above it; either may lie outside first .. last, by two at most. So
// every level that is a corner hit or a strict crossing of a cell lies
// between the smallest low and the largest high of its corners, and the
// bounds are off by one level at most, only where a value lies within a hair
// of a level. For Zero levels the same with the single value 0 as level 0.
// Returns whether every value is finite; the bounds mean nothing if not.
bool PointLevelBounds(const ContourLevels& levels, const double* f, int points,
                      std::int32_t* low, std::int32_t* high);

// Whether every value of the family's field on the grid is finite, as a bound
// of their size from the tables tells (false where it cannot tell).
bool GridFieldIsFinite(const FieldTables& t, Family family);

// Column i of the family's field values f[0 .. points-1] (as FillField forms
// them) with their bounds as PointLevelBounds forms them, in one pass, where
// GridFieldIsFinite holds and the levels are Indexed or Zero.
void FillFieldAndBounds(const FieldTables& t, Family family, int i, int points,
                        const ContourLevels& levels, double* f, std::int32_t* low,
                        std::int32_t* high);

// For cells 0 .. cells-1 between two columns whose values have the bounds
// above (cell j has the points j and j+1 of each column): sets first[j] ..
// last[j] to the levels (within the family's) to test in cell j, writes the
// rows of the cells with at least one such level that are not beyond the
// window (beyond[j] == 0) to rows in increasing order, and returns their
// number. For Zero levels first and last are 0 where the cell meets the
// value 0. rows needs room for kCellRowsRoom entries.
constexpr int kCellRowsRoom = 192;
int CellsToTrace(const ContourLevels& levels, const std::int32_t* lowLeft,
                 const std::int32_t* highLeft, const std::int32_t* lowRight,
                 const std::int32_t* highRight, const std::uint8_t* beyond, int cells,
                 std::int32_t* first, std::int32_t* last, std::uint8_t* rows);

} // namespace brelloc
