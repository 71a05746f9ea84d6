// The exporter run with site values: the results JSON read back with Qt's
// reader and checked against the ratio results scaled by hand.
#include "FlowProbe.h"
#include "FlowResults.h"
#include "GeneralData.h"

#include "ProgramRun.h"
#include "TempFolder.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace brelloc {
namespace {

using test::Export;
using test::ProgramRun;
using test::TempFolder;

QJsonObject Parse(const std::string& text)
{
    // fromJson yields a null document on bad text, so isObject fails and an empty object is
    // returned; later checks then fail instead of crashing.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text.data(), int(text.size())));
    EXPECT_TRUE(document.isObject()) << text;
    return document.object();
}

// A ratio result is in units of L, so each coordinate must equal the ratio value times L; an
// absent ratio result must be JSON null.
void ExpectScaled(const QJsonValue& value, const std::optional<ModelPoint>& ratio, double L,
                  const char* what)
{
    SCOPED_TRACE(what);
    if (!ratio) {
        EXPECT_TRUE(value.isNull());
        return;
    }
    // An ASSERT here returns only from this helper; the test goes on to its next check.
    ASSERT_TRUE(value.isObject());
    EXPECT_DOUBLE_EQ(value["x"].toDouble(), ratio->x * L);
    EXPECT_DOUBLE_EQ(value["y"].toDouble(), ratio->y * L);
}

// One site run: the unit-bearing arguments, and the values they must turn into, worked out by
// hand.
struct Site {
    std::vector<std::string> args;
    double hl, nk, L, k; // by hand
};

TEST(ExporterSite, AnswersAreTheRatioResultsScaled)
{
    // In the third site, 100 ft is 30.48 m and 1e-5 m/s is 0.864 m/d, so N/k is
    // (0.3/365.25)/0.864; in the first, 2 m / 20 m gives 0.1 and 1 mm/d over 0.5 m/d gives 0.002.
    const Site sites[] = {
        {{"--H", "2m", "--L", "20m", "--N", "1mm/d", "--k", "0.5m/d"}, 0.1, 0.002, 20.0, 0.5},
        // A divide and a stagnation point: H/L below (pi/2) N/k.
        {{"--H", "10cm", "--L", "4m", "--N", "0.1m/d", "--k", "0.2 m/d"}, 0.025, 0.5, 4.0, 0.2},
        {{"--H", "0ft", "--L", "100ft", "--N", "300 mm/yr", "--k", "1e-5 m/s"}, 0.0,
         (0.3 / 365.25) / 0.864, 30.48, 0.864},
    };
    for (const Site& s : sites) {
        // Indexes 1, 3, 5 and 7 are the four values, so every site needs at least eight arguments.
        SCOPED_TRACE(s.args[1] + " " + s.args[3] + " " + s.args[5] + " " + s.args[7]);
        // A fresh folder per site, so one run cannot see another's files.
        TempFolder folder;
        std::vector<std::string> args = s.args;
        // "-" sends the JSON to standard output; a probe without units is in units of L, while
        // 1000 m up lies above the ground.
        for (const char* more : {"--results", "-", "--probe", "0.5,-0.25", "--probe", "1m,1000m"})
            args.push_back(more);
        const ProgramRun run = Export(folder, args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QJsonObject json = Parse(run.out);
        EXPECT_DOUBLE_EQ(json["hl"].toDouble(), s.hl);
        EXPECT_DOUBLE_EQ(json["nk"].toDouble(), s.nk);

        // The expected results are recomputed from the hl and nk the exporter reported, so only
        // the scaling to site units is under test.
        GeneralData data;
        InitDefaults(data);
        data.HL = json["hl"].toDouble();
        data.NK = json["nk"].toDouble();
        UpdateDerived(data);
        const FlowResults ratio = ComputeResults(data);

        ASSERT_TRUE(json["site"].isObject());
        const QJsonObject site = json["site"].toObject();
        // QJsonObject returns its keys sorted, so the list is in that order, capitals first.
        EXPECT_EQ(site.keys(),
                  (QStringList{"H_m", "L_m", "N_m_per_day", "divide_m",
                               "infiltration_to_left_drain_m3_per_day_per_m",
                               "infiltration_to_right_drain_m3_per_day_per_m", "k_m_per_day",
                               "left_drain_inner_end_m", "probes", "right_drain_inner_end_m",
                               "stagnation_point_m", "water_table_top_m"}));
        EXPECT_DOUBLE_EQ(site["L_m"].toDouble(), s.L);
        EXPECT_DOUBLE_EQ(site["k_m_per_day"].toDouble(), s.k);
        ExpectScaled(site["water_table_top_m"], ratio.waterTableTop, s.L, "top");
        ExpectScaled(site["stagnation_point_m"], ratio.stagnationPoint, s.L, "stagnation");
        ExpectScaled(site["divide_m"], ratio.divide, s.L, "divide");
        ExpectScaled(site["left_drain_inner_end_m"], ratio.leftDrainInnerEnd, s.L, "left end");
        ExpectScaled(site["right_drain_inner_end_m"], ratio.rightDrainInnerEnd, s.L, "right end");
        // Infiltration per metre of drain scales by k times L: with k 0.5 and L 20, a ratio of 1
        // is 10 m³/day per m.
        EXPECT_DOUBLE_EQ(site["infiltration_to_left_drain_m3_per_day_per_m"].toDouble(),
                         ratio.infiltrationToLeftDrain * s.k * s.L);
        EXPECT_DOUBLE_EQ(site["infiltration_to_right_drain_m3_per_day_per_m"].toDouble(),
                         ratio.infiltrationToRightDrain * s.k * s.L);

        const QJsonArray probes = site["probes"].toArray();
        ASSERT_EQ(probes.size(), 2);
        // The second probe must be null, since it lies above the ground.
        EXPECT_TRUE(probes[1].isNull()); // far above the ground
        // The probe is evaluated at the same ratio coordinates as the first command-line probe.
        const std::optional<ProbeValues> middle = ProbeAt(data, {0.5, -0.25});
        ASSERT_TRUE(middle);
        ASSERT_TRUE(probes[0].isObject());
        const QJsonObject p = probes[0].toObject();
        EXPECT_DOUBLE_EQ(p["x_m"].toDouble(), 0.5 * s.L);
        EXPECT_DOUBLE_EQ(p["y_m"].toDouble(), -0.25 * s.L);
        EXPECT_DOUBLE_EQ(p["head_m"].toDouble(), middle->head * s.L);
        EXPECT_DOUBLE_EQ(p["pressure_head_m"].toDouble(), middle->pressureHead * s.L);
        // Metres of water times 9.81 give kPa.
        EXPECT_DOUBLE_EQ(p["pressure_kPa"].toDouble(), middle->pressureHead * s.L * 9.81);
        EXPECT_DOUBLE_EQ(p["stream_function_m3_per_day_per_m"].toDouble(),
                         middle->streamFunction * s.k * s.L);
        // Specific discharge is a velocity, so it scales by k alone.
        EXPECT_DOUBLE_EQ(p["specific_discharge_m_per_day"]["x"].toDouble(),
                         middle->specificDischarge.x * s.k);
        EXPECT_DOUBLE_EQ(p["specific_discharge_m_per_day"]["y"].toDouble(),
                         middle->specificDischarge.y * s.k);
    }
}

TEST(ExporterSite, WithoutSiteValuesNoSiteKey)
{
    TempFolder folder;
    // With only ratio values given, the JSON must hold no site object.
    const ProgramRun run = Export(folder, {"--hl", "0.1", "--nk", "0.002", "--results", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(Parse(run.out).contains("site"));
}

TEST(ExporterSite, MistakesEndWithStatusTwo)
{
    TempFolder folder;
    // Each case is a site run with one thing off: no --k, a --k with no unit, --hl beside site
    // values, or a probe coordinate "10x".
    const std::vector<std::vector<std::string>> cases = {
        {"--H", "2m", "--L", "20m", "--N", "1mm/d", "--results", "-"},
        {"--H", "2m", "--L", "20m", "--N", "1mm/d", "--k", "0.5", "--results", "-"},
        {"--H", "2m", "--L", "20m", "--N", "1mm/d", "--k", "0.5m/d", "--hl", "0.1", "--results", "-"},
        {"--H", "2m", "--L", "20m", "--N", "1mm/d", "--k", "0.5m/d", "--results", "-", "--probe",
         "10x,5m"},
    };
    for (const auto& args : cases) {
        const ProgramRun run = Export(folder, args);
        // The last argument is shown so a failure points at its case.
        EXPECT_EQ(run.exitCode, 2) << args[args.size() - 1];
        EXPECT_EQ(run.out, "");
        // rfind at position 0 returning 0 means standard error begins with this text.
        EXPECT_EQ(run.err.rfind("brelloc-export: --", 0), 0u) << run.err;
    }
}

} // namespace
} // namespace brelloc
