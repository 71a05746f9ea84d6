#include "BruteForceFlow.h"
#include "ComplexField.h"
#include "FlowField.h"
#include "FlowProbe.h"
#include "FlowResults.h"
#include "StreamLineIntegral.h"
#include "TravelTimes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace brelloc {
namespace {

// Relative agreement, as the figures ask for.
void ExpectRelative(double actual, double expected, double tolerance, const char* what)
{
    EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << what;
}

struct PointCase {
    Case values;
    ParameterPoint at;
};

std::ostream& operator<<(std::ostream& out, const PointCase& c)
{
    return out << c.values << ", xi " << c.at.xi << ", eta " << c.at.eta;
}

class PointTimesAgainstRungeKutta : public testing::TestWithParam<PointCase> {};

// The age and the time to drain from the stream-line integral against a
// particle moved step by step along the specific discharge.
TEST_P(PointTimesAgainstRungeKutta, AgreeToOnePartInAMillion)
{
    const GeneralData data = With(GetParam().values);
    const ParameterPoint at = GetParam().at;
    const PointTravelTimes times = TravelTimesAt(data, at);
    ASSERT_TRUE(times.age);
    ASSERT_TRUE(times.timeToDrain);

    const std::optional<ReferenceArrival> back = TimeByRungeKutta(data, at, true);
    ASSERT_TRUE(back);
    ExpectRelative(*times.age, back->time, 1e-6, "age");
    const WaterSource source =
        back->end.eta <= 1e-9 ? WaterSource::WaterTable : WaterSource::LeftDrain;
    EXPECT_EQ(times.source, source);

    const std::optional<ReferenceArrival> ahead = TimeByRungeKutta(data, at, false);
    ASSERT_TRUE(ahead);
    ExpectRelative(*times.timeToDrain, ahead->time, 1e-6, "time to drain");
    EXPECT_EQ(times.drain, ahead->end.xi > 0.5 ? Drain::Left : Drain::Right);
}

INSTANTIATE_TEST_SUITE_P(
    ParameterSets, PointTimesAgainstRungeKutta,
    testing::Values(
        // Start-up values: water to the left drain, to the right drain, and
        // from the left drain's feeding part below the stagnation point.
        PointCase{{0.2, 0.5}, {0.8, 0.15}}, PointCase{{0.2, 0.5}, {0.5, 0.5}},
        PointCase{{0.2, 0.5}, {0.9, 0.9}},
        // No stagnation point: all recharge to the right drain, the left one feeds.
        PointCase{{0.5, 0.3}, {0.4, 0.3}}, PointCase{{0.5, 0.3}, {0.7, 1.2}},
        // H/L 0: the drains at one head.
        PointCase{{0.0, 0.4}, {0.3, 0.4}}, PointCase{{0.0, 0.4}, {0.75, 0.2}},
        // No recharge: every line from the left drain to the right one.
        PointCase{{0.3, 0.0}, {0.5, 0.7}},
        // A strong stagnation, near the valid range's end.
        PointCase{{0.05, 0.9}, {0.6, 0.25}}));

// The probe of the exporter's example, through the inversion of the map.
TEST(TravelTimes, ProbePointAgreesWithRungeKutta)
{
    const GeneralData data = With({0.2, 0.5});
    const std::optional<ProbeValues> probe = ProbeAt(data, {0.5, -0.5});
    ASSERT_TRUE(probe);
    const PointTravelTimes times = TravelTimesAt(data, probe->at);
    ASSERT_TRUE(times.age && times.timeToDrain);
    ExpectRelative(*times.age, TimeByRungeKutta(data, probe->at, true)->time, 1e-6, "age");
    ExpectRelative(*times.timeToDrain, TimeByRungeKutta(data, probe->at, false)->time, 1e-6,
                   "time to drain");
    EXPECT_EQ(times.source, WaterSource::WaterTable);
    EXPECT_EQ(times.drain, Drain::Right);
}

// The points of the stream line psi at the given etas, from
// cos(pi xi) = e^(pi eta) (2 (HL eta - psi)/NK - 1).
std::vector<ParameterPoint> StreamLinePoints(const GeneralData& data, double psi,
                                             const std::vector<double>& etas)
{
    std::vector<ParameterPoint> points;
    for (double eta : etas) {
        const double c = std::exp(data.Pi * eta) * (2.0 * (data.HL * eta - psi) / data.NK - 1.0);
        if (c >= -1.0 && c <= 1.0)
            points.push_back({std::acos(c) / data.Pi, eta});
    }
    return points;
}

// Age plus time to drain is the same all along a stream line: the time from
// its entry to its drain.
TEST(TravelTimes, AgePlusTimeToDrainIsConstantAlongAStreamLine)
{
    struct LineCase {
        Case values;
        double x; // of the entry
    };
    for (const LineCase& line : {LineCase{{0.2, 0.5}, 0.1}, LineCase{{0.2, 0.5}, 0.6},
                                 LineCase{{0.0, 0.4}, 0.3}, LineCase{{0.5, 0.3}, 0.2}}) {
        const GeneralData data = With(line.values);
        const std::optional<double> total = TravelTimeFromWaterTable(data, line.x);
        ASSERT_TRUE(total) << line.values;
        const std::vector<ParameterPoint> points = StreamLinePoints(
            data, -data.NK * line.x, {0.0, 0.02, 0.05, 0.1, 0.2, 0.3, 0.5, 0.8, 1.2});
        ASSERT_GE(points.size(), 3u) << line.values;
        for (const ParameterPoint& p : points) {
            const PointTravelTimes times = TravelTimesAt(data, p);
            ASSERT_TRUE(times.age && times.timeToDrain) << line.values << " eta " << p.eta;
            ExpectRelative(*times.age + *times.timeToDrain, *total, 1e-9, "sum along the line");
        }
    }
}

// Where the water enters its age is 0; where it leaves its time to drain is 0.
TEST(TravelTimes, BoundariesWhereWaterEntersOrLeaves)
{
    const GeneralData data = With({0.2, 0.5});
    const FlowResults results = ComputeResults(data);
    ASSERT_TRUE(results.stagnationAt);
    const double stagnationEta = results.stagnationAt->eta;

    for (double xi : {0.05, 0.3, 0.7, 0.97}) {
        const PointTravelTimes onTable = TravelTimesAt(data, {xi, 0.0});
        ASSERT_TRUE(onTable.age);
        EXPECT_EQ(*onTable.age, 0.0);
        EXPECT_EQ(onTable.source, WaterSource::WaterTable);
        EXPECT_GT(onTable.timeToDrain.value_or(0.0), 0.0);
    }
    for (double eta : {stagnationEta + 0.05, 1.0, 1.7}) {
        const PointTravelTimes feeding = TravelTimesAt(data, {1.0, eta});
        ASSERT_TRUE(feeding.age);
        EXPECT_EQ(*feeding.age, 0.0);
        EXPECT_EQ(feeding.source, WaterSource::LeftDrain);
        EXPECT_EQ(feeding.drain, Drain::Right);
        EXPECT_GT(feeding.timeToDrain.value_or(0.0), 0.0);
    }
    for (double eta : {0.05, stagnationEta * 0.5, stagnationEta - 0.05}) {
        const PointTravelTimes leaving = TravelTimesAt(data, {1.0, eta});
        ASSERT_TRUE(leaving.timeToDrain);
        EXPECT_EQ(*leaving.timeToDrain, 0.0);
        EXPECT_EQ(leaving.drain, Drain::Left);
        EXPECT_GT(leaving.age.value_or(0.0), 0.0);
        EXPECT_EQ(leaving.source, WaterSource::WaterTable);
    }
    for (double eta : {0.05, 0.4, 1.5}) {
        const PointTravelTimes leaving = TravelTimesAt(data, {0.0, eta});
        ASSERT_TRUE(leaving.timeToDrain);
        EXPECT_EQ(*leaving.timeToDrain, 0.0);
        EXPECT_EQ(leaving.drain, Drain::Right);
        EXPECT_GT(leaving.age.value_or(0.0), 0.0);
    }
}

// The dividing stream line: from the divide to the stagnation point the age
// is finite and the water never arrives; beyond it the water never entered.
TEST(TravelTimes, TheTwoBranchesOfTheDividingStreamLine)
{
    const GeneralData data = With({0.2, 0.5});
    const FlowResults results = ComputeResults(data);
    const double stagnationEta = results.stagnationAt->eta;
    const double psi = *results.dividingStreamFunction;

    for (const ParameterPoint& p : StreamLinePoints(data, psi, {0.1, 0.3, stagnationEta - 0.02})) {
        const PointTravelTimes times = TravelTimesAt(data, p);
        EXPECT_FALSE(times.timeToDrain) << "eta " << p.eta;
        EXPECT_EQ(times.drain, Drain::None);
        ASSERT_TRUE(times.age) << "eta " << p.eta;
        EXPECT_EQ(times.source, WaterSource::WaterTable);
        const std::optional<ReferenceArrival> back = TimeByRungeKutta(data, p, true);
        ASSERT_TRUE(back);
        ExpectRelative(*times.age, back->time, 1e-6, "age on the upper branch");
    }
    for (const ParameterPoint& p : StreamLinePoints(data, psi, {stagnationEta + 0.05, 0.8, 1.2})) {
        const PointTravelTimes times = TravelTimesAt(data, p);
        EXPECT_FALSE(times.age) << "eta " << p.eta;
        EXPECT_EQ(times.source, WaterSource::None);
        ASSERT_TRUE(times.timeToDrain) << "eta " << p.eta;
        EXPECT_EQ(times.drain, Drain::Right);
        const std::optional<ReferenceArrival> ahead = TimeByRungeKutta(data, p, false);
        ASSERT_TRUE(ahead);
        ExpectRelative(*times.timeToDrain, ahead->time, 1e-6, "time to drain on the lower branch");
    }
    const PointTravelTimes stagnation = TravelTimesAt(data, *results.stagnationAt);
    EXPECT_FALSE(stagnation.age);
    EXPECT_FALSE(stagnation.timeToDrain);

    // With H/L 0 the dividing line runs straight down for ever.
    const GeneralData level = With({0.0, 0.4});
    const PointTravelTimes down = TravelTimesAt(level, {0.5, 0.6});
    EXPECT_FALSE(down.timeToDrain);
    ASSERT_TRUE(down.age);
    ExpectRelative(*down.age, TimeByRungeKutta(level, {0.5, 0.6}, true)->time, 1e-6, "age at H/L 0");
}

// The mean as the integral of the entry times over the drain's part of the
// water table, in a variable that takes the logarithmic growth towards the
// divide and the square-root behaviour at the drain's end of the table:
// x = divide -+ width e^(-u^2).
double MeanByEntryTimes(const GeneralData& data, Drain drain)
{
    const FlowResults results = ComputeResults(data);
    const double divide = results.divide ? results.divide->x : 0.0;
    const double width = drain == Drain::Left ? divide : 1.0 - divide;
    const double toward = drain == Drain::Left ? -1.0 : 1.0;
    const auto integrand = [&](double u) {
        const double x = divide + toward * width * std::exp(-u * u);
        return TravelTimeFromWaterTable(data, x).value() * std::exp(-u * u) * 2.0 * u;
    };
    // Composite Gauss-Legendre (10 points) on pieces of v.
    static const double nodes[5] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244,
                                    0.8650633666889845, 0.9739065285171717};
    static const double weights[5] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820,
                                      0.1494513491505806, 0.0666713443086881};
    // Beyond u^2 = 34 the entry lies within rounding of the divide; what is
    // left there is below 1e-13 of the mean.
    double sum = 0.0;
    const double half = 0.05;
    for (double a = 0.0; a < std::sqrt(34.0); a += 2.0 * half) {
        const double centre = a + half;
        for (int k = 0; k < 5; ++k)
            sum += half * weights[k] *
                   (integrand(centre - half * nodes[k]) + integrand(centre + half * nodes[k]));
    }
    return sum; // the width cancels: the mean is (1/width) * width * sum
}

TEST(TravelTimes, MeansAgreeWithTheEntryTimesIntegrated)
{
    for (const Case& values : {Case{0.2, 0.5}, Case{0.05, 0.9}, Case{0.5, 0.3}}) {
        const GeneralData data = With(values);
        const TravelTimes times = ComputeTravelTimes(data);
        ASSERT_TRUE(times.toRightDrain && times.toRightDrain->mean) << values;
        ExpectRelative(*times.toRightDrain->mean, MeanByEntryTimes(data, Drain::Right), 1e-7,
                       "right mean");
        if (ComputeResults(data).divide) {
            ASSERT_TRUE(times.toLeftDrain && times.toLeftDrain->mean) << values;
            ExpectRelative(*times.toLeftDrain->mean, MeanByEntryTimes(data, Drain::Left), 1e-7,
                           "left mean");
        } else {
            EXPECT_FALSE(times.toLeftDrain) << values;
        }
    }
}

// The left drain's mean from the area of the region its water passes
// through, as a polygon: the water table from the drain's end to the divide,
// the dividing stream line in its closed form down to the stagnation point,
// the drain back. Shares nothing with the stream-line integrals.
TEST(TravelTimes, LeftMeanIsTheCaptureZonesAreaOverItsRecharge)
{
    for (const Case& values : {Case{0.2, 0.5}, Case{0.05, 0.9}, Case{0.3, 0.4}}) {
        const GeneralData data = With(values);
        const FlowResults results = ComputeResults(data);
        ASSERT_TRUE(results.divide && results.stagnationAt) << values;
        std::vector<ModelPoint> polygon;
        const int n = 100000;
        const double divideXi = results.divideAt->xi;
        for (int k = 0; k <= n; ++k) {
            const double xi = 1.0 + (divideXi - 1.0) * k / n;
            polygon.push_back({MapX(data, xi, 0.0), MapY(data, xi, 0.0)});
        }
        const std::vector<ModelPoint> line = DividingStreamLine(data, kMostStreamLineSamples);
        polygon.insert(polygon.end(), line.begin() + 1, line.end());
        double twiceArea = 0.0;
        for (std::size_t k = 0; k < polygon.size(); ++k) {
            const ModelPoint& a = polygon[k];
            const ModelPoint& b = polygon[(k + 1) % polygon.size()];
            twiceArea += a.x * b.y - b.x * a.y;
        }
        const double mean = std::fabs(twiceArea) / 2.0 / (data.NK * results.divide->x);
        const TravelTimes times = ComputeTravelTimes(data);
        ASSERT_TRUE(times.toLeftDrain && times.toLeftDrain->mean) << values;
        ExpectRelative(*times.toLeftDrain->mean, mean, 1e-6, "left mean by the polygon");
    }
}

// A quantile is the time below which that share of the drain's recharge
// arrives: counted over entry points spread evenly over its water table.
TEST(TravelTimes, QuantilesSplitTheRechargeAsNamed)
{
    for (const Case& values : {Case{0.2, 0.5}, Case{0.0, 0.4}}) {
        const GeneralData data = With(values);
        const TravelTimes times = ComputeTravelTimes(data);
        const FlowResults results = ComputeResults(data);
        const double divide = results.divide->x;
        for (Drain drain : {Drain::Left, Drain::Right}) {
            const TravelTimeDistribution& d =
                drain == Drain::Left ? *times.toLeftDrain : *times.toRightDrain;
            const double low = drain == Drain::Left ? 0.0 : divide;
            const double high = drain == Drain::Left ? divide : 1.0;
            const int samples = 1000;
            std::vector<double> entryTimes;
            for (int k = 0; k < samples; ++k)
                entryTimes.push_back(
                    TravelTimeFromWaterTable(data, low + (high - low) * (k + 0.5) / samples).value());
            const std::pair<double, double> named[5] = {
                {0.05, d.p05}, {0.25, d.p25}, {0.5, d.p50}, {0.75, d.p75}, {0.95, d.p95}};
            for (const auto& [fraction, time] : named) {
                int below = 0;
                for (double t : entryTimes)
                    below += t < time;
                EXPECT_NEAR(double(below) / samples, fraction, 1.5 / samples)
                    << values << " " << DrainName(drain) << " p" << fraction;
            }
            EXPECT_LT(d.p05, d.p25);
            EXPECT_LT(d.p25, d.p50);
            EXPECT_LT(d.p50, d.p75);
            EXPECT_LT(d.p75, d.p95);
        }
    }
}

// The quantiles are the times at the entry points they name, as a particle
// takes them.
TEST(TravelTimes, QuantilesAgreeWithRungeKuttaFromTheirEntryPoints)
{
    const GeneralData data = With({0.2, 0.5});
    const TravelTimes times = ComputeTravelTimes(data);
    for (Drain drain : {Drain::Left, Drain::Right}) {
        const TravelTimeDistribution& d =
            drain == Drain::Left ? *times.toLeftDrain : *times.toRightDrain;
        for (const auto& [fraction, time] : {std::pair<double, double>{0.05, d.p05},
                                             {0.5, d.p50}, {0.95, d.p95}}) {
            const double x = QuantileEntryX(data, drain, fraction).value();
            const ParameterPoint entry{2.0 / data.Pi * std::acos(std::sqrt(x)), 0.0};
            const std::optional<ReferenceArrival> ahead = TimeByRungeKutta(data, entry, false);
            ASSERT_TRUE(ahead);
            ExpectRelative(time, ahead->time, 1e-6, DrainName(drain));
        }
    }
}

TEST(TravelTimes, WhereDistributionsAndTimesAreLeftOut)
{
    // H/L 0: both means infinite, the quantiles finite.
    const TravelTimes level = ComputeTravelTimes(With({0.0, 0.4}));
    EXPECT_TRUE(level.meansInfinite);
    ASSERT_TRUE(level.toLeftDrain && level.toRightDrain);
    EXPECT_FALSE(level.toLeftDrain->mean);
    EXPECT_FALSE(level.toRightDrain->mean);
    EXPECT_TRUE(std::isfinite(level.toRightDrain->p95));
    // Symmetric about the middle.
    ExpectRelative(level.toLeftDrain->p50, level.toRightDrain->p50, 1e-9, "symmetry");

    // No recharge: neither drain receives any.
    const TravelTimes dry = ComputeTravelTimes(With({0.3, 0.0}));
    EXPECT_FALSE(dry.toLeftDrain);
    EXPECT_FALSE(dry.toRightDrain);

    // Outside the valid range every time is left out.
    const GeneralData saturated = With({0.2, 1.2});
    const TravelTimes outside = ComputeTravelTimes(saturated);
    EXPECT_FALSE(outside.toLeftDrain);
    EXPECT_FALSE(outside.toRightDrain);
    const PointTravelTimes point = TravelTimesAt(saturated, {0.5, 0.5});
    EXPECT_FALSE(point.age);
    EXPECT_FALSE(point.timeToDrain);
    EXPECT_EQ(point.source, WaterSource::None);
    EXPECT_EQ(point.drain, Drain::None);

    // No flow at all.
    const PointTravelTimes still = TravelTimesAt(With({0.0, 0.0}), {0.5, 0.5});
    EXPECT_FALSE(still.age);
    EXPECT_FALSE(still.timeToDrain);
}

// Near H/L 0 the stagnation point lies deep, where the potential's constant
// part would swamp its variation and the two ways of solving near the point
// meet: every time still comes out, finite and ordered.
TEST(TravelTimes, TinyHeadDifferencesStayFinite)
{
    for (const Case& values : {Case{1e-8, 0.5}, Case{1e-8, 0.99}, Case{1e-6, 0.5}, Case{1e-3, 0.01}}) {
        const GeneralData data = With(values);
        const TravelTimes times = ComputeTravelTimes(data);
        for (const std::optional<TravelTimeDistribution>& d : {times.toLeftDrain, times.toRightDrain}) {
            ASSERT_TRUE(d) << values;
            ASSERT_TRUE(d->mean) << values;
            EXPECT_TRUE(std::isfinite(*d->mean)) << values;
            EXPECT_LT(d->p05, d->p50) << values;
            EXPECT_LT(d->p50, d->p95) << values;
            // The times near the divide grow without bound: the mean lies
            // above the median.
            EXPECT_GT(*d->mean, d->p50) << values;
        }
        const PointTravelTimes point = TravelTimesAt(data, {0.5, 0.5});
        ASSERT_TRUE(point.age && point.timeToDrain) << values;
        EXPECT_GT(*point.timeToDrain, 0.0);
    }
}

} // namespace
} // namespace brelloc
