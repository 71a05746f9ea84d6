/*
 * Draws the flow net into a PlotSink by brute force: three boundary curves first, then contour
 * segments of the potential, then contour segments of the stream function. Every point is mapped
 * through MapX and MapY, and every value is taken afresh from Potential or StreamFunction.
 * Boundary walks one mapped line of the (xi, eta) square in steps of 1/Divisions. Contours walks
 * cells of that size and, for each level, joins the two points where the level meets the cell.
 * Trace fixes the order of sink calls: each curve sits between BeginCurve and EndCurve, and
 * BeginFamily comes before each family's segments.
 */
#include "LiteralFlowNetTracer.h"

#include "FlowField.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>

namespace brelloc::test {

namespace {

// |x| first, then |y|; a coordinate equal to XmaxL passes. A coordinate that
// is not finite fails, as in the program.
bool Inside(const GeneralData& data, double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    if (std::fabs(x) > data.XmaxL)
        return false;
    if (std::fabs(y) > data.XmaxL)
        return false;
    return true;
}

// Samples one boundary line for t = k / Divisions, with k running from 0 up to lastSample. When
// alongXi is set the line is eta = 0 with xi = t; otherwise it is xi = fixedXi with eta = t. The
// curve starts at the mapped point (p0Xi, 0).
void Boundary(const GeneralData& data, PlotSink& sink, double p0Xi, long double lastSample,
              bool alongXi, double fixedXi)
{
    sink.BeginCurve({MapX(data, p0Xi, 0.0), MapY(data, p0Xi, 0.0)});
    // The test is made in long double so that a fractional bound counts every whole k below it: a
    // lastSample of 7.5 runs k from 0 to 7. A lastSample equal to Divisions ends at t = 1 exactly.
    for (int k = 0; static_cast<long double>(k) <= lastSample; ++k) {
        const double t = static_cast<double>(k) / static_cast<double>(data.Divisions);
        const double xi = alongXi ? t : fixedXi;
        const double eta = alongXi ? 0.0 : t;
        const double x = MapX(data, xi, eta);
        const double y = MapY(data, xi, eta);
        // A sample mapped outside the window is dropped, but k still advances, so the index given
        // with the next kept point shows the gap.
        if (Inside(data, x, y))
            sink.CurvePoint(k, {x, y});
    }
    // Reached even when every sample fell outside, so each BeginCurve is closed.
    sink.EndCurve();
}

double Field(const GeneralData& data, Family family, double xi, double eta)
{
    // Any family other than Potential is the stream function.
    return family == Family::Potential ? Potential(data, xi, eta) : StreamFunction(data, xi, eta);
}

// A segment as the bits of its ends, either way round.
std::array<std::uint64_t, 4> SegmentKey(ModelPoint p, ModelPoint q)
{
    std::array<std::uint64_t, 4> key{};
    std::memcpy(&key[0], &p.x, 8);
    std::memcpy(&key[1], &p.y, 8);
    std::memcpy(&key[2], &q.x, 8);
    std::memcpy(&key[3], &q.y, 8);
    // The two ends are ordered by comparing their (x, y) bit patterns as unsigned pairs, so p–q
    // and q–p give one key. Ends that differ only in the sign of a zero give different keys.
    if (std::array<std::uint64_t, 2>{key[2], key[3]} < std::array<std::uint64_t, 2>{key[0], key[1]})
        key = {key[2], key[3], key[0], key[1]};
    return key;
}

void Contours(const GeneralData& data, PlotSink& sink, Family family, FlatCells flat,
              HeadZero headZero)
{
    // Mending applies only under HeadZero::Net with H/L exactly 0.
    const bool mended = headZero == HeadZero::Net && data.HL == 0.0;
    // With N/k 0.5 and 10 squares the mended interval is 0.05. Where N/k is 0 as well, the step
    // stays PotentialStep.
    const double interval = mended && data.NK != 0.0
                                ? data.NK / static_cast<double>(data.Squares)
                                : data.PotentialStep;
    std::set<std::array<std::uint64_t, 4>> emitted; // with mended, for the family
    // Divisions * DepthLimit with a 64-bit mantissa: just above 180.
    const long double depthBound =
        static_cast<long double>(data.Divisions) * static_cast<long double>(data.DepthLimit);
    const double divisions = static_cast<double>(data.Divisions);
    // With 10 squares the potential levels run n = 0..99 and the stream levels n = -100..99. The
    // level is always n times the interval.
    const int firstLevel = family == Family::Potential ? 0 : -10 * data.Squares;
    const int lastLevel = 10 * data.Squares - 1;

    for (int i = 0; i < data.Divisions; ++i) {
        // As in Boundary, a fractional bound of 7.5 gives j = 0..7, so the last row of cells ends
        // at eta = 8 / Divisions.
        for (int j = 0; static_cast<long double>(j) < depthBound; ++j) {
            // Each corner coordinate is recomputed from its index rather than accumulated. This
            // gives two neighbouring cells bit-identical shared corners, which the segment keys
            // and the point-for-point comparison rely on.
            const double xi1 = static_cast<double>(i) / divisions;
            const double xi2 = static_cast<double>(i + 1) / divisions;
            const double eta1 = static_cast<double>(j) / divisions;
            const double eta4 = static_cast<double>(j + 1) / divisions;

            const double F1 = Field(data, family, xi1, eta1);
            const double F2 = Field(data, family, xi2, eta1);
            const double F3 = Field(data, family, xi2, eta4);
            const double F4 = Field(data, family, xi1, eta4);
            const double X1 = MapX(data, xi1, eta1);
            const double X2 = MapX(data, xi2, eta1);
            const double X3 = MapX(data, xi2, eta4);
            const double X4 = MapX(data, xi1, eta4);
            const double Y1 = MapY(data, xi1, eta1);
            const double Y2 = MapY(data, xi2, eta1);
            const double Y3 = MapY(data, xi2, eta4);
            const double Y4 = MapY(data, xi1, eta4);
            // Slot 0 is unused so that F[m], X[m] and Y[m] match the corner numbers 1 to 4, which
            // run round the cell.
            const double F[5] = {0.0, F1, F2, F3, F4};
            const double X[5] = {0.0, X1, X2, X3, X4};
            const double Y[5] = {0.0, Y1, Y2, Y3, Y4};

            for (int n = firstLevel; n <= lastLevel; ++n) {
                const double level = static_cast<double>(n) * interval;
                if (flat == FlatCells::Skip && F1 == level && F2 == level && F3 == level &&
                    F4 == level)
                    continue;
                int count = 0;
                ModelPoint candidate[2];

                // Corners lying exactly on the level come first, in corner order. Under
                // FlatCells::Emit a flat cell therefore yields corners 1 and 2.
                for (int m = 1; m <= 4; ++m) {
                    if (F[m] == level && count < 2) {
                        candidate[count] = {X[m], Y[m]};
                        count = count + 1;
                    }
                }
                const int edgeA[4] = {1, 2, 3, 4};
                const int edgeB[4] = {2, 3, 4, 1};
                for (int e = 0; e < 4; ++e) {
                    const int a = edgeA[e];
                    const int b = edgeB[e];
                    // The inequalities are strict, so an edge with an end on the level, or with
                    // equal ends, does not cross. A corner already taken is thus not found again,
                    // and the division below never has F[b] equal to F[a].
                    const bool crosses = (F[a] < level && level < F[b]) ||
                                         (F[a] > level && level > F[b]);
                    // Once two points are found the remaining edges are ignored. A cell crossed on
                    // all four edges therefore gives only the segment through the first two
                    // crossings.
                    if (crosses && count < 2) {
                        // Linear interpolation: with F[a] 0.1, F[b] 0.3 and level 0.2, the point
                        // lies halfway, at X[a] + 0.5 (X[b] - X[a]).
                        const double x = X[a] + (level - F[a]) * (X[b] - X[a]) / (F[b] - F[a]);
                        const double y = Y[a] + (level - F[a]) * (Y[b] - Y[a]) / (F[b] - F[a]);
                        candidate[count] = {x, y};
                        count = count + 1;
                    }
                }
                // A single touching corner gives no segment, and both ends must lie inside the
                // window.
                if (count == 2 && Inside(data, candidate[0].x, candidate[0].y) &&
                    Inside(data, candidate[1].x, candidate[1].y)) {
                    // The set lives for one Contours call, so a segment is suppressed only when
                    // the same family has already emitted it.
                    if (mended && !emitted.insert(SegmentKey(candidate[0], candidate[1])).second)
                        continue; // the same segment again
                    sink.Segment(candidate[0], candidate[1]);
                }
            }
        }
    }
}

} // namespace

// Boundaries come first, then the potential family, then the stream family. The sink sees
// BeginFamily before each family's segments.
void LiteralFlowNetTracer::Trace(const GeneralData& data, PlotSink& sink, FlatCells flat,
                                 HeadZero headZero)
{
    // This is the same Divisions × DepthLimit bound that Contours uses for its rows of cells, so
    // the side lines reach as deep as the net.
    const long double lastDrainSample =
        static_cast<long double>(data.Divisions) * static_cast<long double>(data.DepthLimit);
    // The top line eta = 0 runs from (0, 0) to xi = 1. Then the sides xi = 0 and xi = 1 run down
    // from eta = 0; the third curve starts at (1, 0).
    Boundary(data, sink, 0.0, static_cast<long double>(data.Divisions), true, 0.0);
    Boundary(data, sink, 0.0, lastDrainSample, false, 0.0);
    Boundary(data, sink, 1.0, lastDrainSample, false, 1.0);
    sink.BeginFamily(Family::Potential);
    Contours(data, sink, Family::Potential, flat, headZero);
    sink.BeginFamily(Family::Stream);
    Contours(data, sink, Family::Stream, flat, headZero);
}

} // namespace brelloc::test
