/*
 * Checks the JSON text built from flow results. Numbers are written as the shortest text that
 * reads back to the same double. Keys come in a fixed order, with null where a quantity is
 * missing. Probes follow as an array. A point with an infinite coordinate gets null there plus a
 * "beyond_range" flag. The computing overloads of ResultsJson must give the same text as the
 * overload fed precomputed results and probes.
 */
#include "ResultsJson.h"
#include "ResultWarnings.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

namespace brelloc {
namespace {

// Every finite double reads back exactly and is never longer than the
// 17 significant digits that always suffice.
TEST(ResultsJson, NumbersAreShortestRoundTrip)
{
    // A fixed seed makes any failing bit pattern reproducible; random 64-bit patterns reach every
    // exponent, subnormals included.
    std::mt19937_64 random(20261211);
    std::uniform_int_distribution<std::uint64_t> bits;
    int checked = 0;
    for (int k = 0; k < 20000; ++k) {
        double value = 0;
        const std::uint64_t b = bits(random);
        std::memcpy(&value, &b, sizeof value);
        // Only patterns with all exponent bits set are NaN or infinite, about 1 in 2048, so nearly
        // all 20000 values get checked.
        if (!std::isfinite(value))
            continue;
        ++checked;
        const std::string text = JsonNumber(value);
        double back = 0;
        const std::from_chars_result read =
            std::from_chars(text.data(), text.data() + text.size(), back);
        // The parse must consume the whole text, so trailing characters or a partial number fail
        // here.
        ASSERT_EQ(read.ptr, text.data() + text.size()) << text;
        EXPECT_EQ(back, value) << text;
        char longest[40];
        std::snprintf(longest, sizeof longest, "%.17g", value);
        // The comparison is on whole text length, sign and exponent included, against printf's
        // 17-digit form.
        EXPECT_LE(text.size(), std::strlen(longest)) << text;
    }
    EXPECT_GT(checked, 19000);
    EXPECT_EQ(JsonNumber(0.2), "0.2");
    // Negative zero is written without its sign.
    EXPECT_EQ(JsonNumber(-0.0), "0");
    EXPECT_EQ(JsonNumber(1e300), "1e+300");
    // JSON has no NaN or infinity, so these become null.
    EXPECT_EQ(JsonNumber(NAN), "null");
    EXPECT_EQ(JsonNumber(-INFINITY), "null");
}

TEST(ResultsJson, KeysInOrderAndNullWhereAQuantityIsMissing)
{
    GeneralData data;
    InitDefaults(data);
    FlowResults results;
    results.waterTableTop = {0.25, 0.5};
    results.divide = ModelPoint{0.125, 0.75};
    results.infiltrationToLeftDrain = 1.5;
    results.infiltrationToRightDrain = -2;
    // Stagnation point and both inner ends were never set, so they print as null; hl, nk, valid
    // and the empty warnings come from the defaults.
    EXPECT_EQ(ResultsJson(data, results),
              "{\"hl\": 0.2, \"nk\": 0.5,\n"
              " \"water_table_top\": {\"x\": 0.25, \"y\": 0.5},\n"
              " \"stagnation_point\": null,\n"
              " \"divide\": {\"x\": 0.125, \"y\": 0.75},\n"
              " \"infiltration_to_left_drain\": 1.5,\n"
              " \"infiltration_to_right_drain\": -2,\n"
              " \"left_drain_inner_end\": null,\n"
              " \"right_drain_inner_end\": null,\n"
              " \"valid\": true,\n"
              " \"warnings\": []}\n");

    ProbeValues inside;
    inside.point = {1, -2};
    inside.head = 0.5;
    inside.pressureHead = 2.5;
    inside.streamFunction = -0.25;
    inside.specificDischarge = {0.125, -4};
    // One probe inside the flow region and one outside, which must appear in that order as an
    // object and as null.
    const std::vector<std::optional<ProbeValues>> probes = {inside, std::nullopt};
    const std::string json = ResultsJson(data, results, &probes);
    EXPECT_NE(json.find(",\n \"probes\": [\n"
                        "  {\"x\": 1, \"y\": -2, \"head\": 0.5, \"stream_function\": -0.25, "
                        "\"pressure_head\": 2.5, \"specific_discharge\": {\"x\": 0.125, \"y\": -4}},\n"
                        "  null\n ]}\n"),
              std::string::npos)
        << json;

    // An empty probe vector still writes the key with an empty array, whereas the first call, made
    // without probes, ends at "warnings".
    const std::vector<std::optional<ProbeValues>> none;
    const std::string empty = ResultsJson(data, results, &none);
    EXPECT_NE(empty.find("\"probes\": []}\n"), std::string::npos) << empty;
}

// The computing form gives the same text as the results and probes it finds.
TEST(ResultsJson, ComputesTheResultsAndProbesOfTheData)
{
    GeneralData data;
    InitDefaults(data);
    const std::vector<ModelPoint> points = {{0.5, -1}, {0.5, 5}};
    const FlowProbe probe(data);
    const std::vector<std::optional<ProbeValues>> probes = {probe.At(points[0]),
                                                            probe.At(points[1])};
    // The first point lies inside the flow region and the second outside, so both array entries
    // are exercised.
    ASSERT_TRUE(probes[0]);
    ASSERT_FALSE(probes[1]);
    EXPECT_EQ(ResultsJson(data, points), ResultsJson(data, ComputeResults(data), &probes));
    EXPECT_EQ(ResultsJson(data), ResultsJson(data, ComputeResults(data)));
}

// Validity and its warnings, and the inner ends, as the results give them.
TEST(ResultsJson, ValidityWarningsAndInnerEnds)
{
    GeneralData data;
    InitDefaults(data);
    FlowResults results;
    results.leftDrainInnerEnd = ModelPoint{0.03125, 0.2};
    results.rightDrainInnerEnd = ModelPoint{0.875, 0};
    const std::string valid = ResultsJson(data, results);
    EXPECT_NE(valid.find(" \"left_drain_inner_end\": {\"x\": 0.03125, \"y\": 0.2},\n"
                         " \"right_drain_inner_end\": {\"x\": 0.875, \"y\": 0},\n"
                         " \"valid\": true,\n \"warnings\": []}\n"),
              std::string::npos)
        << valid;

    results.valid = false;
    const std::string invalid = ResultsJson(data, results);
    EXPECT_NE(invalid.find(std::string(" \"valid\": false,\n \"warnings\": [\"") +
                           kValidRangeSentence + "\"]}\n"),
              std::string::npos)
        << invalid;

    // NK above 1, with the derived values updated, makes the computed results fall outside the
    // valid range.
    data.NK = 1.5;
    UpdateDerived(data);
    EXPECT_NE(ResultsJson(data).find("\"valid\": false"), std::string::npos);
    data.NK = 0.5;
    EXPECT_NE(ResultsJson(data).find("\"valid\": true,\n \"warnings\": []"), std::string::npos);
}

// A point that exists but lies beyond the range of a double: that coordinate
// null, and the point says why; a point that does not exist stays null.
TEST(ResultsJson, PointBeyondRangeSaysSo)
{
    GeneralData data;
    InitDefaults(data);
    FlowResults results;
    results.stagnationPoint = ModelPoint{INFINITY, 0.2};
    results.divide = ModelPoint{0.5, -INFINITY};
    const std::string json = ResultsJson(data, results);
    EXPECT_NE(json.find("\"stagnation_point\": {\"x\": null, \"y\": 0.2, \"beyond_range\": true},"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"divide\": {\"x\": 0.5, \"y\": null, \"beyond_range\": true},"),
              std::string::npos)
        << json;
    // The water-table top has finite coordinates, so it must not carry the beyond_range flag.
    EXPECT_EQ(json.find("\"water_table_top\": {\"x\": 0, \"y\": 0, \"beyond"), std::string::npos);

    data.HL = 0.2;
    // Through the computing path, this NK puts the stagnation point's x beyond a double while its
    // y stays at 0.2.
    data.NK = 1e154;
    EXPECT_NE(ResultsJson(data).find("\"stagnation_point\": {\"x\": null, \"y\": 0.2, "
                                     "\"beyond_range\": true}"),
              std::string::npos)
        << ResultsJson(data);
}

} // namespace
} // namespace brelloc
