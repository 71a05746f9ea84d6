// Sites against the ratio results, scaled by hand, and the texts and JSON
// that carry them.
#include "FlowProbe.h"
#include "FlowResults.h"
#include "GeneralData.h"
#include "ResultsJson.h"
#include "ResultTexts.h"
#include "SiteJson.h"
#include "SiteResults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace brelloc {
namespace {

// Builds the ratio inputs for a site: the defaults with only H/L and N/k replaced, so the ratio
// results differ from the site's answers by scaling alone.
GeneralData Ratios(double hl, double nk)
{
    GeneralData data;
    InitDefaults(data);
    data.HL = hl;
    data.NK = nk;
    // Called after both ratios are set, so whatever it derives comes from them and not from the
    // defaults.
    UpdateDerived(data);
    return data;
}

// Both optionals must be present or both absent. When present, each coordinate in metres is the
// ratio coordinate times L; for example, a ratio x of 0.5 with L 20 m gives 10 m.
void ExpectScaled(const std::optional<ModelPoint>& metres, const std::optional<ModelPoint>& ratio,
                  double L, const char* what)
{
    SCOPED_TRACE(what);
    // An ASSERT here ends only this helper, not the test; SCOPED_TRACE tells which point failed.
    ASSERT_EQ(metres.has_value(), ratio.has_value());
    if (!ratio)
        return;
    EXPECT_DOUBLE_EQ(metres->x, ratio->x * L);
    EXPECT_DOUBLE_EQ(metres->y, ratio->y * L);
}

// hl is H/L and nk is N/k. L is in metres, and k and N are in metres a day, all converted by hand
// from the texts.
struct Site {
    SiteTexts texts;
    double hl; // the ratios worked out by hand
    double nk;
    double L;
    double k;
    double N;
};

TEST(SiteResults, AnswersAreTheRatioResultsScaled)
{
    // Second row: 300 mm/yr is 0.3/365.25 m/d, and 1e-5 m/s is 0.864 m/d, so N/k is their
    // quotient. Third row: 5 ft over 100 ft gives 0.05, with L 30.48 m and k 0.9144 m/d. Fourth
    // row: 0.5 m over 4 m and 0.1 over 0.2.
    const Site sites[] = {
        {{"2m", "20m", "1mm/d", "0.5m/d"}, 0.1, 0.002, 20.0, 0.5, 0.001},
        {{"0 m", "10 m", "300 mm/yr", "1e-5 m/s"}, 0.0, (0.3 / 365.25) / 0.864, 10.0, 0.864,
         0.3 / 365.25},
        {{"5 ft", "100 ft", "0 mm/d", "3 ft/d"}, 0.05, 0.0, 30.48, 0.9144, 0.0},
        {{"50 cm", "4 m", "0.1 m/d", "0.2 m/d"}, 0.125, 0.5, 4.0, 0.2, 0.1},
        {{"1 m", "10 m", "0.6 m/d", "0.5 m/d"}, 0.1, 1.2, 10.0, 0.5, 0.6}, // outside the valid range
    };
    for (const Site& s : sites) {
        SCOPED_TRACE(s.texts.H + " " + s.texts.L + " " + s.texts.N + " " + s.texts.k);
        const SiteParse parse = ReadSite(s.texts);
        ASSERT_TRUE(parse.Ok()) << parse.error;
        const SiteValues& site = parse.values;
        EXPECT_DOUBLE_EQ(site.HL(), s.hl);
        EXPECT_DOUBLE_EQ(site.NK(), s.nk);

        // The ratio results come from the site's own ratios, so the answers must be exactly these
        // scaled.
        const FlowResults ratio = ComputeResults(Ratios(site.HL(), site.NK()));
        const SiteResults answers = ScaleResults(site, ratio);
        ExpectScaled(answers.waterTableTop_m, ratio.waterTableTop, s.L, "water-table top");
        ExpectScaled(answers.stagnationPoint_m, ratio.stagnationPoint, s.L, "stagnation");
        ExpectScaled(answers.divide_m, ratio.divide, s.L, "divide");
        ExpectScaled(answers.leftDrainInnerEnd_m, ratio.leftDrainInnerEnd, s.L, "left end");
        ExpectScaled(answers.rightDrainInnerEnd_m, ratio.rightDrainInnerEnd, s.L, "right end");
        // Ratio flows times k (m/d) times L (m) give m³ a day per metre of drain.
        EXPECT_DOUBLE_EQ(answers.infiltrationToLeftDrain_m3_per_day_per_m,
                         ratio.infiltrationToLeftDrain * s.k * s.L);
        EXPECT_DOUBLE_EQ(answers.infiltrationToRightDrain_m3_per_day_per_m,
                         ratio.infiltrationToRightDrain * s.k * s.L);
        // Everything that falls on the water table between the drains, N*L,
        // goes to one drain or the other.
        EXPECT_NEAR(answers.infiltrationToLeftDrain_m3_per_day_per_m +
                        answers.infiltrationToRightDrain_m3_per_day_per_m,
                    s.N * s.L, 1e-12 * (1.0 + s.N * s.L));
    }
}

TEST(SiteResults, TheIssuesSiteByHand)
{
    // H/L is 2/20 = 0.1 and N/k is 0.001/0.5 = 0.002, the same ratios passed to Ratios below.
    const SiteParse parse = ReadSite({"2m", "20m", "1mm/d", "0.5m/d"});
    ASSERT_TRUE(parse.Ok());
    const FlowResults ratio = ComputeResults(Ratios(0.1, 0.002));
    const SiteResults answers = ScaleResults(parse.values, ratio);
    // H/L 0.1 is above (pi/2) N/k: the table rises all the way to the left
    // drain, and all infiltration, 1 mm/d over 20 m, goes to the right one.
    EXPECT_DOUBLE_EQ(answers.waterTableTop_m.x, 0.0);
    // The top sits at the left drain at height H, 2 m.
    EXPECT_DOUBLE_EQ(answers.waterTableTop_m.y, 2.0);
    // No divide, since no water goes left.
    EXPECT_FALSE(answers.divide_m);
    // 0.001 m/d over 20 m is 0.02 m³ a day per metre.
    EXPECT_NEAR(answers.infiltrationToRightDrain_m3_per_day_per_m, 0.02, 1e-15);
    EXPECT_NEAR(answers.infiltrationToLeftDrain_m3_per_day_per_m, 0.0, 1e-15);
    // 0.02 m³/d per m over 100 m, times 1000 L/m³, divided by 86400 s/d, is about 0.0231 L/s.
    EXPECT_NEAR(LitresPerSecondPer100m(0.02), 0.02 * 100 * 1000 / 86400, 1e-15);
}

TEST(SiteResults, ProbeInMetresAndKilopascals)
{
    // In the order H, L, N, k, as the JSON test below also shows.
    const SiteValues site{2.0, 20.0, 0.001, 0.5};
    const GeneralData data = Ratios(site.HL(), site.NK());
    const ModelPoint metres{10.0, -5.0};
    // The metre point divided by L = 20 gives the ratio point (0.5, -0.25), where the probe is
    // taken.
    const std::optional<ProbeValues> ratio = ProbeAt(data, InUnitsOfL(site, metres));
    ASSERT_TRUE(ratio);
    const SiteProbe probe = ScaleProbe(site, *ratio);
    EXPECT_DOUBLE_EQ(probe.point_m.x, 10.0);
    EXPECT_DOUBLE_EQ(probe.point_m.y, -5.0);
    // Heads scale by L alone.
    EXPECT_DOUBLE_EQ(probe.head_m, ratio->head * 20.0);
    EXPECT_DOUBLE_EQ(probe.pressureHead_m, ratio->pressureHead * 20.0);
    // The pressure head is the head less the height: (h - y).
    EXPECT_NEAR(probe.pressureHead_m, probe.head_m + 5.0, 1e-12);
    // The pressure head times 9.81 gives kilopascals.
    EXPECT_DOUBLE_EQ(probe.pressure_kPa, probe.pressureHead_m * 9.81);
    // The stream function scales by k times L; the specific discharge scales by k alone.
    EXPECT_DOUBLE_EQ(probe.streamFunction_m3_per_day_per_m, ratio->streamFunction * 0.5 * 20.0);
    EXPECT_DOUBLE_EQ(probe.specificDischarge_m_per_day.x, ratio->specificDischarge.x * 0.5);
    EXPECT_DOUBLE_EQ(probe.specificDischarge_m_per_day.y, ratio->specificDischarge.y * 0.5);
}

TEST(SiteResults, ReadSiteNamesTheFirstValueRefused)
{
    // rfind(..., 0) == 0 checks that the message starts with the text. L lacks a unit, and k of 0
    // m/d is refused because k must be above 0.
    EXPECT_EQ(ReadSite({"2m", "20", "1mm/d", "0.5m/d"}).error.rfind("L \"20\": no unit", 0), 0u);
    EXPECT_EQ(ReadSite({"2m", "20m", "1mm/d", "0 m/d"}).error.rfind("k \"0 m/d\"", 0), 0u);
    EXPECT_TRUE(ReadSite({"2m", "20m", "1mm/d", "0.5m/d"}).Ok());
}

TEST(SiteResults, NumbersWithFourSignificantDigits)
{
    // Four significant digits, with rounding that may carry: 9.9996 becomes 10.00. Zero prints as
    // "0". 123456 stays plain, while 1234567 and 0.00001234 switch to an exponent.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},          {2.0, "2.000"},        {20.0, "20.00"},
        {0.02, "0.02000"},   {0.019996, "0.02000"}, {9.9996, "10.00"},
        {-1.5, "-1.500"},    {123456.0, "123456"},  {1234567.0, "1.235e6"},
        {1.5e-7, "1.500e-7"}, {0.0001234, "0.0001234"}, {0.00001234, "1.234e-5"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(SiteNumber(value), text) << value;
}

TEST(SiteResults, JsonKeepsTheRatioKeysAndAddsSite)
{
    const SiteValues site{2.0, 20.0, 0.001, 0.5};
    GeneralData data;
    InitDefaults(data);
    // data holds only the defaults, so the prefix check below passes only if the site's own ratios
    // replace them.
    const std::string json = SiteResultsJson(data, site, std::vector<ModelPoint>{{0.5, -0.25}, {0.0, 5.0}});
    const std::string ratioJson =
        ResultsJson(Ratios(site.HL(), site.NK()),
                    std::vector<ModelPoint>{{0.5, -0.25}, {0.0, 5.0}});
    // Every key and value of the ratio results, unchanged, then "site".
    ASSERT_EQ(json.compare(0, ratioJson.size() - 2, ratioJson, 0, ratioJson.size() - 2), 0)
        << json;
    // The "site" object must begin where the ratio JSON's last two characters would start.
    const std::size_t site_at = json.find(",\n \"site\": {\"H_m\": 2, \"L_m\": 20, "
                                          "\"N_m_per_day\": 0.001, \"k_m_per_day\": 0.5");
    // The probe (0.5, -0.25) in units of L comes out as 10 m and -5 m.
    EXPECT_EQ(site_at, ratioJson.size() - 2) << json;
    // The same top at 0 m and 2 m and the null points as in the hand-worked site. The second probe
    // gives null, which closes the list.
    for (const char* key :
         {"\"water_table_top_m\": {\"x\": 0, \"y\": 2}", "\"stagnation_point_m\": null",
          "\"divide_m\": null", "\"left_drain_inner_end_m\"", "\"right_drain_inner_end_m\"",
          "\"infiltration_to_left_drain_m3_per_day_per_m\"",
          "\"infiltration_to_right_drain_m3_per_day_per_m\"", "\"x_m\": 10, \"y_m\": -5",
          "\"head_m\"", "\"pressure_head_m\"", "\"pressure_kPa\"",
          "\"stream_function_m3_per_day_per_m\"", "\"specific_discharge_m_per_day\"",
          "\n   null\n  ]}}\n"})
        EXPECT_NE(json.find(key), std::string::npos) << key << "\n" << json;
}

} // namespace
} // namespace brelloc
