// The exporter's travel times, written by the built program and read back
// with Qt's JSON reader; the probe's times against a particle moved by
// Runge-Kutta steps along the specific discharge.
#include "../model/BruteForceFlow.h"
#include "FlowProbe.h"
#include "ResultTexts.h"
#include "ResultWarnings.h"
#include "TravelTimes.h"

#include "ProgramRun.h"
#include "TempFolder.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace brelloc {
namespace {

using test::Export;
using test::ProgramRun;
using test::TempFolder;

QJsonObject ParseResults(const std::string& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text.data(), int(text.size())));
    EXPECT_TRUE(document.isObject()) << text;
    return document.object();
}

void ExpectDistribution(const QJsonValue& value, const std::optional<TravelTimeDistribution>& d,
                        const char* what)
{
    SCOPED_TRACE(what);
    if (!d) {
        EXPECT_TRUE(value.isNull());
        return;
    }
    ASSERT_TRUE(value.isObject());
    const QJsonObject object = value.toObject();
    EXPECT_EQ(object.keys(), (QStringList{"mean", "p05", "p25", "p50", "p75", "p95"}));
    if (d->mean)
        EXPECT_EQ(object["mean"].toDouble(), *d->mean);
    else
        EXPECT_TRUE(object["mean"].isNull());
    EXPECT_EQ(object["p05"].toDouble(), d->p05);
    EXPECT_EQ(object["p25"].toDouble(), d->p25);
    EXPECT_EQ(object["p50"].toDouble(), d->p50);
    EXPECT_EQ(object["p75"].toDouble(), d->p75);
    EXPECT_EQ(object["p95"].toDouble(), d->p95);
}

TEST(ExporterTravelTimes, DistributionsAndTheProbesTimes)
{
    TempFolder folder;
    const ProgramRun run = Export(folder, {"--travel-times", "--results", "-", "--probe", "0.5,-0.5"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const QJsonObject json = ParseResults(run.out);
    const GeneralData data = With({0.2, 0.5});
    const TravelTimes times = ComputeTravelTimes(data);
    ExpectDistribution(json["travel_time_to_left_drain"], times.toLeftDrain, "left");
    ExpectDistribution(json["travel_time_to_right_drain"], times.toRightDrain, "right");
    EXPECT_EQ(json["warnings"].toArray().size(), 0);

    const QJsonObject probe = json["probes"].toArray()[0].toObject();
    const ParameterPoint at = ProbeAt(data, {0.5, -0.5})->at;
    EXPECT_NEAR(probe["age"].toDouble(), TimeByRungeKutta(data, at, true)->time,
                1e-6 * probe["age"].toDouble());
    EXPECT_NEAR(probe["time_to_drain"].toDouble(), TimeByRungeKutta(data, at, false)->time,
                1e-6 * probe["time_to_drain"].toDouble());
    EXPECT_EQ(probe["source"].toString(), "water_table");
    EXPECT_EQ(probe["drain"].toString(), "right");
    // The new keys follow the probe's own values.
    const std::string& out = run.out;
    EXPECT_LT(out.find("\"specific_discharge\""), out.find("\"age\""));
    EXPECT_LT(out.find("\"age\""), out.find("\"source\""));
    EXPECT_LT(out.find("\"source\""), out.find("\"time_to_drain\""));
    EXPECT_LT(out.find("\"time_to_drain\""), out.find("\"drain\""));
    EXPECT_LT(out.find("\"infiltration_to_right_drain\""), out.find("\"travel_time_to_left_drain\""));
}

// H/L 0: both means infinite, said in the results and on stderr; under the
// divide the water never arrives, its time to drain and drain null alone.
TEST(ExporterTravelTimes, InfiniteMeansAndTheDividingLineAreNull)
{
    TempFolder folder;
    const ProgramRun run = Export(folder, {"--hl", "0", "--nk", "0.8", "--travel-times",
                                           "--results", "-", "--probe", "0.5,-1",
                                           "--probe", "0.5,5"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(std::string("warning: ") + kInfiniteMeansSentence), std::string::npos)
        << run.err;
    const QJsonObject json = ParseResults(run.out);
    const QJsonArray warnings = json["warnings"].toArray();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0].toString().toStdString(), kInfiniteMeansSentence);
    for (const char* key : {"travel_time_to_left_drain", "travel_time_to_right_drain"}) {
        SCOPED_TRACE(key);
        const QJsonObject d = json[key].toObject();
        EXPECT_TRUE(d["mean"].isNull());
        EXPECT_GT(d["p95"].toDouble(), d["p05"].toDouble());
    }
    const QJsonArray probes = json["probes"].toArray();
    const QJsonObject under = probes[0].toObject();
    EXPECT_GT(under["age"].toDouble(), 0.0);
    EXPECT_EQ(under["source"].toString(), "water_table");
    EXPECT_TRUE(under["time_to_drain"].isNull());
    EXPECT_TRUE(under["drain"].isNull());
    EXPECT_TRUE(probes[1].isNull());
}

// Outside the valid range every travel time is null and the validity
// sentence says why.
TEST(ExporterTravelTimes, OutsideTheValidRangeEveryTimeIsNull)
{
    TempFolder folder;
    const ProgramRun run = Export(folder, {"--nk", "1.2", "--travel-times", "--results", "-",
                                           "--probe", "0.5,-0.5"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject json = ParseResults(run.out);
    EXPECT_TRUE(json["travel_time_to_left_drain"].isNull());
    EXPECT_TRUE(json["travel_time_to_right_drain"].isNull());
    ASSERT_EQ(json["warnings"].toArray().size(), 1);
    EXPECT_EQ(json["warnings"].toArray()[0].toString().toStdString(), kValidRangeSentence);
    const QJsonValue probe = json["probes"].toArray()[0];
    if (probe.isObject()) {
        for (const char* key : {"age", "source", "time_to_drain", "drain"})
            EXPECT_TRUE(probe.toObject()[key].isNull()) << key;
    }
}

// Without the option the results are as before.
TEST(ExporterTravelTimes, WithoutTheOptionNothingIsAdded)
{
    TempFolder folder;
    const ProgramRun run = Export(folder, {"--results", "-", "--probe", "0.5,-0.5"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* key : {"travel_time", "\"age\"", "time_to_drain", "\"drain\""})
        EXPECT_EQ(run.out.find(key), std::string::npos) << key;
}

TEST(ExporterTravelTimes, CommandLineMistakes)
{
    struct Mistake {
        std::vector<std::string> args;
        std::string message;
    };
    const Mistake mistakes[] = {
        {{"--travel-times", "--pictex", "-"}, "--travel-times adds to the results"},
        {{"--isochrones", "--results", "-"}, "--isochrones draws on the figure"},
        {{"--porosity", "0.3", "--travel-times", "--results", "-"},
         "--porosity turns the travel times into days and needs the site values"},
        {{"--porosity", "0.3", "--H", "2m", "--L", "20m", "--N", "1mm/d", "--k", "0.5m/d",
          "--results", "-"},
         "--porosity gives the travel times in days and the isochrones' ages in years: give "
         "--travel-times or --isochrones as well"},
        {{"--porosity", "0", "--results", "-"}, "--porosity \"0\": give the effective porosity"},
        {{"--porosity", "1.5", "--results", "-"}, "--porosity \"1.5\""},
        {{"--porosity", "abc", "--results", "-"}, "--porosity \"abc\""},
        {{"--travel-times=yes", "--results", "-"}, "option --travel-times takes no value"},
    };
    for (const Mistake& mistake : mistakes) {
        TempFolder folder;
        const ProgramRun run = Export(folder, mistake.args);
        EXPECT_EQ(run.exitCode, 2) << mistake.message;
        EXPECT_NE(run.err.find(mistake.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// With site values and a porosity the site block repeats every time in days:
// the ratio time of the same results times n L / k, worked out by hand here.
TEST(ExporterTravelTimes, SiteTimesInDays)
{
    struct Case {
        std::vector<std::string> site;
        std::string porosity;
        double daysPerUnit; // n L / k
    };
    const Case cases[] = {
        {{"--H", "2m", "--L", "20m", "--N", "1mm/d", "--k", "0.5m/d"}, "0.3", 0.3 * 20.0 / 0.5},
        // H 0: infinite means stay null in days.
        {{"--H", "0m", "--L", "50m", "--N", "0.4m/d", "--k", "0.5m/d"}, "1", 1.0 * 50.0 / 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.porosity);
        TempFolder folder;
        std::vector<std::string> args = c.site;
        for (const char* arg : {"--travel-times", "--results", "-", "--probe", "10m,-10m",
                                "--probe", "0.5,5"})
            args.push_back(arg);
        args.push_back("--porosity");
        args.push_back(c.porosity);
        const ProgramRun run = Export(folder, args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QJsonObject json = ParseResults(run.out);
        const QJsonObject site = json["site"].toObject();
        int drainsInDays = 0;
        for (const char* key : {"travel_time_to_left_drain", "travel_time_to_right_drain"}) {
            SCOPED_TRACE(key);
            const QJsonValue daysValue = site[QString(key) + "_days"];
            ASSERT_FALSE(daysValue.isUndefined());
            if (json[key].isNull()) {
                // The left drain takes no recharge at the first site.
                EXPECT_TRUE(daysValue.isNull());
                continue;
            }
            ++drainsInDays;
            const QJsonObject ratio = json[key].toObject();
            ASSERT_TRUE(daysValue.isObject());
            const QJsonObject days = daysValue.toObject();
            EXPECT_EQ(days.keys(), (QStringList{"mean", "p05", "p25", "p50", "p75", "p95"}));
            for (const QString& q : days.keys()) {
                if (ratio[q].isNull()) {
                    EXPECT_TRUE(days[q].isNull()) << q.toStdString();
                    continue;
                }
                EXPECT_DOUBLE_EQ(days[q].toDouble(), ratio[q].toDouble() * c.daysPerUnit)
                    << q.toStdString();
            }
        }
        EXPECT_GT(drainsInDays, 0);
        const QJsonObject probe = json["probes"].toArray()[0].toObject();
        const QJsonObject siteProbe = site["probes"].toArray()[0].toObject();
        for (const char* key : {"age", "time_to_drain"}) {
            SCOPED_TRACE(key);
            const QJsonValue days = siteProbe[QString(key) + "_days"];
            ASSERT_FALSE(days.isUndefined());
            if (probe[key].isNull())
                EXPECT_TRUE(days.isNull());
            else
                EXPECT_DOUBLE_EQ(days.toDouble(), probe[key].toDouble() * c.daysPerUnit);
        }
        EXPECT_TRUE(site["probes"].toArray()[1].isNull());
        const std::string& out = run.out;
        EXPECT_LT(out.find("\"infiltration_to_right_drain_m3_per_day_per_m\""),
                  out.find("\"travel_time_to_left_drain_days\""));
        EXPECT_LT(out.find("\"specific_discharge_m_per_day\""), out.find("\"age_days\""));
    }
    // The H 0 case has its means null (the second case above); without the
    // porosity the site block has no days.
    TempFolder folder;
    const ProgramRun plain = Export(folder, {"--H", "2m", "--L", "20m", "--N", "1mm/d", "--k",
                                             "0.5m/d", "--travel-times", "--results", "-"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.out.find("_days\""), std::string::npos);
}

// The report with --travel-times prints each drain's median and mean below
// the figure; without it the page has no such block.
TEST(ExporterTravelTimes, ReportBlockOfTravelTimes)
{
    TempFolder folder;
    const std::string with = folder.Path() + "/with.pdf";
    const std::string without = folder.Path() + "/without.pdf";
    const ProgramRun run = Export(folder, {"--travel-times", "--isochrones", "--report", with});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(Export(folder, {"--report", without}).exitCode, 0);
    const auto text = [](const std::string& pdf) {
        QProcess tool;
        tool.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
        EXPECT_TRUE(tool.waitForFinished(60000));
        return tool.readAllStandardOutput().simplified().toStdString();
    };
    const std::string printed = text(with);
    const std::vector<std::string> lines = TravelTimeReportLines(ComputeTravelTimes(With({0.2, 0.5})));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(printed.find("Travel times"), std::string::npos) << printed;
    for (const std::string& line : lines)
        EXPECT_NE(printed.find(QByteArray::fromStdString(line).simplified().toStdString()),
                  std::string::npos)
            << line << "\n" << printed;
    // Below "Drains", as a block of its own.
    EXPECT_LT(printed.find("Drains"), printed.find("Travel times"));
    const std::string plain = text(without);
    EXPECT_EQ(plain.find("median"), std::string::npos) << plain;
}

// --isochrones draws the lines of equal age in their own group of the SVG and
// in their colour on the PNG; without it the figures are as before.
TEST(ExporterTravelTimes, IsochronesOnTheFigures)
{
    TempFolder folder;
    const std::string with = folder.Path() + "/with";
    const std::string without = folder.Path() + "/without";
    ASSERT_EQ(Export(folder, {"--isochrones", "--svg", with + ".svg", "--png", with + ".png",
                              "--size", "400"}).exitCode, 0);
    ASSERT_EQ(Export(folder, {"--svg", without + ".svg", "--png", without + ".png", "--size",
                              "400"}).exitCode, 0);

    const std::string svg = test::ReadWholeFile(with + ".svg");
    const std::size_t group = svg.find("<g id=\"isochrones\"");
    ASSERT_NE(group, std::string::npos);
    // Every element in their colour lies inside the group, which holds lines.
    const std::size_t groupEnd = svg.find("</g>\n</g>", group);
    ASSERT_NE(groupEnd, std::string::npos);
    EXPECT_GT(svg.find("#0050c8"), group);
    EXPECT_LT(svg.rfind("#0050c8"), groupEnd);
    const std::string inside = svg.substr(group, groupEnd - group);
    EXPECT_NE(inside.find("<path data-level="), std::string::npos);
    EXPECT_NE(inside.find("Age, n L/k:"), std::string::npos);

    const std::string plain = test::ReadWholeFile(without + ".svg");
    EXPECT_EQ(plain.find("isochrones"), std::string::npos);
    EXPECT_EQ(plain.find("#0050c8"), std::string::npos);

    auto blue = [](const std::string& path) {
        const QImage image(QString::fromStdString(path));
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == QColor(0x00, 0x50, 0xC8).rgb();
        return count;
    };
    EXPECT_GT(blue(with + ".png"), 200);
    EXPECT_EQ(blue(without + ".png"), 0);
}

// With site values and --porosity the isochrones are round numbers of years:
// the levels of the data file, the SVG's and the TikZ key's ages, and the age
// the exporter's own probe gives at points of the lines, in days over 365.25,
// is each line's level.
TEST(ExporterTravelTimes, IsochronesInYearsWithSiteValuesAndPorosity)
{
    const std::vector<std::string> site = {"--H", "2m", "--L", "20m", "--N", "1mm/d", "--k",
                                           "0.5m/d"};
    TempFolder folder;
    const std::string stem = folder.Path() + "/years";
    std::vector<std::string> args = site;
    for (const std::string& arg : std::vector<std::string>{
             "--porosity", "0.3", "--isochrones", "--svg", stem + ".svg", "--tikz", stem + ".tex",
             "--lines", stem + ".csv", "--report", stem + ".pdf", "--png", stem + ".png"})
        args.push_back(arg);
    const ProgramRun run = Export(folder, args);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The data file: "isochrone,LEVEL,LINE,POINT,X,Y" in metres; one point
    // from the middle of each line.
    std::istringstream csv(test::ReadWholeFile(stem + ".csv"));
    std::map<int, std::vector<std::pair<double, std::pair<std::string, std::string>>>> byLine;
    std::set<double> levels;
    for (std::string row; std::getline(csv, row);) {
        if (row.rfind("isochrone,", 0) != 0)
            continue;
        std::vector<std::string> cells;
        std::istringstream fields(row);
        for (std::string cell; std::getline(fields, cell, ',');)
            cells.push_back(cell);
        ASSERT_EQ(cells.size(), 6u) << row;
        levels.insert(std::stod(cells[1]));
        byLine[std::stoi(cells[2])].push_back({std::stod(cells[1]), {cells[4], cells[5]}});
    }
    ASSERT_FALSE(levels.empty());
    EXPECT_LE(levels.size(), 12u);
    for (double level : levels) {
        const double power = std::pow(10.0, std::floor(std::log10(level) + 1e-9));
        const double m = level / power;
        EXPECT_TRUE(std::fabs(m - 1) < 1e-9 || std::fabs(m - 2) < 1e-9 || std::fabs(m - 5) < 1e-9)
            << level;
    }
    // n L/k is 12 days here: the smallest age resolved, 0.06 / (H/L 0.1) =
    // 0.6 n L/k, is 0.0197 years, and the first round number of years at or
    // above it 0.02.
    EXPECT_EQ(*levels.begin(), 0.02);

    std::vector<std::string> probeArgs = site;
    for (const char* arg : {"--porosity", "0.3", "--travel-times", "--results", "-"})
        probeArgs.push_back(arg);
    std::vector<double> expected;
    for (const auto& [line, points] : byLine) {
        const auto& middle = points[points.size() / 2];
        probeArgs.push_back("--probe");
        probeArgs.push_back(middle.second.first + "m," + middle.second.second + "m");
        expected.push_back(middle.first);
    }
    const ProgramRun probes = Export(folder, probeArgs);
    ASSERT_EQ(probes.exitCode, 0) << probes.err;
    const QJsonArray ages = ParseResults(probes.out)["site"].toObject()["probes"].toArray();
    ASSERT_EQ(ages.size(), qsizetype(expected.size()));
    int checked = 0;
    for (qsizetype k = 0; k < ages.size(); ++k) {
        if (ages[k].isNull())
            continue; // a point the probe takes for the other side of a boundary
        const double years = ages[k].toObject()["age_days"].toDouble() / 365.25;
        EXPECT_NEAR(years, expected[std::size_t(k)], 2e-3 * expected[std::size_t(k)]) << k;
        ++checked;
    }
    EXPECT_GE(checked, int(expected.size()) - 2);
    EXPECT_GT(checked, 10);

    // The figures' keys name years and list the ages (the lines in the
    // window among them, beyond it the older ones the figure has).
    const std::string svg = test::ReadWholeFile(stem + ".svg");
    const std::size_t title = svg.find(">Age, years:</text>");
    ASSERT_NE(title, std::string::npos);
    const std::size_t listStart = svg.find('>', svg.find("<text", title)) + 1;
    std::istringstream listed(svg.substr(listStart, svg.find("</text>", listStart) - listStart));
    std::set<double> keyed;
    for (double age; listed >> age;)
        keyed.insert(age);
    EXPECT_LE(keyed.size(), 12u);
    EXPECT_TRUE(std::includes(keyed.begin(), keyed.end(), levels.begin(), levels.end()));
    EXPECT_EQ(*keyed.begin(), 0.02);
    EXPECT_EQ(svg.find("n L/k"), std::string::npos);
    const std::string tikz = test::ReadWholeFile(stem + ".tex");
    EXPECT_NE(tikz.find("{Age, years:}"), std::string::npos);
    EXPECT_EQ(tikz.find("L/k"), std::string::npos);
    // The report's figure: its legend as pdftotext reads the page.
    const auto pdfText = [](const std::string& pdf) {
        QProcess tool;
        tool.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
        EXPECT_TRUE(tool.waitForFinished(60000));
        return tool.readAllStandardOutput().simplified().toStdString();
    };
    std::string keyedText;
    for (double age : keyed)
        keyedText += (keyedText.empty() ? "" : " ") + QString::number(age).toStdString();
    const std::string report = pdfText(stem + ".pdf");
    EXPECT_NE(report.find("Age, years: " + keyedText), std::string::npos) << report;

    // Without the porosity the same site keeps n L/k.
    std::vector<std::string> plainArgs = site;
    for (const std::string& arg :
         std::vector<std::string>{"--isochrones", "--svg", stem + "-plain.svg", "--report",
                                  stem + "-plain.pdf", "--png", stem + "-plain.png"})
        plainArgs.push_back(arg);
    ASSERT_EQ(Export(folder, plainArgs).exitCode, 0);
    const std::string plain = test::ReadWholeFile(stem + "-plain.svg");
    EXPECT_NE(plain.find(">Age, n L/k:</text>"), std::string::npos);
    EXPECT_EQ(plain.find("years"), std::string::npos);
    const std::string plainReport = pdfText(stem + "-plain.pdf");
    EXPECT_NE(plainReport.find("Age, n L/k:"), std::string::npos) << plainReport;
    EXPECT_EQ(plainReport.find("years"), std::string::npos);
    // The PNG draws other lines and another legend.
    EXPECT_NE(QImage(QString::fromStdString(stem + ".png")),
              QImage(QString::fromStdString(stem + "-plain.png")));
}

} // namespace
} // namespace brelloc
