#include "BruteForceFlow.h"
#include "FlowNetTracer.h"
#include "FlowProbe.h"
#include "IsochroneLines.h"
#include "Isochrones.h"
#include "SiteResults.h"
#include "TravelTimes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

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

// Every seventh point of each line has the line's age (in its unit, years
// per n L/k yearsPerUnit), as the point's own travel times give it (to
// drawing accuracy); returns how many points were checked.
int ExpectAgesOnTheirLevels(const GeneralData& data, const Isochrones& isochrones,
                            double yearsPerUnit)
{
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
            EXPECT_TRUE(times.age);
            if (!times.age)
                continue;
            EXPECT_NEAR(*times.age * yearsPerUnit, line.level, 2e-3 * line.level)
                << "at " << line.points[k].x << ", " << line.points[k].y;
            ++checked;
        }
    }
    return checked;
}

TEST(Isochrones, PointsHaveTheirLinesAge)
{
    for (const Case& values : {Case{0.2, 0.5}, Case{0.0, 0.4}, Case{0.3, 0.0}, Case{0.5, 0.3}}) {
        const GeneralData data = With(values);
        const Isochrones isochrones = ComputeIsochrones(data);
        ASSERT_FALSE(isochrones.lines.empty()) << values;
        ASSERT_FALSE(isochrones.levels.empty()) << values;
        EXPECT_LE(isochrones.levels.size(), std::size_t(kMostIsochroneLevels));
        EXPECT_GT(ExpectAgesOnTheirLevels(data, isochrones, 1.0), 20) << values;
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

// Years only with site values and a porosity in (0, 1]: n L / k in days over
// the days of a year.
TEST(IsochroneUnit, YearsFromTheSiteAndThePorosity)
{
    const SiteValues site{2.0, 20.0, 0.001, 0.5};
    EXPECT_DOUBLE_EQ(IsochroneUnitOf(&site, 0.3).yearsPerUnit, 0.3 * 20.0 / 0.5 / 365.25);
    EXPECT_DOUBLE_EQ(IsochroneUnitOf(&site, 1.0).yearsPerUnit, 20.0 / 0.5 / 365.25);
    for (const std::optional<double> porosity : {std::optional<double>(), std::optional(0.0),
                                                 std::optional(-0.2), std::optional(1.5),
                                                 std::optional<double>(NAN)})
        EXPECT_FALSE(IsochroneUnitOf(&site, porosity).InYears()) << porosity.value_or(-1);
    EXPECT_FALSE(IsochroneUnitOf(nullptr, 0.3).InYears());
    EXPECT_EQ(IsochroneLegendTitle(IsochroneUnitOf(&site, 0.3)), "Age, years:");
    EXPECT_EQ(IsochroneLegendTitle(IsochroneUnit{}), "Age, n L/k:");
}

// In years the levels are round numbers of years (1, 2 and 5 times a power
// of ten, from the smallest age the figure resolves, at most twelve), and
// every point of a line has the line's age in years.
TEST(Isochrones, InYearsRoundLevelsAndTheirAges)
{
    struct YearsCase {
        SiteValues site;
        double porosity;
    };
    const YearsCase cases[] = {
        {{2.0, 20.0, 0.001, 0.5}, 0.3},   // 0.0329 years per n L/k
        {{0.0, 50.0, 0.0005, 2.0}, 0.15}, // no head difference
        {{5.0, 10.0, 0.0, 0.1}, 0.25},    // no recharge: the left drain's water alone
        {{1.0, 100.0, 0.002, 20.0}, 0.05},
    };
    for (const YearsCase& c : cases) {
        GeneralData data = With({0.2, 0.5});
        data = WithSiteRatios(data, c.site);
        const IsochroneUnit unit = IsochroneUnitOf(&c.site, c.porosity);
        ASSERT_TRUE(unit.InYears());
        const Isochrones isochrones = ComputeIsochrones(data, unit);
        SCOPED_TRACE(::testing::Message() << "H/L " << data.HL << " N/k " << data.NK << " n "
                                          << c.porosity);
        ASSERT_FALSE(isochrones.levels.empty());
        EXPECT_TRUE(isochrones.unit.InYears());
        EXPECT_LE(isochrones.levels.size(), std::size_t(kMostIsochroneLevels));
        // Each level is 1, 2 or 5 times a power of ten years.
        for (double level : isochrones.levels) {
            const double power = std::pow(10.0, std::floor(std::log10(level) + 1e-9));
            const double mantissa = level / power;
            EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
                        std::fabs(mantissa - 5) < 1e-9)
                << level;
        }
        // The first is the first round number of years the figure resolves.
        const double smallestYears = SmallestResolvedAge(data) * unit.yearsPerUnit;
        EXPECT_GE(isochrones.levels.front(), smallestYears * (1 - 1e-12));
        EXPECT_EQ(isochrones.levels.front(), IsochroneLevels(smallestYears, INFINITY).front());
        // Not the levels in n L/k, unless a year happens to be one n L/k.
        EXPECT_NE(isochrones.levels, ComputeIsochrones(data).levels);

        EXPECT_GT(ExpectAgesOnTheirLevels(data, isochrones, unit.yearsPerUnit), 10);
    }
}

TEST(Isochrones, NoneOutsideTheValidRangeOrWithoutFlow)
{
    EXPECT_TRUE(ComputeIsochrones(With({0.2, 1.0})).lines.empty());
    EXPECT_TRUE(ComputeIsochrones(With({0.0, 0.0})).lines.empty());
}

} // namespace
} // namespace brelloc
