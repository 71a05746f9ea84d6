// Both ways of forming the segments of the met cells (plain arithmetic, and
// AVX2 where the processor has it) against the contouring's exact tests, level
// by level, on cells drawn to meet every case: levels through corners and along
// edges, saddles, flat cells, ends on the window's edge, points that are not
// finite, and cells that many levels cross.
#include "CellContour.h"
#include "ContourLevels.h"
#include "GeneralData.h"
#include "MetCellSegments.h"
#include "RecordingSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace brelloc {
namespace {

using test::Describe;
using test::RecordingSink;
using test::SinkCall;

constexpr int kPoints = 12; // grid points of each column: 11 cells

std::uint64_t Bits(double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

bool SameBits(const SinkCall& a, const SinkCall& b)
{
    return a.kind == b.kind && Bits(a.p.x) == Bits(b.p.x) && Bits(a.p.y) == Bits(b.p.y) &&
           Bits(a.q.x) == Bits(b.q.x) && Bits(a.q.y) == Bits(b.q.y);
}

// Two columns of grid points, the levels, and the cells to trace.
struct Case {
    GeneralData data;
    ContourLevels levels;
    // Two columns as the grid holds them: the right one kGridRows after the
    // left one, and each y kGridPoints after its x.
    double f[2][kGridRows];
    std::vector<double> xy = std::vector<double>(2 * kGridPoints);
    double& X(int column, int j) { return xy[static_cast<std::size_t>(column * kGridRows + j)]; }
    double& Y(int column, int j)
    {
        return xy[static_cast<std::size_t>(kGridPoints + column * kGridRows + j)];
    }
    std::uint8_t rows[kCellRowsRoom] = {};
    std::int32_t first[kPoints] = {};
    std::int32_t last[kPoints] = {};
    int count = 0;

    ColumnPair Pair() const { return {f[0], xy.data()}; }
    MetCells Cells() const { return {rows, count, first, last, kColumn}; }
    static constexpr int kColumn = 42;
};

class CaseMaker {
public:
    explicit CaseMaker(std::uint64_t seed) : random_(seed) {}

    Case Make()
    {
        Case c;
        InitDefaults(c.data);
        c.data.XmaxL = Pick({1.0, 3.0, 0.37, 40.0});
        c.levels.step = Pick({0.02, 0.01, 0.25, 0.1, 1e-3, 0.3});
        c.levels.first = -Whole(0, 60);
        c.levels.last = Whole(0, 60);
        c.levels.mode = LevelMode::Indexed;
        for (int side = 0; side < 2; ++side) {
            for (int j = 0; j < kPoints; ++j) {
                c.f[side][j] = FieldValue(c.levels);
                c.X(side, j) = Coordinate(c.data.XmaxL);
                c.Y(side, j) = Coordinate(c.data.XmaxL);
            }
        }
        // Now and then a flat cell or a flat edge on a level.
        if (Chance(0.2)) {
            const int j = Whole(0, kPoints - 2);
            const double level = Level(c.levels, Whole(c.levels.first, c.levels.last));
            c.f[0][j] = c.f[0][j + 1] = c.f[1][j] = level;
            if (Chance(0.5))
                c.f[1][j + 1] = level;
        }
        for (int j = 0; j + 1 < kPoints; ++j) {
            if (!Chance(0.7))
                continue;
            c.rows[c.count++] = static_cast<std::uint8_t>(j);
            // Any range within the family's levels, often a single level,
            // sometimes one that misses the cell altogether.
            const int from = Whole(c.levels.first, c.levels.last);
            c.first[j] = from;
            c.last[j] = Chance(0.5) ? from : Whole(from, c.levels.last);
        }
        return c;
    }

private:
    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p; }
    int Whole(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }
    double Pick(std::initializer_list<double> values)
    {
        return values.begin()[Whole(0, static_cast<int>(values.size()) - 1)];
    }

    double FieldValue(const ContourLevels& levels)
    {
        const int n = Whole(levels.first - 3, levels.last + 3);
        if (Chance(0.25))
            return Level(levels, n); // exactly on a level
        const double span = levels.step * (levels.last - levels.first + 6);
        return levels.step * (levels.first - 3) + span * Uniform();
    }

    double Coordinate(double limit)
    {
        if (Chance(0.05))
            return Pick({limit, -limit, std::nextafter(limit, 1e300),
                         std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN(), 1e300});
        return (Uniform() * 2.0 - 1.0) * limit * 1.3;
    }

    double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }

    std::mt19937_64 random_;
};

// Also keeps the level number and value announced before each segment, where
// its ends lie on its cell, and the cell announced last.
class LevelRecordingSink : public RecordingSink {
public:
    void BeginLevel(int n, double level, SegmentPlaces at) override
    {
        levels.push_back({n, level});
        places.push_back({static_cast<int>(at.p), static_cast<int>(at.q)});
    }
    void BeginCell(int column, int row) override { cell_ = {column, row}; }
    void Segment(ModelPoint p, ModelPoint q) override
    {
        RecordingSink::Segment(p, q);
        cells.push_back(cell_);
    }
    std::vector<std::pair<int, double>> levels;
    std::vector<std::pair<int, int>> places;
    std::vector<std::pair<int, int>> cells;

private:
    std::pair<int, int> cell_{-1, -1};
};

// What the contouring's exact tests give, level by level.
LevelRecordingSink Reference(const Case& c)
{
    LevelRecordingSink sink;
    for (int k = 0; k < c.count; ++k) {
        const int j = c.rows[k];
        const Cell cell = CellAt(c.Pair(), j);
        for (int n = c.first[j]; n <= c.last[j]; ++n) {
            ModelPoint p, q;
            SegmentPlaces places;
            if (LevelSegment(c.data, cell, Level(c.levels, n), p, q, places)) {
                sink.BeginCell(Case::kColumn, j);
                sink.BeginLevel(n, Level(c.levels, n), places);
                sink.Segment(p, q);
            }
        }
    }
    return sink;
}

using Emit = void (*)(const GeneralData&, const ContourLevels&, const ColumnPair&,
                      const MetCells&, PlotSink&);

void ExpectSameAsReference(Emit emit, const char* name)
{
    CaseMaker maker(20261212);
    long segments = 0;
    for (int n = 0; n < 4000; ++n) {
        const Case c = maker.Make();
        const LevelRecordingSink expected = Reference(c);
        LevelRecordingSink actual;
        emit(c.data, c.levels, c.Pair(), c.Cells(), actual);
        segments += static_cast<long>(expected.calls.size());
        ASSERT_EQ(expected.calls.size(), actual.calls.size()) << name << ", case " << n;
        // Each segment's level announced before it, number and value.
        ASSERT_EQ(expected.levels, actual.levels) << name << ", case " << n;
        // And its cell, and where on it its ends lie.
        ASSERT_EQ(expected.cells, actual.cells) << name << ", case " << n;
        ASSERT_EQ(expected.places, actual.places) << name << ", case " << n;
        for (std::size_t k = 0; k < expected.calls.size(); ++k) {
            ASSERT_TRUE(SameBits(expected.calls[k], actual.calls[k]))
                << name << ", case " << n << ", segment " << k
                << "\n  exact tests: " << Describe(expected.calls[k])
                << "\n  " << name << ": " << Describe(actual.calls[k]);
        }
    }
    // The cases are only worth their number if plenty of segments come out.
    EXPECT_GT(segments, 20000);
}

void Plain(const GeneralData& data, const ContourLevels& levels, const ColumnPair& pair,
           const MetCells& cells, PlotSink& sink)
{
    EmitMetCellSegmentsPlain(data, levels, pair, cells, 1, sink);
}

TEST(MetCellSegments, PlainArithmeticMatchesTheExactTests)
{
    ExpectSameAsReference(&Plain, "plain");
}

#ifdef BRELLOC_AVX2
TEST(MetCellSegments, Avx2MatchesTheExactTests)
{
    if (!HasAvx2())
        GTEST_SKIP() << "this processor has no AVX2";
    ExpectSameAsReference(&EmitMetCellSegmentsAvx2, "AVX2");
}
#endif

// Where every level is 0 each segment is emitted once per level: the same
// segments as the exact tests at 0, each `repeat` times in a row.
TEST(MetCellSegments, RepeatsEachSegmentWhereAllLevelsAreZero)
{
    CaseMaker maker(7);
    long segments = 0;
    for (int n = 0; n < 500; ++n) {
        Case c = maker.Make();
        for (int k = 0; k < c.count; ++k)
            c.first[c.rows[k]] = c.last[c.rows[k]] = 0;
        const RecordingSink once = Reference(c);
        RecordingSink repeated;
        EmitMetCellSegments(c.data, c.levels, c.Pair(), c.Cells(), 3, repeated);
        ASSERT_EQ(repeated.calls.size(), 3 * once.calls.size()) << "case " << n;
        for (std::size_t k = 0; k < repeated.calls.size(); ++k)
            ASSERT_TRUE(SameBits(repeated.calls[k], once.calls[k / 3])) << "case " << n;
        segments += static_cast<long>(once.calls.size());
    }
    EXPECT_GT(segments, 500);
}

} // namespace
} // namespace brelloc
