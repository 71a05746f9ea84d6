#include "FlowNetTracer.h"

#include "CellContour.h"
#include "ContourLevels.h"
#include "FieldTables.h"
#include "FlowField.h"
#include "MetCellSegments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace brelloc {

namespace {

// Divisions * DepthLimit exactly, as hi + lo: hi is the rounded product and
// lo what rounding dropped (fma forms it without rounding). With the
// defaults the product is 180.0000000000000044: "k <= product" admits sample
// 180 and "j < product" admits row 180. A 64-bit-mantissa product says the
// same, but long double has that mantissa on few platforms.
struct DepthProduct {
    double hi;
    double lo;
};

DepthProduct DepthBound(const GeneralData& data)
{
    const double divisions = static_cast<double>(data.Divisions);
    const double hi = divisions * data.DepthLimit;
    return {hi, std::fma(divisions, data.DepthLimit, -hi)};
}

// A whole number of samples or rows as an int; nothing for a product that is
// negative or not a number, and no overflow for an absurd one.
int ClampedCount(double whole, int adjust)
{
    if (!(whole >= -1.0))
        return -1;
    if (whole > 1e9)
        return 1000000000;
    return static_cast<int>(whole) + adjust;
}

constexpr int kLastDrainSample = 180;

// With H/L 0 the stream function is a level along xi = 0.5, the edge that
// the cells of columns 49 and 50 share: the left one emits it (as its
// corners 2 and 3), the right one (corners 1 and 4) leaves it out. Where H/L
// is not 0 no level runs along a shared edge of a row.
bool LeftEdgeDrawn(const GeneralData& data, int column)
{
    return data.HL == 0.0 && column > 0;
}

// Emits the segments of levels from .. to in increasing order.
void TraceLevels(const GeneralData& data, PlotSink& sink, const Cell& cell,
                 const ContourLevels& levels, int from, int to)
{
    ModelPoint p, q;
    SegmentPlaces places;
    for (int n = from; n <= to; ++n) {
        const double level = Level(levels, n);
        if (LevelSegment(data, cell, level, p, q, places)) {
            sink.BeginLevel(n, level, places);
            sink.Segment(p, q);
        }
    }
}

void TraceFiniteLevels(const GeneralData& data, PlotSink& sink, const Cell& cell,
                       const ContourLevels& levels, int from, int to)
{
    ModelPoint p, q;
    SegmentPlaces places;
    for (int n = from; n <= to; ++n) {
        const double level = Level(levels, n);
        if (FiniteLevelSegment(data, cell, level, p, q, places)) {
            sink.BeginLevel(n, level, places);
            sink.Segment(p, q);
        }
    }
}

// A cell whose levels cannot be bounded, or an interval of 0.
void TraceCellAllLevels(const GeneralData& data, PlotSink& sink, const Cell& cell,
                        const ContourLevels& levels)
{
    if (levels.mode == LevelMode::Zero) {
        // Every level is 0 (or -0, which compares and subtracts alike): the
        // level-0 segment repeats once per level.
        ModelPoint p, q;
        SegmentPlaces places;
        if (LevelSegment(data, cell, 0.0, p, q, places)) {
            for (int r = 0; r < levels.repeat; ++r) {
                sink.BeginLevel(levels.first + r, Level(levels, levels.first + r), places);
                sink.Segment(p, q);
            }
        }
        return;
    }
    TraceLevels(data, sink, cell, levels, levels.first, levels.last);
}

void TraceBoundariesFromGrid(const GeneralData& data, const GridGeometry& g, PlotSink& sink)
{
    // Free water table: eta 0, xi from 0 to 1.
    sink.BeginCurve({ColumnX(g, 0)[0], ColumnY(g, 0)[0]});
    for (int k = 0; k <= kGridDivisions; ++k) {
        const double x = ColumnX(g, k)[0];
        const double y = ColumnY(g, k)[0];
        if (WindowTest(data, x, y))
            sink.CurvePoint(k, {x, y});
    }
    sink.EndCurve();
    // Right drain (xi 0), then left drain (xi 1), eta from 0 to 1.8.
    for (const int column : {0, kGridDivisions}) {
        const double* xs = ColumnX(g, column);
        const double* ys = ColumnY(g, column);
        sink.BeginCurve({xs[0], ys[0]});
        for (int k = 0; k <= kLastDrainSample; ++k) {
            if (WindowTest(data, xs[k], ys[k]))
                sink.CurvePoint(k, {xs[k], ys[k]});
        }
        sink.EndCurve();
    }
}

// Two neighbouring columns of one family's field values, the left one
// before the right one as the geometry holds its columns, with the level
// bounds of each value (column i's in slot i % 2).
struct FamilyColumns {
    double f[2][kGridRows];
    std::int32_t low[2][kGridRows];
    std::int32_t high[2][kGridRows];
    bool bounded[2]; // every value finite and the bounds filled in
};

// Column i of the grid into the right column and bounds slot i % 2.
void FillFamilyColumn(const FieldTables& t, const GridGeometry& g, const ContourLevels& levels,
                      Family family, bool finite, int i, FamilyColumns& columns)
{
    const int slot = i & 1;
    const int points = g.pointRows[i];
    double* f = columns.f[1];
    if (finite && levels.mode != LevelMode::Scan) {
        FillFieldAndBounds(t, family, i, points, levels, f, columns.low[slot],
                           columns.high[slot]);
        columns.bounded[slot] = true;
        return;
    }
    FillField(t, family, i, points, f);
    columns.bounded[slot] = levels.mode != LevelMode::Scan &&
                            PointLevelBounds(levels, f, points, columns.low[slot],
                                             columns.high[slot]);
}

// The right column of field values becomes the left one.
void ShiftFieldColumn(int points, FamilyColumns& columns)
{
    for (int j = 0; j < points; ++j)
        columns.f[0][j] = columns.f[1][j];
}

void TraceFamilyFromGrid(const GeneralData& data, const FieldTables& t, const GridGeometry& g,
                         PlotSink& sink, Family family)
{
    const ContourLevels levels = FamilyLevels(data, family);
    if (levels.first > levels.last)
        return;
    FamilyColumns columns;
    std::int32_t first[kGridCellRows];
    std::int32_t last[kGridCellRows];
    std::uint8_t rows[kCellRowsRoom];
    const bool finite = GridFieldIsFinite(t, family);
    FillFamilyColumn(t, g, levels, family, finite, 0, columns);
    for (int i = 0; i < kGridDivisions; ++i) {
        ShiftFieldColumn(g.pointRows[i], columns);
        FillFamilyColumn(t, g, levels, family, finite, i + 1, columns);
        const int left = i & 1;
        const int right = (i + 1) & 1;
        const int cells = g.cellRows[i];
        const ColumnPair pair{columns.f[0], ColumnX(g, i), LeftEdgeDrawn(data, i)};
        const std::uint8_t* beyond = g.beyond[i];
        if (!columns.bounded[left] || !columns.bounded[right]) {
            // Values that are not finite, or levels that cannot be bounded:
            // every level of every cell, one by one.
            for (int j = 0; j < cells; ++j) {
                if (beyond[j] == 0) {
                    sink.BeginCell(i, j);
                    TraceCellAllLevels(data, sink, CellAt(pair, j), levels);
                }
            }
            continue;
        }
        const int count = CellsToTrace(levels, columns.low[left], columns.high[left],
                                       columns.low[right], columns.high[right], beyond, cells,
                                       first, last, rows);
        EmitMetCellSegments(data, levels, pair, MetCells{rows, count, first, last, i},
                            levels.repeat, sink);
    }
}

// Any other grid size: the corner values straight from the field functions.
void TraceBoundaryDirect(const GeneralData& data, PlotSink& sink, bool alongXi, double fixedXi,
                         int lastSample)
{
    const double divisions = static_cast<double>(data.Divisions);
    sink.BeginCurve({MapX(data, fixedXi, 0.0), MapY(data, fixedXi, 0.0)});
    for (int k = 0; k <= lastSample; ++k) {
        const double t = static_cast<double>(k) / divisions;
        const double xi = alongXi ? t : fixedXi;
        const double eta = alongXi ? 0.0 : t;
        const double x = MapX(data, xi, eta);
        const double y = MapY(data, xi, eta);
        if (WindowTest(data, x, y))
            sink.CurvePoint(k, {x, y});
    }
    sink.EndCurve();
}

double FieldValue(const GeneralData& data, Family family, double xi, double eta)
{
    return family == Family::Potential ? Potential(data, xi, eta) : StreamFunction(data, xi, eta);
}

void TraceFamilyDirect(const GeneralData& data, PlotSink& sink, Family family)
{
    const double divisions = static_cast<double>(data.Divisions);
    const int rows = CellRows(data);
    const ContourLevels levels = FamilyLevels(data, family);
    if (levels.first > levels.last)
        return;
    for (int i = 0; i < data.Divisions; ++i) {
        for (int j = 0; j < rows; ++j) {
            const double xiLeft = static_cast<double>(i) / divisions;
            const double xiRight = static_cast<double>(i + 1) / divisions;
            const double etaLow = static_cast<double>(j) / divisions;
            const double etaHigh = static_cast<double>(j + 1) / divisions;
            const double cornerXi[4] = {xiLeft, xiRight, xiRight, xiLeft};
            const double cornerEta[4] = {etaLow, etaLow, etaHigh, etaHigh};
            Cell cell;
            cell.leftEdgeDrawn = LeftEdgeDrawn(data, i);
            bool finite = true;
            for (int m = 0; m < 4; ++m) {
                cell.f[m] = FieldValue(data, family, cornerXi[m], cornerEta[m]);
                cell.x[m] = MapX(data, cornerXi[m], cornerEta[m]);
                cell.y[m] = MapY(data, cornerXi[m], cornerEta[m]);
                finite &= std::isfinite(cell.f[m]);
            }
            if (levels.mode == LevelMode::Scan || !finite) {
                sink.BeginCell(i, j);
                TraceCellAllLevels(data, sink, cell, levels);
                continue;
            }
            // Corners 1 and 4 lie on the left column, 2 and 3 on the right.
            const double left[2] = {cell.f[0], cell.f[3]};
            const double right[2] = {cell.f[1], cell.f[2]};
            std::int32_t lowLeft[2], highLeft[2], lowRight[2], highRight[2];
            PointLevelBounds(levels, left, 2, lowLeft, highLeft);
            PointLevelBounds(levels, right, 2, lowRight, highRight);
            const std::uint8_t inWindow = 0;
            std::int32_t first = 0, last = 0;
            std::uint8_t row[kCellRowsRoom];
            if (CellsToTrace(levels, lowLeft, highLeft, lowRight, highRight, &inWindow, 1, &first,
                             &last, row) == 0)
                continue;
            sink.BeginCell(i, j);
            if (levels.mode == LevelMode::Zero)
                TraceCellAllLevels(data, sink, cell, levels);
            else
                TraceFiniteLevels(data, sink, cell, levels, first, last);
        }
    }
}

} // namespace

bool UsesGridTables(const GeneralData& data)
{
    return data.Divisions == kGridDivisions && LastDrainSample(data) == kLastDrainSample &&
           CellRows(data) == kGridCellRows;
}

bool WindowTest(const GeneralData& data, double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    return !(std::fabs(x) > data.XmaxL) && !(std::fabs(y) > data.XmaxL);
}

int LastDrainSample(const GeneralData& data)
{
    // The largest k with k <= hi + lo.
    const DepthProduct bound = DepthBound(data);
    const double whole = std::floor(bound.hi);
    return ClampedCount(whole, whole == bound.hi && bound.lo < 0.0 ? -1 : 0);
}

int CellRows(const GeneralData& data)
{
    // The rows j >= 0 with j < hi + lo: the smallest whole number not below it.
    const DepthProduct bound = DepthBound(data);
    const double whole = std::ceil(bound.hi);
    return ClampedCount(whole, whole == bound.hi && bound.lo > 0.0 ? 1 : 0);
}

double ContourInterval(const GeneralData& data)
{
    if (data.HL == 0.0 && data.NK != 0.0)
        return data.NK / static_cast<double>(data.Squares);
    return data.PotentialStep;
}

int FirstLevel(const GeneralData& data, Family family)
{
    return family == Family::Potential ? 0 : -10 * data.Squares;
}

int LastLevel(const GeneralData& data, Family family)
{
    (void)family;
    return 10 * data.Squares - 1;
}

void FlowNetTracer::Trace(const GeneralData& data, PlotSink& sink)
{
    if (UsesGridTables(data)) {
        FieldTables tables;
        FillTables(data, tables);
        GridGeometry geometry;
        FillGeometry(data, tables, geometry);
        TraceBoundariesFromGrid(data, geometry, sink);
        sink.BeginFamily(Family::Potential);
        TraceFamilyFromGrid(data, tables, geometry, sink, Family::Potential);
        sink.BeginFamily(Family::Stream);
        TraceFamilyFromGrid(data, tables, geometry, sink, Family::Stream);
        return;
    }
    TraceBoundaryDirect(data, sink, true, 0.0, data.Divisions);
    TraceBoundaryDirect(data, sink, false, 0.0, LastDrainSample(data));
    TraceBoundaryDirect(data, sink, false, 1.0, LastDrainSample(data));
    sink.BeginFamily(Family::Potential);
    TraceFamilyDirect(data, sink, Family::Potential);
    sink.BeginFamily(Family::Stream);
    TraceFamilyDirect(data, sink, Family::Stream);
}

} // namespace brelloc
