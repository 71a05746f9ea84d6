// The tracer's grid geometry against the field functions: every point it
// forms is MapX and MapY to the bit, and every cell it passes over as beyond
// the window has its four corners beyond one side of it, also where it never
// formed the corners.
#include "FieldTables.h"
#include "FlowField.h"
#include "GeneralData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace brelloc {
namespace {

// One case for the tracer: the ratios H/L, N/k and Xmax/L.
struct Parameters {
    double hl;
    double nk;
    double xmaxL;
};

// Sets the three ratios before UpdateDerived, so the derived fields are computed from them and not
// from the defaults.
GeneralData DataFor(const Parameters& p)
{
    GeneralData data;
    InitDefaults(data);
    data.HL = p.hl;
    data.NK = p.nk;
    data.XmaxL = p.xmaxL;
    UpdateDerived(data);
    return data;
}

// Compares the bytes rather than using ==, so 0.0 and -0.0 count as different and any rounding
// difference fails.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Column i lies at xi = i / 100, so column 37 is at 0.37; the rows use the same step for eta.
double GridXi(int i)
{
    return static_cast<double>(i) / 100.0;
}

// The sides of the window that a point lies beyond, one bit each.
unsigned Sides(double x, double y, double limit)
{
    // Bit 0 is right, bit 1 left, bit 2 above and bit 3 below. For example, x 5 and y -5 with
    // limit 3 give 1 | 8 = 9.
    return static_cast<unsigned>(x > limit) | static_cast<unsigned>(x < -limit) << 1 |
           static_cast<unsigned>(y > limit) << 2 | static_cast<unsigned>(y < -limit) << 3;
}

// Twelve chosen cases and sixty random ones. The fixed seed makes every run identical; H/L and N/k
// range over 10^-3 to 10^1.7, and Xmax/L over 1 to 100.
std::vector<Parameters> Sets()
{
    std::vector<Parameters> sets = {
        {0.2, 0.5, 3.0},  {0.2, 0.5, 1.0},   {0.2, 0.5, 40.0}, {0.2, 1.0, 1.0},
        {0.2, 0.9, 1.0},  {0.0, 0.5, 1.0},   {2.0, 0.5, 1.0},  {0.2, 0.0, 1.0},
        {50.0, 30.0, 1.0}, {0.01, 3.0, 1.0}, {1e-3, 1e-3, 1.0}, {0.2, 1.1, 2.0},
    };
    std::mt19937_64 random(4711);
    std::uniform_real_distribution<double> decade(-3.0, 1.7);
    std::uniform_real_distribution<double> window(0.0, 2.0);
    for (int n = 0; n < 60; ++n)
        sets.push_back({std::pow(10.0, decade(random)), std::pow(10.0, decade(random)),
                        std::pow(10.0, window(random))});
    return sets;
}

TEST(GridGeometry, PointsAreTheFieldFunctionsAndBeyondCellsLieBeyond)
{
    long beyondCells = 0;
    long formedPoints = 0;
    for (const Parameters& set : Sets()) {
        const GeneralData data = DataFor(set);
        auto tables = std::make_unique<FieldTables>();
        auto g = std::make_unique<GridGeometry>();
        FillTables(data, *tables);
        FillGeometry(data, *tables, *g);
        SCOPED_TRACE(::testing::Message() << "H/L " << set.hl << ", N/k " << set.nk
                                          << ", Xmax/L " << set.xmaxL);
        for (int i = 0; i < kGridColumns; ++i) {
            // The two drain columns form all kGridRows points; every other column forms only its
            // pointRows[i].
            const bool drain = i == 0 || i == kGridDivisions;
            const int points = drain ? kGridRows : g->pointRows[i];
            ASSERT_LE(g->pointRows[i], kGridRows);
            for (int j = 0; j < points; ++j) {
                const double eta = static_cast<double>(j) / 100.0;
                ASSERT_TRUE(SameBits(ColumnX(*g, i)[j], MapX(data, GridXi(i), eta)))
                    << "x of point (" << i << ", " << j << ")";
                ASSERT_TRUE(SameBits(ColumnY(*g, i)[j], MapY(data, GridXi(i), eta)))
                    << "y of point (" << i << ", " << j << ")";
                ++formedPoints;
            }
        }
        for (int i = 0; i < kGridDivisions; ++i) {
            ASSERT_LE(g->cellRows[i], kGridCellRows);
            // A cell row needs a point above and below it on both of its columns. The max with 1
            // lets a column with no points have no cells.
            ASSERT_LE(g->cellRows[i] + 1, std::max(g->pointRows[i], 1));
            ASSERT_LE(g->cellRows[i] + 1, std::max(g->pointRows[i + 1], 1));
            for (int j = 0; j < kGridCellRows; ++j) {
                // Every row past the column's cellRows must be marked beyond.
                if (j >= g->cellRows[i]) {
                    ASSERT_NE(g->beyond[i][j], 0) << "cell (" << i << ", " << j << ")";
                }
                if (g->beyond[i][j] == 0)
                    continue;
                // All four side bits to start with. ANDing in each corner's sides keeps only the
                // sides that all four corners lie beyond. The corners come from MapX and MapY
                // directly, so this also covers corners the tracer never formed.
                unsigned shared = 0xf;
                for (const int di : {0, 1}) {
                    for (const int dj : {0, 1}) {
                        const double xi = GridXi(i + di);
                        const double eta = static_cast<double>(j + dj) / 100.0;
                        shared &= Sides(MapX(data, xi, eta), MapY(data, xi, eta), data.XmaxL);
                    }
                }
                ASSERT_NE(shared, 0u) << "cell (" << i << ", " << j << ") is not beyond";
                ++beyondCells;
            }
        }
    }
    // Both halves of the test saw plenty.
    EXPECT_GT(beyondCells, 500000);
    EXPECT_GT(formedPoints, 200000);
}

} // namespace
} // namespace brelloc
