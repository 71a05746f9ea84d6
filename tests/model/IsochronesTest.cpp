#include "BruteForceFlow.h"
#include "FlowProbe.h"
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

TEST(Isochrones, NoneOutsideTheValidRangeOrWithoutFlow)
{
    EXPECT_TRUE(ComputeIsochrones(With({0.2, 1.0})).lines.empty());
    EXPECT_TRUE(ComputeIsochrones(With({0.0, 0.0})).lines.empty());
}

} // namespace
} // namespace brelloc
