#include "FieldTables.h"

#include "VectorKernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brelloc {

void FillTables(const GeneralData& data, FieldTables& t)
{
    const double divisions = static_cast<double>(data.Divisions);
    t.halfNk = data.NK * 0.5;
    for (int i = 0; i < kGridColumns; ++i) {
        // The same xi, sin and cos as the field functions compute.
        const double xi = static_cast<double>(i) / divisions;
        t.sinXi[i] = std::sin(data.Pi * xi);
        t.cosXi[i] = std::cos(data.Pi * xi);
        t.halfNkSin[i] = t.halfNk * t.sinXi[i];
        t.nkSin[i] = data.NK * t.sinXi[i];
        t.nkCos[i] = data.NK * t.cosXi[i];
        t.hlXi[i] = data.HL * xi;
    }
    for (int j = 0; j < kGridRows; ++j) {
        // exp(-(pi eta)) is the decay of the field functions and the first
        // term of CoshFromExp and SinhFromExp alike.
        const double eta = static_cast<double>(j) / divisions;
        const double u = data.Pi * eta;
        const double down = std::exp(-u);
        const double up = std::exp(u);
        t.decay[j] = down;
        t.cosh[j] = (down + up) / 2.0;
        t.sinh[j] = (up - down) / 2.0;
        t.hlEta[j] = data.HL * eta;
    }
}

namespace {

// An upper bound of |x| and |y| over the grid. With c = cos and s = sin
// (at most 1 in size), x = (c (cosh - NK sinh) + 1) / 2 - HL eta and
// y = s (NK cosh - sinh) / 2 + HL xi; the terms added cover the rounding of
// the grid values many times over. Not a number or infinite where the values
// are: then no cell counts as beyond.
double Magnitude(const GeneralData& data, const FieldTables& t)
{
    double hlXi = 0.0;
    bool notANumber = false;
    for (int i = 0; i < kGridColumns; ++i) {
        hlXi = std::max(hlXi, std::fabs(t.hlXi[i]));
        notANumber |= std::isnan(t.hlXi[i]);
    }
    const double nk = data.NK;
    double most = 0.0;
    for (int j = 0; j < kGridRows; ++j) {
        const double ch = t.cosh[j];
        const double sh = t.sinh[j];
        const double hlEta = std::fabs(t.hlEta[j]);
        const double rounding = 1e-15 * (std::fabs(ch) + std::fabs(nk * sh) + 1.0 + hlEta + hlXi);
        const double x = (std::fabs(ch - nk * sh) + 1.0) * 0.5 + hlEta + rounding;
        const double y = std::fabs(nk * ch - sh) * 0.5 + hlXi + rounding;
        notANumber |= std::isnan(x) || std::isnan(y);
        most = std::max(most, std::max(x, y));
    }
    return notANumber ? std::nan("") : most * (1.0 + 1e-9);
}

// The mapped points of grid rows 0 .. rows-1 of column i.
BRELLOC_VECTOR_KERNEL
void FillColumn(const FieldTables& t, int i, int rows, double* __restrict x,
                double* __restrict y)
{
    for (int j = 0; j < rows; ++j)
        x[j] = GridX(t, i, j);
    for (int j = 0; j < rows; ++j)
        y[j] = GridY(t, i, j);
}

// The rows of cells below which every cell lies beyond the window on one
// side, found from the tables alone: the net grows fast with eta, so with a
// small window the upper rows need no grid points at all.
//
// Row j's points are x = c A + (1/2 - HL eta), y = s B + HL xi with
// A = (cosh - NK sinh) / 2, B = (NK cosh - sinh) / 2 and c, s the cosine
// and sine of one angle, so the larger of |c A| and |s B| is at least
// min(|A|, |B|) / sqrt 2. A corner that lies beyond a side by more than the
// cell is wide there takes the other three corners with it. limit already
// holds the margin of the window skip; margin covers the rounding of the
// grid values.
int RowsNotAllBeyond(const GeneralData& data, const FieldTables& t, double limit, double margin)
{
    double hlXi = 0.0;     // largest |HL xi|
    double cosStep = 0.0;  // largest change of cos and sin between columns
    double hlXiStep = 0.0; // and of HL xi
    for (int i = 0; i < kGridColumns; ++i) {
        hlXi = std::max(hlXi, std::fabs(t.hlXi[i]));
        if (i > 0) {
            cosStep = std::max({cosStep, std::fabs(t.cosXi[i] - t.cosXi[i - 1]),
                                std::fabs(t.sinXi[i] - t.sinXi[i - 1])});
            hlXiStep = std::max(hlXiStep, std::fabs(t.hlXi[i] - t.hlXi[i - 1]));
        }
    }
    const double nk = data.NK;
    int rows = 0;
    for (int j = 0; j < kGridCellRows; ++j) {
        const double a0 = (t.cosh[j] - nk * t.sinh[j]) * 0.5;
        const double a1 = (t.cosh[j + 1] - nk * t.sinh[j + 1]) * 0.5;
        const double b0 = (nk * t.cosh[j] - t.sinh[j]) * 0.5;
        const double b1 = (nk * t.cosh[j + 1] - t.sinh[j + 1]) * 0.5;
        // How far every corner (i, j) lies beyond the window at least ...
        const double offset = std::max(std::fabs(0.5 - t.hlEta[j]), hlXi);
        const double beyond = 0.7071 * std::min(std::fabs(a0), std::fabs(b0)) - offset - limit;
        // ... and how far the cell's other corners lie from it at most.
        const double wideX = cosStep * std::max(std::fabs(a0), std::fabs(a1)) +
                             std::fabs(a1 - a0) + std::fabs(t.hlEta[j + 1] - t.hlEta[j]);
        const double wideY =
            cosStep * std::max(std::fabs(b0), std::fabs(b1)) + std::fabs(b1 - b0) + hlXiStep;
        // Not "<=": a number that is not one leaves the row to the grid.
        if (!(beyond > std::max(wideX, wideY) + margin))
            rows = j + 1;
    }
    return rows;
}

// Which sides of the window a grid point lies beyond, one bit each:
// x > limit, x < -limit, y > limit, y < -limit. A coordinate that is not a
// number lies beyond none. (64-bit codes, as wide as the coordinates: the
// compiler then keeps the whole loop in vector registers.)
BRELLOC_VECTOR_KERNEL
void PointSides(const double* __restrict x, const double* __restrict y, int rows, double limit,
                std::int64_t* __restrict sides)
{
    for (int j = 0; j < rows; ++j) {
        const std::int64_t right = -static_cast<std::int64_t>(x[j] > limit);
        const std::int64_t left = -static_cast<std::int64_t>(x[j] < -limit);
        const std::int64_t above = -static_cast<std::int64_t>(y[j] > limit);
        const std::int64_t below = -static_cast<std::int64_t>(y[j] < -limit);
        sides[j] = (right & 1) | (left & 2) | (above & 4) | (below & 8);
    }
}

// A cell is beyond where its four corners share a side.
BRELLOC_VECTOR_KERNEL
void CellsBeyond(const std::int64_t* __restrict left, const std::int64_t* __restrict right,
                 int cells, std::uint8_t* __restrict beyond)
{
    for (int j = 0; j < cells; ++j)
        beyond[j] = static_cast<std::uint8_t>((left[j] & left[j + 1] & right[j] & right[j + 1]) != 0);
}

// One more than the last cell of a column that is not beyond; 0 if all are.
int CellsBelowTheBeyond(const std::uint8_t* beyond)
{
    int rows = kGridCellRows;
    while (rows >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, beyond + rows - 8, sizeof word);
        if (word != 0x0101010101010101u)
            break;
        rows -= 8;
    }
    while (rows > 0 && beyond[rows - 1] != 0)
        --rows;
    return rows;
}

} // namespace

void FillGeometry(const GeneralData& data, const FieldTables& t, GridGeometry& g)
{
    // A point interpolated between two corners lies between them to within
    // a few units in the last place of the larger, far less than 1e-12 of
    // the largest coordinate: beyond limit + margin on one side at all four
    // corners, a cell's candidates all fail the window there.
    const double magnitude = Magnitude(data, t);
    const double limit = data.XmaxL + 1e-12 * magnitude;
    if (magnitude <= limit) {
        // The window holds the whole grid: no cell is beyond.
        for (int i = 0; i < kGridColumns; ++i)
            FillColumn(t, i, kGridRows, g.xy[0] + i * kGridRows, g.xy[1] + i * kGridRows);
        std::memset(g.beyond, 0, sizeof g.beyond);
        for (int i = 0; i < kGridDivisions; ++i)
            g.cellRows[i] = kGridCellRows;
    } else {
        // Cells from row `cells` up lie beyond; the columns' points reach
        // one row further, and the drains (the first and the last column)
        // are sampled all the way.
        const int cells = RowsNotAllBeyond(data, t, limit, 1e-12 * magnitude);
        const int points = cells + 1;
        std::memset(g.beyond, 1, sizeof g.beyond);
        for (int i = 0; i < kGridColumns; ++i) {
            const bool drain = i == 0 || i == kGridDivisions;
            FillColumn(t, i, drain ? kGridRows : points, g.xy[0] + i * kGridRows,
                       g.xy[1] + i * kGridRows);
        }
        std::int64_t sides[2][kGridRows];
        PointSides(ColumnX(g, 0), ColumnY(g, 0), points, limit, sides[0]);
        for (int i = 0; i < kGridDivisions; ++i) {
            PointSides(ColumnX(g, i + 1), ColumnY(g, i + 1), points, limit, sides[(i + 1) & 1]);
            CellsBeyond(sides[i & 1], sides[(i + 1) & 1], cells, g.beyond[i]);
            g.cellRows[i] = CellsBelowTheBeyond(g.beyond[i]);
        }
    }
    for (int i = 0; i < kGridColumns; ++i) {
        const int cells = std::max(i > 0 ? g.cellRows[i - 1] : 0,
                                   i < kGridDivisions ? g.cellRows[i] : 0);
        g.pointRows[i] = cells > 0 ? cells + 1 : 0;
    }
}

BRELLOC_VECTOR_KERNEL
void FillField(const FieldTables& t, Family family, int i, int rows, double* __restrict f)
{
    if (family == Family::Potential) {
        for (int j = 0; j < rows; ++j)
            f[j] = GridPotential(t, i, j);
    } else {
        for (int j = 0; j < rows; ++j)
            f[j] = GridStream(t, i, j);
    }
}

} // namespace brelloc
