// The texts of the results block and of the probe reading.
#include "ResultTexts.h"
#include "ResultWarnings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brelloc {
namespace {

struct NumberCase {
    double value;
    const char* text;
};

TEST(ResultNumberTest, ThreeDecimalsOrExponentForm)
{
    const NumberCase cases[] = {
        {0.2, "0.200"},
        {-0.17344834559801825, "-0.173"},
        {0.0005, "0.001"},           // 0.0005 is stored a hair above
        {-0.0004, "0.000"},          // no minus sign on a zero
        {-0.0, "0.000"},
        {12.3456, "12.346"},
        {9999.9994, "9999.999"},
        {-9999.9994, "-9999.999"},
        {9999.9996, "1.00e+04"},     // five whole digits once rounded
        {10000.0, "1.00e+04"},
        {-123456.7, "-1.23e+05"},
        {392306382617.52545, "3.92e+11"},
        {-2.5e-7, "0.000"},
        {-9.994e99, "-9.99e+99"},
        {-1.7e200, "-2e+200"},        // one digit beside a three-digit exponent
        {1e100, "1e+100"},
        // A coordinate beyond the range of a double, and no number at all.
        {std::numeric_limits<double>::infinity(), "too far out"},
        {-std::numeric_limits<double>::infinity(), "too far out"},
        {std::nan(""), "none"},
        {-std::nan(""), "none"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(ResultNumber(c.value), c.text) << c.value;
}

TEST(ResultRowsTest, PointsValuesAndWordsForMissingOnes)
{
    FlowResults results;
    results.waterTableTop = {0.3726760455264837, 0.35815037389042254};
    results.stagnationAt = ParameterPoint{1.0, 0.2};
    results.stagnationPoint = ModelPoint{-0.17344834559801825, 0.2};
    results.divide = ModelPoint{0.19851299028753205, 0.34064375522119805};
    results.infiltrationToLeftDrain = 0.09925649514376603;
    results.infiltrationToRightDrain = 0.400743504856234;

    auto rows = ResultRows(results);
    EXPECT_STREQ(rows[0].label, "Divide x/L, y/L");
    EXPECT_EQ(rows[0].first, "0.199");
    EXPECT_EQ(rows[0].second, "0.341");
    EXPECT_STREQ(rows[1].label, "Stagnation x/L, y/L");
    EXPECT_EQ(rows[1].first, "-0.173");
    EXPECT_EQ(rows[1].second, "0.200");
    EXPECT_STREQ(rows[2].label, "Water-table top x/L, y/L");
    EXPECT_EQ(rows[2].first, "0.373");
    EXPECT_EQ(rows[2].second, "0.358");
    EXPECT_STREQ(rows[3].label, "Infiltration left, right");
    EXPECT_EQ(rows[3].first, "0.099");
    EXPECT_EQ(rows[3].second, "0.401");

    // No divide and no stagnation point at all.
    results.divide.reset();
    results.stagnationPoint.reset();
    results.stagnationAt.reset();
    rows = ResultRows(results);
    EXPECT_EQ(rows[0].first, kNoneText);
    EXPECT_EQ(rows[0].second, "");
    EXPECT_EQ(rows[1].first, kNoneText);
    EXPECT_EQ(rows[1].second, "");

    // A stagnation point that exists but lies beyond the range of a double.
    results.stagnationAt = ParameterPoint{1.0, 300.0};
    rows = ResultRows(results);
    EXPECT_EQ(rows[1].first, kBeyondRangeText);
    EXPECT_EQ(rows[1].second, "");
}

TEST(ResultRowsTest, CoordinatesBeyondRangeInWords)
{
    // A point that exists with a coordinate beyond the range of a double
    // holds +-infinity there.
    const double inf = std::numeric_limits<double>::infinity();
    FlowResults results;
    results.stagnationAt = ParameterPoint{1.0, 1e-160};
    results.stagnationPoint = ModelPoint{-inf, 0.2};
    results.divide = ModelPoint{0.5, inf};
    const auto rows = ResultRows(results);
    EXPECT_EQ(rows[0].first, "0.500");
    EXPECT_EQ(rows[0].second, kBeyondRangeText);
    EXPECT_EQ(rows[1].first, kBeyondRangeText);
    EXPECT_EQ(rows[1].second, "0.200");
    const auto lines = ReportResultLines(results);
    EXPECT_EQ(lines[0], "Divide: x/L = 0.500, y/L = too far out");
    EXPECT_EQ(lines[1], "Stagnation point: x/L = too far out");
}

struct DrainCase {
    std::optional<ModelPoint> left, right;
    bool valid;
    std::array<const char*, 6> cells; // left x, y; right x, y; valid range
    const char* leftLine;
    bool sentence;
};

TEST(DrainRowsTest, InnerEndsAndValidRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    const DrainCase cases[] = {
        {ModelPoint{0.0371, 0.3}, ModelPoint{0.8897, 0.0}, true,
         {"0.037", "0.300", "0.890", "0.000", "yes", ""},
         "Left drain's inner end: x/L = 0.037, y/L = 0.300", false},
        {std::nullopt, std::nullopt, false,
         {"none", "", "none", "", "no", ""}, "Left drain's inner end: none", true},
        {ModelPoint{12345.6, 0.2}, ModelPoint{-inf, 0.0}, true,
         {"1.23e+04", "0.200", "too far out", "0.000", "yes", ""},
         "Left drain's inner end: x/L = 1.23e+04, y/L = 0.200", false},
    };
    for (const DrainCase& c : cases) {
        FlowResults results;
        results.valid = c.valid;
        results.leftDrainInnerEnd = c.left;
        results.rightDrainInnerEnd = c.right;
        const auto rows = DrainRows(results);
        EXPECT_STREQ(rows[0].label, "Left inner end x/L, y/L");
        EXPECT_STREQ(rows[1].label, "Right inner end x/L, y/L");
        EXPECT_STREQ(rows[2].label, "Valid range, N/k < 1");
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(rows[k].first, c.cells[2 * k]) << c.leftLine;
            EXPECT_EQ(rows[k].second, c.cells[2 * k + 1]) << c.leftLine;
        }
        const auto lines = ReportDrainLines(results);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], c.leftLine);
        EXPECT_EQ(lines[2], std::string("Valid range, N/k < 1: ") + (c.valid ? "yes" : "no"));
        EXPECT_EQ(ValidityText(results), c.sentence ? kValidRangeSentence : "");
    }
}

TEST(ProbeReadingTest, ValuesOrOutside)
{
    ProbeValues values;
    values.point = {0.5124, -0.2311};
    values.head = 0.1664;
    values.pressureHead = 0.3974;
    values.streamFunction = -0.1861;
    values.specificDischarge = {0.123, -0.164}; // magnitude 0.205
    EXPECT_EQ(ProbeReading(values.point, values),
              "x/L 0.512  y/L -0.231  h/L 0.166  (h-y)/L 0.397  psi/kL -0.186  q/k 0.205");
    EXPECT_EQ(ProbeReading({0.5124, 0.9}, std::nullopt), "x/L 0.512  y/L 0.900  outside the flow region");
}

// The left drain's times with a mean, the right drain's with an infinite one.
TravelTimes SomeTravelTimes()
{
    TravelTimes times;
    times.toLeftDrain = TravelTimeDistribution{2.0, 0.1, 0.5, 1.2346, 1.5, 1.9};
    TravelTimeDistribution infiniteMean;
    infiniteMean.p50 = 36.525;
    times.toRightDrain = infiniteMean;
    return times;
}

// The "Travel days" rows: each drain's median and mean times the days per
// unit, then the same in years of 365.25 days, with four significant digits.
TEST(TravelDaysRowsTest, DaysThenYearsAndWordsForMissingOnes)
{
    TravelTimes times = SomeTravelTimes();
    auto rows = TravelDaysRows(times, 10.0);
    const char* const expected[4][3] = {
        {"Left median, mean d", "12.35", "20.00"},
        {"Right median, mean d", "365.2", "infinite"},
        {"Left median, mean yr", "0.03380", "0.05476"},
        {"Right median, mean yr", "1.000", "infinite"},
    };
    for (int k = 0; k < kTravelDaysRows; ++k) {
        EXPECT_STREQ(rows[k].label, expected[k][0]);
        EXPECT_EQ(rows[k].first, expected[k][1]) << expected[k][0];
        EXPECT_EQ(rows[k].second, expected[k][2]) << expected[k][0];
    }
    // A drain without recharge: "none" in its day and year rows.
    times.toLeftDrain.reset();
    rows = TravelDaysRows(times, 10.0);
    for (int k : {0, 2}) {
        EXPECT_EQ(rows[k].first, kNoneText);
        EXPECT_EQ(rows[k].second, "");
    }
}

// The report's block: the times in n L/k and, given the days per unit,
// each drain's median and mean in days and years after them.
TEST(TravelTimeReportLinesTest, DaysAndYearsFollowWithAPorosity)
{
    TravelTimes times = SomeTravelTimes();
    const std::vector<std::string> plain = TravelTimeReportLines(times);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[1], "Right drain median, mean: 36.525, infinite n L/k");
    EXPECT_EQ(TravelTimeReportLines(times, 10.0),
              (std::vector<std::string>{
                  plain[0], plain[1],
                  "Left drain median 12.35 d (0.03380 yr), mean 20.00 d (0.05476 yr)",
                  "Right drain median 365.2 d (1.000 yr), mean infinite"}));
}

} // namespace
} // namespace brelloc
