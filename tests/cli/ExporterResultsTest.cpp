// The exporter's results file, written by the built program and read back
// with Qt's JSON reader.
#include "FlowProbe.h"
#include "FlowResults.h"
#include "GeneralData.h"
#include "ResultWarnings.h"

#include "ProgramRun.h"
#include "TempFolder.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace brelloc {
namespace {

using test::Export;
using test::FolderEntries;
using test::ProgramRun;
using test::ReadWholeFile;
using test::TempFolder;

// Hands back document.object() even after a failed parse, which is an empty object when the text
// is not a JSON object. The caller's later key and value checks then fail one by one instead of
// reading from a missing document.
QJsonObject Parse(const std::string& text)
{
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(text.data(), int(text.size())), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n"
                                                     << text;
    EXPECT_TRUE(document.isObject()) << text;
    return document.object();
}

// Starts from the defaults and replaces only H/L and N/k. UpdateDerived runs after both
// assignments, so whatever it derives is computed from the new pair rather than from the defaults.
GeneralData With(double hl, double nk)
{
    GeneralData data;
    InitDefaults(data);
    data.HL = hl;
    data.NK = nk;
    UpdateDerived(data);
    return data;
}

// The numbers are exact: shortest round-trip text reads back to the very double.
void ExpectPoint(const QJsonValue& value, const std::optional<ModelPoint>& expected,
                 const char* what)
{
    SCOPED_TRACE(what);
    // An absent expected point, such as the stagnation point with H/L 0, must be written as JSON
    // null, not as a missing key.
    if (!expected) {
        EXPECT_TRUE(value.isNull());
        return;
    }
    ASSERT_TRUE(value.isObject());
    const QJsonObject point = value.toObject();
    // A coordinate beyond the range of a double is null, and the point says so.
    const bool beyond = std::isinf(expected->x) || std::isinf(expected->y);
    // QJsonObject::keys() comes back sorted, so both lists are alphabetical. For a point beyond
    // range, "beyond_range" sorts ahead of "x" and "y".
    EXPECT_EQ(point.keys(), beyond ? (QStringList{"beyond_range", "x", "y"}) : (QStringList{"x", "y"}));
    if (beyond) {
        EXPECT_EQ(point["beyond_range"], QJsonValue(true));
    }
    // Each coordinate is checked on its own, so a point may have one null (infinite) coordinate
    // beside a finite one compared exactly.
    for (const auto& [key, coordinate] : {std::pair{"x", expected->x}, std::pair{"y", expected->y}}) {
        if (std::isinf(coordinate)) {
            EXPECT_TRUE(point[key].isNull()) << key;
        } else {
            EXPECT_EQ(point[key].toDouble(), coordinate) << key;
        }
    }
}

// Recomputes the expected results in-process with ComputeResults from the same data. The
// exporter's JSON must then match the library's doubles exactly, not merely closely.
void ExpectResults(const QJsonObject& json, const GeneralData& data)
{
    const FlowResults results = ComputeResults(data);
    EXPECT_EQ(json["hl"].toDouble(), data.HL);
    EXPECT_EQ(json["nk"].toDouble(), data.NK);
    ExpectPoint(json["water_table_top"], results.waterTableTop, "water_table_top");
    ExpectPoint(json["stagnation_point"], results.stagnationPoint, "stagnation_point");
    ExpectPoint(json["divide"], results.divide, "divide");
    EXPECT_EQ(json["infiltration_to_left_drain"].toDouble(), results.infiltrationToLeftDrain);
    EXPECT_EQ(json["infiltration_to_right_drain"].toDouble(), results.infiltrationToRightDrain);
    // The two shares must add up to N/k within a relative 1e-15. With N/k 0.5 the allowed gap is
    // 5e-16, and with N/k 1e300 it grows to 1e285.
    EXPECT_NEAR(json["infiltration_to_left_drain"].toDouble() +
                    json["infiltration_to_right_drain"].toDouble(),
                data.NK, 1e-15 * data.NK);
    ExpectPoint(json["left_drain_inner_end"], results.leftDrainInnerEnd, "left_drain_inner_end");
    ExpectPoint(json["right_drain_inner_end"], results.rightDrainInnerEnd, "right_drain_inner_end");
    // Valid means exactly N/k < 1. So 0.999 is valid while 1 and 1.5 are not, as the range test
    // further down relies on.
    EXPECT_EQ(json["valid"], QJsonValue(data.NK < 1));
    ASSERT_TRUE(json["warnings"].isArray());
    QJsonArray warnings;
    // The warnings must appear in the same order and wording as ResultWarnings gives for these
    // results.
    for (const std::string& warning : ResultWarnings(results))
        warnings.append(QString::fromStdString(warning));
    EXPECT_EQ(json["warnings"].toArray(), warnings);
}

// Kept in alphabetical order so it compares directly with keys(). The order of the keys in the
// written text is checked separately by ExpectKeyOrder.
const QStringList kResultKeys = {"divide",
                                 "hl",
                                 "infiltration_to_left_drain",
                                 "infiltration_to_right_drain",
                                 "left_drain_inner_end",
                                 "nk",
                                 "right_drain_inner_end",
                                 "stagnation_point",
                                 "valid",
                                 "warnings",
                                 "water_table_top"};

// The keys in the order of the text.
void ExpectKeyOrder(const std::string& text, const std::vector<std::string>& keys)
{
    // Each key is searched from the position of the previous match, so it must appear at or after
    // it. In the probe test "x" and "y" are found after "probes", which means the probe's own
    // coordinates are matched and not the divide's earlier ones. An ASSERT failure here leaves
    // only this helper.
    std::size_t at = 0;
    for (const std::string& key : keys) {
        const std::size_t found = text.find("\"" + key + "\":", at);
        ASSERT_NE(found, std::string::npos) << key << " after " << at << " in\n" << text;
        at = found;
    }
}

TEST(ExporterResults, StartUpValuesToAFile)
{
    TempFolder folder;
    // Without --hl or --nk the exporter uses its start-up set, which ExpectResults below takes to
    // be H/L 0.2 and N/k 0.5. With a file named, standard output stays empty.
    const ProgramRun run = Export(folder, {"--results", folder / "results.json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    const std::string text = ReadWholeFile(folder / "results.json");
    const QJsonObject json = Parse(text);
    EXPECT_EQ(json.keys(), kResultKeys);
    ExpectResults(json, With(0.2, 0.5));
    ExpectKeyOrder(text, {"hl", "nk", "water_table_top", "stagnation_point", "divide",
                          "infiltration_to_left_drain", "infiltration_to_right_drain",
                          "left_drain_inner_end", "right_drain_inner_end", "valid", "warnings"});
    // The start-up set has every quantity.
    EXPECT_TRUE(json["stagnation_point"].isObject());
    EXPECT_TRUE(json["divide"].isObject());
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"results.json"}));
}

TEST(ExporterResults, ProbesInOrderWithNullOutside)
{
    TempFolder folder;
    // Probes come both before and after --results, and one uses the --probe=value form for a value
    // that starts with a minus. The JSON array must follow the command-line order across all four.
    const ProgramRun run =
        Export(folder, {"--hl", "0", "--nk", "0.8", "--probe", "0.5,-1", "--probe", "0.5,5",
                        "--results", "-", "--probe=-3,-0.5", "--probe", "2,0.01"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject json = Parse(run.out);
    // Probes add one key to the usual set; sorting matches the order keys() returns.
    QStringList keys = kResultKeys;
    keys.append("probes");
    keys.sort();
    EXPECT_EQ(json.keys(), keys);
    const GeneralData data = With(0, 0.8);
    ExpectResults(json, data);
    EXPECT_TRUE(json["stagnation_point"].isNull());
    // With H/L 0 and N/k 0.8 this test expects the divide at exactly x 0.5, y 0.4.
    ExpectPoint(json["divide"], ModelPoint{0.5, 0.4}, "divide with H/L 0");

    ASSERT_TRUE(json["probes"].isArray());
    const QJsonArray probes = json["probes"].toArray();
    ASSERT_EQ(probes.size(), 4);
    const ModelPoint points[] = {{0.5, -1}, {0.5, 5}, {-3, -0.5}, {2, 0.01}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // The expected values come from ProbeAt in-process. Where it gives no value, the point
        // lies outside the flow region and its entry must be null, keeping its place in the array.
        const std::optional<ProbeValues> expected = ProbeAt(data, points[k]);
        if (!expected) {
            EXPECT_TRUE(probes[k].isNull());
            continue;
        }
        ASSERT_TRUE(probes[k].isObject());
        const QJsonObject probe = probes[k].toObject();
        EXPECT_EQ(probe.keys(), (QStringList{"head", "pressure_head", "specific_discharge",
                                             "stream_function", "x", "y"}));
        EXPECT_EQ(probe["x"].toDouble(), points[k].x);
        EXPECT_EQ(probe["y"].toDouble(), points[k].y);
        EXPECT_EQ(probe["head"].toDouble(), expected->head);
        EXPECT_EQ(probe["pressure_head"].toDouble(), expected->pressureHead);
        EXPECT_EQ(probe["stream_function"].toDouble(), expected->streamFunction);
        ExpectPoint(probe["specific_discharge"], expected->specificDischarge, "discharge");
    }
    // Below the middle, under the divide, and deep left: inside. Above the
    // table and above the right drain: outside.
    EXPECT_TRUE(probes[0].isObject());
    EXPECT_TRUE(probes[1].isNull());
    EXPECT_TRUE(probes[2].isObject());
    EXPECT_TRUE(probes[3].isNull());
    // Under the divide the water goes straight down; the stream function is
    // the divide's.
    const QJsonObject middle = probes[0].toObject();
    EXPECT_NEAR(middle["stream_function"].toDouble(), -0.4, 1e-12);
    EXPECT_NEAR(middle["specific_discharge"].toObject()["x"].toDouble(), 0.0, 1e-12);
    EXPECT_LT(middle["specific_discharge"].toObject()["y"].toDouble(), 0.0);
    ExpectKeyOrder(run.out, {"infiltration_to_right_drain", "probes", "x", "y", "head",
                             "stream_function", "pressure_head", "specific_discharge"});
}

// H/L 2 with N/k 0.1 has no divide, so all of the 0.1 goes to the right drain and the table's top
// sits on the left drain at y 2.
TEST(ExporterResults, WithoutADivideAndForExtremeValues)
{
    TempFolder folder;
    const ProgramRun steep =
        Export(folder, {"--hl", "2", "--nk", "0.1", "--results", folder / "steep.json"});
    ASSERT_EQ(steep.exitCode, 0) << steep.err;
    const QJsonObject json = Parse(ReadWholeFile(folder / "steep.json"));
    ExpectResults(json, With(2, 0.1));
    EXPECT_TRUE(json["stagnation_point"].isNull());
    EXPECT_TRUE(json["divide"].isNull());
    EXPECT_EQ(json["infiltration_to_left_drain"].toDouble(), 0.0);
    EXPECT_EQ(json["infiltration_to_right_drain"].toDouble(), 0.1);
    ExpectPoint(json["water_table_top"], ModelPoint{0, 2}, "top at the left drain");

    // Inputs of 1e300 still give finite points. The text must never start a point with "x": null,
    // and the run is invalid because N/k is not below 1.
    const ProgramRun huge = Export(
        folder, {"--hl", "1e300", "--nk", "1e300", "--results", "-", "--probe", "0,0",
                 "--probe", "-1e300,-1e300"});
    ASSERT_EQ(huge.exitCode, 0) << huge.err;
    const QJsonObject big = Parse(huge.out);
    ExpectResults(big, With(1e300, 1e300));
    for (const char* key : {"water_table_top", "stagnation_point", "divide"}) {
        ASSERT_TRUE(big[QString(key)].isObject()) << key;
        EXPECT_EQ(huge.out.find(std::string("\"") + key + "\": {\"x\": null"), std::string::npos);
    }
    EXPECT_EQ(big["probes"].toArray().size(), 2);
    EXPECT_EQ(big["valid"], QJsonValue(false));

    // Shares and a stagnation point at the ends of the range of a double; at
    // N/k 1e154 its x (near 2e308) is beyond that range and says so.
    for (const auto& [hl, nk] : {std::pair{"1e308", "1e308"}, std::pair{"0.2", "1e154"}}) {
        const ProgramRun run = Export(folder, {"--hl", hl, "--nk", nk, "--results", "-"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QJsonObject extreme = Parse(run.out);
        // std::stod reads the same strings the exporter was given, so both sides work from the
        // same doubles.
        ExpectResults(extreme, With(std::stod(hl), std::stod(nk)));
        EXPECT_TRUE(extreme["stagnation_point"].isObject()) << run.out;
        EXPECT_TRUE(extreme["infiltration_to_left_drain"].isDouble()) << run.out;
    }
}

// Outside the valid range the JSON says so and the exporter warns on
// standard error, its exit status unchanged; inside it says nothing.
TEST(ExporterResults, ValidRangeInTheJsonAndOnStandardError)
{
    TempFolder folder;
    // N/k 1.5 is outside the valid range. The sentence goes both into the warnings array and to
    // standard error with the program's prefix, the exit code stays 0, and both drain inner ends
    // are null.
    const ProgramRun beyond = Export(folder, {"--nk", "1.5", "--results", "-"});
    ASSERT_EQ(beyond.exitCode, 0) << beyond.err;
    const QJsonObject json = Parse(beyond.out);
    EXPECT_EQ(json["valid"], QJsonValue(false));
    EXPECT_EQ(json["warnings"].toArray(), QJsonArray{QString(kValidRangeSentence)});
    EXPECT_TRUE(json["left_drain_inner_end"].isNull());
    EXPECT_TRUE(json["right_drain_inner_end"].isNull());
    EXPECT_EQ(beyond.err, std::string("brelloc-export: warning: ") + kValidRangeSentence + "\n");

    // The same warning whatever is written, once.
    const ProgramRun figure = Export(folder, {"--nk", "1", "--pictex", folder / "f.tex",
                                              "--results", folder / "r.json"});
    ASSERT_EQ(figure.exitCode, 0) << figure.err;
    EXPECT_EQ(figure.err, std::string("brelloc-export: warning: ") + kValidRangeSentence + "\n");

    // Just below 1 the run is valid, with an empty warnings array, a silent standard error and
    // drain inner ends present.
    const ProgramRun inside = Export(folder, {"--nk", "0.999", "--results", "-"});
    ASSERT_EQ(inside.exitCode, 0) << inside.err;
    EXPECT_EQ(inside.err, "");
    const QJsonObject ok = Parse(inside.out);
    EXPECT_EQ(ok["valid"], QJsonValue(true));
    EXPECT_EQ(ok["warnings"].toArray(), QJsonArray{});
    EXPECT_TRUE(ok["left_drain_inner_end"].isObject());
}

TEST(ExporterResults, StandardOutputAndFileHoldTheSameText)
{
    TempFolder folder;
    // The same values and probe are written once to a file and once to "-". The two texts must
    // match byte for byte, not only as parsed JSON.
    const std::vector<std::string> values = {"--hl", "0.35", "--nk", "0.6", "--probe", "0.2,-0.3"};
    std::vector<std::string> toFile = values;
    toFile.insert(toFile.end(), {"--results", folder / "r.json"});
    std::vector<std::string> toOut = values;
    toOut.insert(toOut.end(), {"--results", "-"});
    const ProgramRun file = Export(folder, toFile);
    const ProgramRun out = Export(folder, toOut);
    ASSERT_EQ(file.exitCode, 0) << file.err;
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_EQ(ReadWholeFile(folder / "r.json"), out.out);
    ExpectResults(Parse(out.out), With(0.35, 0.6));
}

TEST(ExporterResults, AFileThatCannotBeWrittenIsReported)
{
    TempFolder folder;
    // The folder "missing" does not exist, so the results file cannot be created.
    const std::string path = folder / "missing/r.json";
    const ProgramRun run = Export(folder, {"--results", path, "--pictex", folder / "f.tex"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("brelloc-export: Could not write the file \"" + path + "\": "),
              std::string::npos)
        << run.err;
    // The other output is still written.
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"f.tex"}));
}

} // namespace
} // namespace brelloc
