// The joined lines against the tracer's own segment stream: every segment one
// piece of exactly one line, of its family and level, and every join where
// two ends meet to their last bits.
#include "FlowNetLines.h"
#include "FlowNetTracer.h"
#include "GeneralData.h"
#include "LineJoiner.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace brelloc {
namespace {

struct TracedSegment {
    Family family;
    int n;
    double level;
    ModelPoint p, q;
};

// The trace's segments with the level announced before each.
class SegmentLog : public PlotSink {
public:
    void BeginCurve(ModelPoint) override { curves.emplace_back(); }
    void CurvePoint(int, ModelPoint p) override { curves.back().push_back(p); }
    void EndCurve() override {}
    void BeginFamily(Family f) override { family_ = f; }
    void BeginLevel(int n, double level, SegmentPlaces) override
    {
        n_ = n;
        level_ = level;
        ++announced;
    }
    void Segment(ModelPoint p, ModelPoint q) override
    {
        segments.push_back({family_, n_, level_, p, q});
    }

    std::vector<TracedSegment> segments;
    std::vector<std::vector<ModelPoint>> curves;
    long announced = 0;

private:
    Family family_ = Family::Potential;
    int n_ = 0;
    double level_ = 0.0;
};

// Two ends that meet lie within a few units in the last place of the larger
// of 1 and their coordinates; distinct crossings of one level lie far apart.
bool Near(ModelPoint a, ModelPoint b, double units = 8.0)
{
    const double scale = std::max(1.0, std::max(std::fabs(a.x), std::fabs(a.y)));
    const double within = units * std::ldexp(scale, -52);
    return std::fabs(a.x - b.x) <= within && std::fabs(a.y - b.y) <= within;
}

struct Parameters {
    const char* name;
    double hl, nk, xmaxL;
    int squares;
    int divisions;
};

void PrintTo(const Parameters& set, std::ostream* out)
{
    *out << set.name;
}

GeneralData DataFor(const Parameters& set)
{
    GeneralData data;
    InitDefaults(data);
    data.HL = set.hl;
    data.NK = set.nk;
    data.XmaxL = set.xmaxL;
    data.Squares = set.squares;
    UpdateDerived(data);
    data.Divisions = set.divisions;
    return data;
}

class LineJoinerTrace : public ::testing::TestWithParam<Parameters> {};

TEST_P(LineJoinerTrace, HoldsEverySegmentOnceJoinedWhereEndsMeet)
{
    const GeneralData data = DataFor(GetParam());
    SegmentLog log;
    FlowNetTracer::Trace(data, log);
    const std::vector<TracedSegment>& segments = log.segments;
    ASSERT_GT(segments.size(), 10u);
    EXPECT_EQ(log.announced, static_cast<long>(segments.size()));

    const FlowNetLines lines = TraceFlowNetLines(data);
    ASSERT_EQ(lines.points.size(), lines.pieces.size());

    std::vector<int> uses(segments.size(), 0);
    std::size_t boundaries = 0;
    std::size_t joins = 0;
    LineFamily lastFamily = LineFamily::WaterTable;
    for (const NetLine& line : lines.lines) {
        ASSERT_GE(line.count, 2u);
        ASSERT_LE(line.first + line.count, lines.points.size());
        // Boundaries first, then the potential lines, then the stream lines.
        EXPECT_GE(static_cast<int>(line.family), static_cast<int>(lastFamily));
        lastFamily = line.family;
        const ModelPoint* pts = lines.PointsOf(line);
        if (!HasLevel(line.family)) {
            ASSERT_LT(boundaries, log.curves.size());
            while (log.curves[boundaries].size() < 2)
                ++boundaries; // a curve with fewer than two points is no line
            const std::vector<ModelPoint>& curve = log.curves[boundaries++];
            ASSERT_EQ(curve, std::vector<ModelPoint>(pts, pts + line.count));
            continue;
        }
        const Family family = line.family == LineFamily::Potential ? Family::Potential
                                                                   : Family::Stream;
        EXPECT_EQ(lines.pieces[line.first + line.count - 1], -1);
        for (std::size_t k = 0; k + 1 < line.count; ++k) {
            const int s = lines.pieces[line.first + k];
            ASSERT_GE(s, 0);
            ASSERT_LT(static_cast<std::size_t>(s), segments.size());
            ++uses[static_cast<std::size_t>(s)];
            const TracedSegment& segment = segments[static_cast<std::size_t>(s)];
            EXPECT_EQ(segment.family, family);
            EXPECT_EQ(segment.n, line.levelNumber);
            EXPECT_EQ(segment.level, line.level);
            // The piece is the segment, one way or the other: the start is
            // this segment's own end or, after a join, the previous one's,
            // which meets it to the last bits; the far end is its own, but
            // where a closed line returns to its first point.
            const ModelPoint a = pts[k];
            const ModelPoint b = pts[k + 1];
            const bool forward = Near(a, segment.p) && Near(b, segment.q);
            const bool backward = Near(a, segment.q) && Near(b, segment.p);
            ASSERT_TRUE(forward || backward)
                << "piece " << k << " of a line, segment " << s << ": " << a.x << "," << a.y
                << " " << b.x << "," << b.y << " vs " << segment.p.x << "," << segment.p.y << " "
                << segment.q.x << "," << segment.q.y << " prev "
                << (k > 0 ? lines.pieces[line.first + k - 1] : -1);
            const ModelPoint ownStart = forward ? segment.p : segment.q;
            const ModelPoint ownEnd = forward ? segment.q : segment.p;
            if (k == 0) {
                EXPECT_TRUE(a == ownStart || (forward && backward && a == ownEnd));
            } else if (!(a == ownStart)) {
                ++joins;
            }
            // (A segment shorter than the last bits goes either way.)
            const bool either = forward && backward;
            if (k + 2 < line.count || !(b == pts[0])) {
                EXPECT_TRUE(b == ownEnd || (either && b == ownStart)) << "piece " << k;
            }
        }
    }
    for (std::size_t s = 0; s < segments.size(); ++s)
        ASSERT_EQ(uses[s], 1) << "segment " << s;
    // Lines, not segments: most pieces share an end with the next.
    EXPECT_LT(lines.lines.size(), segments.size() / 4);
    // Some joins take one of two ends that differ in their last bits.
    if (std::string(GetParam().name) == "defaults") {
        EXPECT_GT(joins, 0u);
    }

    // Nothing left to join: no two free ends of one family and level meet.
    std::map<std::tuple<int, int>, std::vector<ModelPoint>> freeEnds;
    for (const NetLine& line : lines.lines) {
        const ModelPoint* pts = lines.PointsOf(line);
        if (!HasLevel(line.family) || pts[0] == pts[line.count - 1])
            continue;
        auto& ends = freeEnds[{static_cast<int>(line.family), line.levelNumber}];
        ends.push_back(pts[0]);
        ends.push_back(pts[line.count - 1]);
    }
    for (const auto& [key, ends] : freeEnds) {
        for (std::size_t a = 0; a < ends.size(); ++a) {
            for (std::size_t b = a + 1; b < ends.size(); ++b)
                ASSERT_FALSE(Near(ends[a], ends[b], 1e6))
                    << "two free ends meet at " << ends[a].x << ", " << ends[a].y << " and "
                    << ends[b].x << ", " << ends[b].y;
        }
    }
}

// Passes the trace on one segment at a time: with the cells and where on
// them the ends lie, or without (the joiner then joins the ends by their
// coordinates alone).
class OneAtATime : public PlotSink {
public:
    OneAtATime(PlotSink& sink, bool withPlaces) : sink_(sink), withPlaces_(withPlaces) {}
    void BeginCurve(ModelPoint p0) override { sink_.BeginCurve(p0); }
    void CurvePoint(int k, ModelPoint p) override { sink_.CurvePoint(k, p); }
    void EndCurve() override { sink_.EndCurve(); }
    void BeginFamily(Family f) override { sink_.BeginFamily(f); }
    void BeginCell(int column, int row) override
    {
        if (withPlaces_)
            sink_.BeginCell(column, row);
    }
    void BeginLevel(int n, double level, SegmentPlaces places) override
    {
        sink_.BeginLevel(n, level, withPlaces_ ? places : SegmentPlaces{});
    }
    void Segment(ModelPoint p, ModelPoint q) override { sink_.Segment(p, q); }

private:
    PlotSink& sink_;
    bool withPlaces_;
};

// The lines of the trace as the joiner forms them from runs of segments
// (where the trace gives them so) and one segment at a time.
struct JoinedBothWays {
    explicit JoinedBothWays(const GeneralData& data, bool withPlaces)
        : direct(data.XmaxL), single(data.XmaxL)
    {
        FlowNetTracer::Trace(data, direct);
        OneAtATime filter(single, withPlaces);
        FlowNetTracer::Trace(data, filter);
    }
    LineJoiner direct;
    LineJoiner single;
};

// The two ways of finding ends agree: the cells the trace announces hold
// every end that meets another, and the coordinates find no more.
TEST_P(LineJoinerTrace, JoinsInCellsAsByCoordinates)
{
    JoinedBothWays joined(DataFor(GetParam()), false);
    const FlowNetLines& a = joined.direct.Finish();
    const FlowNetLines& b = joined.single.Finish();
    ASSERT_EQ(a.lines.size(), b.lines.size());
    EXPECT_EQ(a.pieces, b.pieces);
    for (std::size_t k = 0; k < a.points.size() && k < b.points.size(); ++k)
        ASSERT_TRUE(Near(a.points[k], b.points[k])) << "point " << k;
}

// The runs of segments the trace gives at once join as the same segments
// given one at a time: to the last bit.
TEST_P(LineJoinerTrace, JoinsARunAsOneSegmentAtATime)
{
    JoinedBothWays joined(DataFor(GetParam()), true);
    const FlowNetLines& a = joined.direct.Finish();
    const FlowNetLines& b = joined.single.Finish();
    ASSERT_EQ(a.lines.size(), b.lines.size());
    EXPECT_EQ(a.pieces, b.pieces);
    EXPECT_EQ(a.points, b.points);
}

const Parameters kSets[] = {
    {"defaults", 0.2, 0.5, 3.0, 10, 100},
    {"worst_case", 0.2, 0.5, 40.0, 20, 100},
    {"no_head", 0.0, 0.5, 3.0, 10, 100},
    {"negative_head", -0.3, 0.2, 2.0, 5, 100},
    {"small_window", 0.2, 0.5, 0.4, 10, 100},
    {"strong_recharge", 0.5, 0.95, 5.0, 15, 100},
    {"two_squares", 1.0, 0.1, 3.0, 2, 100},
    {"other_grid", 0.2, 0.5, 3.0, 10, 37},
    {"no_recharge", 0.2, 0.0, 3.0, 10, 100},
    {"all_but_no_head", 1e-9, 0.5, 3.0, 10, 100},
    {"beyond_the_valid_range", 0.2, 1.5, 3.0, 10, 100},
};
INSTANTIATE_TEST_SUITE_P(Parameters, LineJoinerTrace, ::testing::ValuesIn(kSets),
                         [](const auto& info) { return std::string(info.param.name); });

// Hand-made segments, to see each rule alone.
struct Piece {
    Family family;
    int n;
    ModelPoint p, q;
};

FlowNetLines Join(const std::vector<Piece>& pieces, double extent = 3.0)
{
    LineJoiner joiner(extent);
    Family family = Family::Potential;
    joiner.BeginFamily(family);
    for (const Piece& piece : pieces) {
        if (piece.family != family)
            joiner.BeginFamily(family = piece.family);
        joiner.BeginLevel(piece.n, piece.n * 0.1, SegmentPlaces{});
        joiner.Segment(piece.p, piece.q);
    }
    return joiner.Finish();
}

std::vector<ModelPoint> PointsOf(const FlowNetLines& lines, std::size_t i)
{
    const NetLine& line = lines.lines.at(i);
    return {lines.PointsOf(line), lines.PointsOf(line) + line.count};
}

TEST(LineJoiner, JoinsAChainGivenOutOfOrderAndTurnedAround)
{
    const double e = std::ldexp(1.0, -50); // two cells' crossings differ in the last bits
    const FlowNetLines lines = Join({{Family::Potential, 1, {1, 0}, {2, 0}},
                                     {Family::Potential, 1, {3, 1}, {2 + e, 0}},
                                     {Family::Potential, 1, {0, 0}, {1 - e, 0}}});
    ASSERT_EQ(lines.lines.size(), 1u);
    EXPECT_EQ(PointsOf(lines, 0),
              (std::vector<ModelPoint>{{3, 1}, {2 + e, 0}, {1, 0}, {0, 0}}));
    EXPECT_EQ(lines.pieces, (std::vector<std::int32_t>{1, 0, 2, -1}));
}

TEST(LineJoiner, KeepsLevelsFamiliesAndDistantEndsApart)
{
    const struct {
        const char* what;
        Piece second;
    } cases[] = {
        {"another level", {Family::Potential, 2, {1, 0}, {2, 0}}},
        {"another family", {Family::Stream, 1, {1, 0}, {2, 0}}},
        {"ends 1e-13 apart", {Family::Potential, 1, {1 + 1e-13, 0}, {2, 0}}},
    };
    for (const auto& c : cases) {
        const FlowNetLines lines = Join({{Family::Potential, 1, {0, 0}, {1, 0}}, c.second});
        EXPECT_EQ(lines.lines.size(), 2u) << c.what;
    }
}

TEST(LineJoiner, ClosesARingOnItsFirstPoint)
{
    const FlowNetLines lines = Join({{Family::Stream, -3, {0, 0}, {1, 0}},
                                     {Family::Stream, -3, {1, 1}, {0, 1}},
                                     {Family::Stream, -3, {1, 0}, {1, 1}},
                                     {Family::Stream, -3, {0, 1}, {0, 0}}});
    ASSERT_EQ(lines.lines.size(), 1u);
    EXPECT_EQ(PointsOf(lines, 0),
              (std::vector<ModelPoint>{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}));
    EXPECT_EQ(lines.lines[0].levelNumber, -3);
    EXPECT_EQ(lines.lines[0].family, LineFamily::Stream);
}

TEST(LineJoiner, JoinsEndsOnEitherSideOfABucketBorder)
{
    // Buckets are extent / 2^26 wide: put the two ends astride a border on
    // both axes.
    const double extent = 4.0; // a power of 2, so the bucket borders are exact
    const double border = 5.0 * extent / 67108864.0;
    const double lo = std::nextafter(border, 0.0);
    const double hi = std::nextafter(border, 1.0);
    const FlowNetLines lines = Join({{Family::Potential, 0, {-1, -1}, {lo, lo}},
                                     {Family::Potential, 0, {hi, hi}, {1, 1}}},
                                    extent);
    EXPECT_EQ(lines.lines.size(), 1u);
}

TEST(LineJoiner, PairsEveryEndAtANodeWhereFourPiecesMeet)
{
    const FlowNetLines lines = Join({{Family::Potential, 4, {0, 0}, {1, 1}},
                                     {Family::Potential, 4, {2, 0}, {1, 1}},
                                     {Family::Potential, 4, {1, 1}, {2, 2}},
                                     {Family::Potential, 4, {1, 1}, {0, 2}}});
    ASSERT_EQ(lines.lines.size(), 2u);
    EXPECT_EQ(lines.lines[0].count + lines.lines[1].count, 6u);
}

// Pieces in the cells the trace would announce, in its order (column after
// column, rows increasing), with where on its cell each end lies.
struct CellPiece {
    int column, row, n;
    ModelPoint p, q;
    CellPlace atP, atQ;
};

FlowNetLines JoinInCells(const std::vector<CellPiece>& pieces)
{
    LineJoiner joiner(3.0);
    joiner.BeginFamily(Family::Potential);
    for (const CellPiece& piece : pieces) {
        joiner.BeginCell(piece.column, piece.row);
        joiner.BeginLevel(piece.n, piece.n * 0.1, {piece.atP, piece.atQ});
        joiner.Segment(piece.p, piece.q);
    }
    return joiner.Finish();
}

constexpr CellPlace kBottom = CellPlace::BottomEdge, kRight = CellPlace::RightEdge,
                    kTop = CellPlace::TopEdge, kLeft = CellPlace::LeftEdge;

TEST(LineJoiner, JoinsInCellsAcrossColumnsRowsAndNodes)
{
    const double e = std::ldexp(1.0, -50);
    // Level 1 climbs from cell (0, 0) to (0, 1), steps right into (1, 1) and
    // through a node into (2, 2); level 2 runs through (0, 1) and (1, 1) apart.
    const FlowNetLines lines = JoinInCells(
        {{0, 0, 1, {0.5, 0}, {0.6, 1}, kBottom, kTop},
         {0, 1, 1, {0.6 + e, 1}, {1, 1.5}, kBottom, kRight},
         {0, 1, 2, {0.2, 1}, {0.3, 2}, kBottom, kTop},
         {1, 1, 1, {1, 1.5 - e}, {2, 2}, kLeft, CellPlace::UpperRight},
         {1, 1, 2, {1.2, 1}, {1.3, 2}, kBottom, kTop},
         {2, 2, 1, {2, 2}, {2.5, 3}, CellPlace::LowerLeft, kTop}});
    ASSERT_EQ(lines.lines.size(), 3u);
    EXPECT_EQ(PointsOf(lines, 0),
              (std::vector<ModelPoint>{{0.5, 0}, {0.6, 1}, {1, 1.5}, {2, 2}, {2.5, 3}}));
    EXPECT_EQ(lines.lines[1].count + lines.lines[2].count, 4u);
}

// Where the cells are told, ends join by their place alone: two ends that
// share an edge or a node join, whatever their last bits; two that do not
// stay apart, though they lie on the same point.
TEST(LineJoiner, JoinsInCellsTheEndsInOnePlace)
{
    const ModelPoint a{0.0, 0.0}, m{1.0, 1.0}, b{2.0, 2.0};
    const double e = std::ldexp(1.0, -40);
    const struct {
        const char* what;
        CellPiece first, second;
        std::size_t lines;
    } cases[] = {
        {"edge above", {0, 0, 1, a, m, kLeft, kTop}, {0, 1, 1, {1 + e, 1}, b, kBottom, kTop}, 1},
        {"edge right", {0, 0, 1, a, m, kLeft, kRight}, {1, 0, 1, {1, 1 + e}, b, kLeft, kTop}, 1},
        {"a row between", {0, 0, 1, a, m, kLeft, kTop}, {0, 2, 1, m, b, kBottom, kTop}, 2},
        {"a column between", {0, 0, 1, a, m, kLeft, kRight}, {2, 0, 1, m, b, kLeft, kTop}, 2},
        {"the edge to the side", {0, 0, 1, a, m, kLeft, kTop}, {1, 0, 1, m, b, kLeft, kTop}, 2},
        {"another level", {0, 0, 1, a, m, kLeft, kTop}, {0, 1, 2, m, b, kBottom, kTop}, 2},
        {"one node", {0, 0, 1, a, m, kLeft, CellPlace::UpperRight},
         {1, 1, 1, m, b, CellPlace::LowerLeft, kTop}, 1},
        {"node across", {0, 0, 1, a, m, kLeft, CellPlace::UpperRight},
         {1, 0, 1, m, b, CellPlace::UpperRight, kLeft}, 2},
        {"a node and an edge", {0, 0, 1, a, m, kLeft, CellPlace::UpperRight},
         {0, 1, 1, m, b, kBottom, kTop}, 2},
    };
    for (const auto& c : cases) {
        const FlowNetLines lines = JoinInCells({c.first, c.second});
        EXPECT_EQ(lines.lines.size(), c.lines) << c.what;
    }
}

TEST(LineJoiner, FindsTheRightEndOfItsRowInTheLastColumn)
{
    // Level 5 leaves column 0 to the right in rows 0, 2 and 3; it comes into
    // column 1 from the left in rows 2 and 3 only.
    const FlowNetLines lines =
        JoinInCells({{0, 0, 5, {0, 0.5}, {1, 0.5}, kLeft, kRight},
                     {0, 2, 5, {0, 2.5}, {1, 2.5}, kLeft, kRight},
                     {0, 3, 5, {0, 3.5}, {1, 3.5}, kLeft, kRight},
                     {1, 2, 5, {1, 2.5}, {2, 2.5}, kLeft, kRight},
                     {1, 3, 5, {1, 3.5}, {2, 3.5}, kLeft, kRight}});
    ASSERT_EQ(lines.lines.size(), 3u);
    EXPECT_EQ(PointsOf(lines, 0), (std::vector<ModelPoint>{{0, 0.5}, {1, 0.5}}));
    EXPECT_EQ(PointsOf(lines, 1), (std::vector<ModelPoint>{{0, 2.5}, {1, 2.5}, {2, 2.5}}));
    EXPECT_EQ(PointsOf(lines, 2), (std::vector<ModelPoint>{{0, 3.5}, {1, 3.5}, {2, 3.5}}));
}

TEST(LineJoiner, JoinsInCellsAPieceWithinTheLastBits)
{
    // The level passes all but exactly through the node (1, 1): cell (1, 0)
    // holds a piece shorter than the last bits, between the pieces of the
    // cell to its left and the one above it.
    const double e = std::ldexp(1.0, -51);
    const FlowNetLines lines = JoinInCells({{0, 0, 3, {0.5, 0}, {1, 1 - e}, kBottom, kRight},
                                            {1, 0, 3, {1, 1 - e}, {1 + e, 1}, kLeft, kTop},
                                            {1, 1, 3, {1 + e, 1}, {2, 1.5}, kBottom, kRight}});
    ASSERT_EQ(lines.lines.size(), 1u);
    EXPECT_EQ(lines.pieces, (std::vector<std::int32_t>{0, 1, 2, -1}));
}

TEST(LineJoiner, TakesARunWithItsCellsAndPlaces)
{
    // Two pieces of level 1 in column 0, rows 0 and 2: the first's top end
    // and the second's bottom end lie on one point, but on edges a row apart,
    // so they stay apart (by their coordinates alone they would join).
    const double ends[3][4] = {{0.5, 0.0, 1.0, 1.0}, {0.0, 0.0, 0.0, 0.0}, {1.0, 1.0, 0.5, 2.0}};
    const bool keep[3] = {true, false, true};
    const std::int32_t numbers[3] = {1, 1, 1};
    const std::uint8_t rows[3] = {0, 1, 2};
    const std::uint8_t places[3] = {PackPlaces({kBottom, kTop}), 0, PackPlaces({kBottom, kTop})};
    const SegmentRun run{0, 3, 0.1, ends, keep, numbers, rows, places};
    LineJoiner joiner(3.0);
    joiner.BeginFamily(Family::Potential);
    EXPECT_EQ(joiner.Segments(run, -1), 2);
    const FlowNetLines& lines = joiner.Finish();
    ASSERT_EQ(lines.lines.size(), 2u);
    EXPECT_EQ(lines.lines[0].level, 0.1);
}

TEST(LineJoiner, PutsAPieceWithinTheLastBitsBetweenThePiecesItMeets)
{
    // The same by coordinates: the piece shorter than the last bits at the
    // node (1, 1) comes after the two pieces on either side met, and joins
    // the line between them.
    const double e = std::ldexp(1.0, -51);
    const FlowNetLines lines = Join({{Family::Potential, 3, {0, 0}, {1, 1}},
                                     {Family::Potential, 3, {1, 1}, {2, 0}},
                                     {Family::Potential, 3, {1, 1 + e}, {1 + e, 1}}});
    ASSERT_EQ(lines.lines.size(), 1u);
    EXPECT_EQ(lines.lines[0].count, 4u);
    EXPECT_EQ(lines.pieces, (std::vector<std::int32_t>{0, 2, 1, -1}));
}

TEST(LineJoiner, RestartForgetsTheLastTrace)
{
    GeneralData data;
    InitDefaults(data);
    LineJoiner joiner(data.XmaxL);
    FlowNetTracer::Trace(data, joiner);
    const FlowNetLines first = joiner.Finish();
    joiner.Restart();
    FlowNetTracer::Trace(data, joiner);
    const FlowNetLines& second = joiner.Finish();
    EXPECT_EQ(first.points, second.points);
    EXPECT_EQ(first.pieces, second.pieces);
    EXPECT_EQ(first.lines.size(), second.lines.size());
}

TEST(FlowNetLines, AddsTheDividingStreamLineInsideTheWindow)
{
    GeneralData data;
    InitDefaults(data);
    const FlowNetLines lines = TraceFlowNetLines(data, true);
    ASSERT_FALSE(lines.lines.empty());
    const NetLine& last = lines.lines.back();
    EXPECT_EQ(last.family, LineFamily::DividingStreamLine);
    EXPECT_GE(last.count, 2u);
    for (std::size_t k = 0; k < last.count; ++k)
        EXPECT_TRUE(WindowTest(data, lines.PointsOf(last)[k]));
    EXPECT_EQ(std::string(LineFamilyName(last.family)), "dividing_stream_line");
}

} // namespace
} // namespace brelloc
