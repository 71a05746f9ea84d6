#include "BruteForceFlow.h"
#include "FlowNetTracer.h"
#include "FlowProbe.h"
#include "IsochroneLines.h"
#include "Isochrones.h"
#include "TravelTimes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace brelloc {
namespace {

TEST(IsochroneLevels, OneTwoFiveFromTheSmallestResolvedAtMostTwelve)
{
    EXPECT_EQ(IsochroneLevels(0.12, 1e9),
              (std::vector<double>{0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}));
    EXPECT_EQ(IsochroneLevels(1.0, 30.0), (std::vector<double>{1, 2, 5, 10, 20}));
    EXPECT_EQ(IsochroneLevels(0.003, 0.02), (std::vector<double>{0.005, 0.01, 0.02}));
    EXPECT_TRUE(IsochroneLevels(5.0, 4.0).empty());
    EXPECT_TRUE(IsochroneLevels(INFINITY, INFINITY).empty());
    // One hundredth of the figure's width at the rate N/k or H/L.
    EXPECT_DOUBLE_EQ(SmallestResolvedAge(With({0.2, 0.5})), 0.06 / 0.5);
    EXPECT_DOUBLE_EQ(SmallestResolvedAge(With({0.3, 0.0})), 0.06 / 0.3);
}

// Every point of a line has the line's age, as the point's own travel times
// give it (to drawing accuracy).
TEST(Isochrones, PointsHaveTheirLinesAge)
{
    for (const Case& values : {Case{0.2, 0.5}, Case{0.0, 0.4}, Case{0.3, 0.0}, Case{0.5, 0.3}}) {
        const GeneralData data = With(values);
        const Isochrones isochrones = ComputeIsochrones(data);
        ASSERT_FALSE(isochrones.lines.empty()) << values;
        ASSERT_FALSE(isochrones.levels.empty()) << values;
        EXPECT_LE(isochrones.levels.size(), std::size_t(kMostIsochroneLevels));
        const FlowProbe probe(data);
        int checked = 0;
        for (const IsochroneLine& line : isochrones.lines) {
            EXPECT_NE(std::find(isochrones.levels.begin(), isochrones.levels.end(), line.level),
                      isochrones.levels.end());
            for (std::size_t k = 0; k < line.points.size(); k += 7) {
                const std::optional<ParameterPoint> at = probe.Invert(line.points[k]);
                if (!at)
                    continue; // a point the probe takes for the boundary's other side
                const PointTravelTimes times = TravelTimesAt(data, *at);
                ASSERT_TRUE(times.age) << values;
                EXPECT_NEAR(*times.age, line.level, 2e-3 * line.level)
                    << values << " at " << line.points[k].x << ", " << line.points[k].y;
                ++checked;
            }
        }
        EXPECT_GT(checked, 20) << values;
    }
}

// As lines of the net: the pieces of each line in the window, in order,
// with their age as level; nothing of the net's own lines changes.
TEST(IsochroneLines, PiecesInTheWindowWithTheirAges)
{
    for (const Case& values : {Case{0.2, 0.5}, Case{0.8, 0.3}}) {
        GeneralData data = With(values);
        data.XmaxL = 1.0; // a small window cuts lines
        UpdateDerived(data);
        const Isochrones isochrones = ComputeIsochrones(data);
        const FlowNetLines net = TraceFlowNetLines(data, true);
        FlowNetLines lines = net;
        AppendIsochrones(data, isochrones, lines);

        ASSERT_EQ(lines.points.size(), lines.pieces.size());
        ASSERT_GT(lines.lines.size(), net.lines.size()) << values;
        for (std::size_t k = 0; k < net.lines.size(); ++k) {
            EXPECT_EQ(lines.lines[k].family, net.lines[k].family);
            EXPECT_EQ(lines.lines[k].first, net.lines[k].first);
            EXPECT_EQ(lines.lines[k].count, net.lines[k].count);
        }
        EXPECT_TRUE(std::equal(net.points.begin(), net.points.end(), lines.points.begin()));
        // Each line's points in the window, split where one is outside.
        std::vector<std::pair<double, std::vector<ModelPoint>>> expected;
        for (const IsochroneLine& line : isochrones.lines) {
            std::vector<ModelPoint> piece;
            for (const ModelPoint& p : line.points) {
                if (WindowTest(data, p)) {
                    piece.push_back(p);
                    continue;
                }
                if (piece.size() >= 2)
                    expected.push_back({line.level, piece});
                piece.clear();
            }
            if (piece.size() >= 2)
                expected.push_back({line.level, piece});
        }
        ASSERT_EQ(lines.lines.size() - net.lines.size(), expected.size()) << values;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const NetLine& line = lines.lines[net.lines.size() + k];
            EXPECT_EQ(line.family, LineFamily::Isochrone);
            EXPECT_EQ(line.level, expected[k].first);
            ASSERT_EQ(line.count, expected[k].second.size());
            EXPECT_TRUE(std::equal(expected[k].second.begin(), expected[k].second.end(),
                                   lines.PointsOf(line)));
            EXPECT_EQ(lines.pieces[line.first], -1);
        }
        std::size_t all = 0;
        for (const IsochroneLine& line : isochrones.lines)
            all += line.points.size();
        EXPECT_LT(lines.points.size() - net.points.size(), all)
            << values << ": the window cut nothing";
    }
    EXPECT_STREQ(LineFamilyName(LineFamily::Isochrone), "isochrone");
    EXPECT_TRUE(HasLevel(LineFamily::Isochrone));
}

TEST(Isochrones, NoneOutsideTheValidRangeOrWithoutFlow)
{
    EXPECT_TRUE(ComputeIsochrones(With({0.2, 1.0})).lines.empty());
    EXPECT_TRUE(ComputeIsochrones(With({0.0, 0.0})).lines.empty());
}

} // namespace
} // namespace brelloc
