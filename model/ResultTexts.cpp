/*
 * Turns flow results, probe values and travel times into the texts users read. ResultNumber writes
 * model ratios with three decimals, SiteNumber writes site quantities with four significant
 * digits, and most builders here write their numbers through one of the two. A point that does not
 * exist becomes kNoneText, an infinite coordinate kBeyondRangeText and a missing mean time
 * kInfiniteText. Rows (ResultRow, a label and two value columns) are built for the grids, and two
 * report builders derive their lines from those rows, so the grid and the printed report read
 * alike. Site texts first scale the dimensionless values through ScaleResults or ScaleProbe.
 */
#include "ResultTexts.h"

#include "NumberFormat.h"
#include "ResultWarnings.h"

#include <cmath>
#include <cstdio>

namespace brelloc {

std::string ResultNumber(double value)
{
    // NaN reads as kNoneText and either infinity as kBeyondRangeText; both are caught before any
    // digits are formatted.
    if (std::isnan(value))
        return kNoneText;
    if (std::isinf(value))
        return kBeyondRangeText;
    std::string text = FormatFixed(value, 0, 3);
    // Counts the digits before the decimal point, leaving out a leading minus: "-12345.600" gives
    // 6 - 1 = 5, which is above 4 and switches to exponent form. Because the count is taken on the
    // rounded text, 9999.9996, written "10000.000", switches as well.
    const std::size_t wholeDigits = text.find('.') - (text[0] == '-' ? 1 : 0);
    if (wholeDigits > 4) {
        // A three-digit exponent leaves room for one digit only.
        char buffer[32];
        // For example, 12345.6 becomes "1.23e+04", while 3.4e150 keeps only its leading digit as
        // "3e+150".
        std::snprintf(buffer, sizeof buffer, std::fabs(value) < 1e100 ? "%.2e" : "%.0e", value);
        return buffer;
    }
    // A small negative value such as -0.0004 rounds to "-0.000" and is shown without the sign.
    if (text == "-0.000")
        text = "0.000";
    return text;
}

namespace {

ResultRow PointRow(const char* label, const std::optional<ModelPoint>& point)
{
    // A missing point gives kNoneText as its first value and leaves the y column empty.
    if (!point)
        return {label, kNoneText, std::string()};
    return {label, ResultNumber(point->x), ResultNumber(point->y)};
}

// A point's line of the report: "Name: x/L = 0.123, y/L = 0.456" or
// "Name: none".
std::string PointLine(const char* name, const std::optional<ModelPoint>& point)
{
    if (!point)
        return std::string(name) + ": " + kNoneText;
    return std::string(name) + ": x/L = " + ResultNumber(point->x) + ", y/L = " + ResultNumber(point->y);
}

} // namespace

std::array<ResultRow, kResultRows> ResultRows(const FlowResults& results)
{
    ResultRow stagnation = PointRow("Stagnation x/L, y/L", results.stagnationPoint);
    // A set stagnationAt with a missing point or an infinite x means the point exists far out. The
    // x column therefore says kBeyondRangeText instead of kNoneText, and the second column keeps
    // what PointRow gave (empty, or the y value).
    if (results.stagnationAt &&
        (!results.stagnationPoint || std::isinf(results.stagnationPoint->x))) {
        // It exists, but so far out along the left drain that its x is
        // beyond the range of a double.
        stagnation.first = kBeyondRangeText;
    }
    // This is the grid's row order, and the count must match kResultRows (4).
    return {PointRow("Divide x/L, y/L", results.divide), stagnation,
            PointRow("Water-table top x/L, y/L", results.waterTableTop),
            ResultRow{"Infiltration left, right", ResultNumber(results.infiltrationToLeftDrain),
                      ResultNumber(results.infiltrationToRightDrain)}};
}

std::array<ResultRow, kDrainRows> DrainRows(const FlowResults& results)
{
    // ReportDrainLines reads the validity row back by index 2, so moving it changes the report.
    return {PointRow("Left inner end x/L, y/L", results.leftDrainInnerEnd),
            PointRow("Right inner end x/L, y/L", results.rightDrainInnerEnd),
            ResultRow{"Valid range, N/k < 1", results.valid ? "yes" : "no", std::string()}};
}

std::string ValidityText(const FlowResults& results)
{
    std::string text;
    // Sentences are joined with one space; with no warnings the loop never runs and the text stays
    // empty.
    for (const std::string& sentence : ResultWarnings(results))
        text += (text.empty() ? "" : " ") + sentence;
    return text;
}

std::vector<std::string> ReportResultLines(const FlowResults& results)
{
    std::string stagnation = "Stagnation point: ";
    // Only x/L is printed for the stagnation point. A missing point whose stagnationAt is set
    // still reads as beyond range rather than none, as in ResultRows.
    if (results.stagnationPoint)
        stagnation += "x/L = " + ResultNumber(results.stagnationPoint->x);
    else if (results.stagnationAt)
        stagnation += std::string("x/L = ") + kBeyondRangeText;
    else
        stagnation += kNoneText;
    return {PointLine("Divide", results.divide), stagnation,
            PointLine("Water-table top", results.waterTableTop),
            "Left drain takes Q/kL = " + ResultNumber(results.infiltrationToLeftDrain),
            "Right drain takes Q/kL = " + ResultNumber(results.infiltrationToRightDrain)};
}

std::vector<std::string> ReportDrainLines(const FlowResults& results)
{
    // Reuses the grid's validity row, so the report's label and its yes/no text are the window's.
    const ResultRow valid = DrainRows(results)[2];
    return {PointLine("Left drain's inner end", results.leftDrainInnerEnd),
            PointLine("Right drain's inner end", results.rightDrainInnerEnd),
            std::string(valid.label) + ": " + valid.first};
}

std::string ProbeReading(ModelPoint point, const std::optional<ProbeValues>& values)
{
    std::string text = "x/L " + ResultNumber(point.x) + "  y/L " + ResultNumber(point.y);
    if (!values)
        return text + "  " + kOutsideText;
    // The reading shows the size of the specific discharge, not its components: a vector (0.3,
    // 0.4) reads as q/k 0.500.
    const double discharge = std::hypot(values->specificDischarge.x, values->specificDischarge.y);
    return text + "  h/L " + ResultNumber(values->head) + "  (h-y)/L " +
           ResultNumber(values->pressureHead) + "  psi/kL " + ResultNumber(values->streamFunction) +
           "  q/k " + ResultNumber(discharge);
}

// The answers in site units.
namespace {

constexpr int kSiteSignificant = 4;

std::string SitePointText(const std::optional<ModelPoint>& p)
{
    if (!p)
        return kNoneText;
    return "x " + SiteNumber(p->x) + " m, y " + SiteNumber(p->y) + " m";
}

std::string SiteShareText(double m3PerDayPerM)
{
    return SiteNumber(m3PerDayPerM) + " m\u00b3/day per m (" +
           SiteNumber(LitresPerSecondPer100m(m3PerDayPerM)) + " l/s per 100 m)";
}

} // namespace

std::string SiteNumber(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    if (value == 0.0)
        return "0";
    // The decimal exponent of the leading digit, for example 2 for 123.45 or -3 for 0.001996.
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // Rounding to four digits may carry into the next power of ten (9.9996).
    const double rounded =
        std::round(value / std::pow(10.0, exponent - kSiteSignificant + 1));
    // If rounding to four significant digits carried into a fifth, the exponent moves up one. For
    // 9.99996 the exponent is 0 and the rounded value 10000, so the exponent becomes 1 and the
    // value is written "10.00". Near the lower switch this can pull a value out of exponent form:
    // 9.99996e-5 moves from -5 to -4 and is written "0.0001000".
    if (std::fabs(rounded) >= std::pow(10.0, kSiteSignificant))
        ++exponent;
    // Exponent form applies below 1e-4 and from 1e6 up. The mantissa gets three decimals, and the
    // exponent is appended as std::to_string writes it, with no plus sign or padding.
    if (exponent < -4 || exponent >= 6) {
        const std::string mantissa =
            FormatFixed(value / std::pow(10.0, exponent), 0, kSiteSignificant - 1);
        return mantissa + "e" + std::to_string(exponent);
    }
    // Decimals fill the value up to four significant digits: exponent 1 gives 2 decimals ("20.00")
    // and exponent -2 gives 5 ("0.01996"). From exponent 3 on there are no decimals, so 123456
    // keeps all six digits.
    const int decimals = std::max(0, kSiteSignificant - 1 - exponent);
    return FormatFixed(value, 0, decimals);
}

std::string SiteInputLine(const SiteValues& site)
{
    return "H " + SiteNumber(site.H_m) + " m, L " + SiteNumber(site.L_m) + " m, N " +
           SiteNumber(site.N_m_per_day) + " m/day, k " + SiteNumber(site.k_m_per_day) + " m/day";
}

std::string SiteRatioLine(const SiteValues& site)
{
    // The ratios use FormatShortest rather than SiteNumber, so they are not cut to four digits.
    return "H/L " + FormatShortest(site.HL()) + ", N/k " + FormatShortest(site.NK());
}

std::vector<SiteAnswer> SiteAnswers(const SiteValues& site, const FlowResults& results)
{
    const SiteResults r = ScaleResults(site, results);
    std::string stagnation = SitePointText(r.stagnationPoint_m);
    // As in the ratio rows, a stagnation point that exists but has no placed point reads as
    // kBeyondRangeText.
    if (!results.stagnationPoint && results.stagnationAt)
        stagnation = kBeyondRangeText;
    return {
        {"Divide", SitePointText(r.divide_m)},
        {"Stagnation point", stagnation},
        {"Water-table top", SitePointText(r.waterTableTop_m)},
        {"Left drain's inner end", SitePointText(r.leftDrainInnerEnd_m)},
        {"Right drain's inner end", SitePointText(r.rightDrainInnerEnd_m)},
        {"To the left drain", SiteShareText(r.infiltrationToLeftDrain_m3_per_day_per_m)},
        {"To the right drain", SiteShareText(r.infiltrationToRightDrain_m3_per_day_per_m)},
    };
}

std::vector<std::string> SiteReportLines(const SiteValues& site, const FlowResults& results)
{
    std::vector<std::string> lines{SiteInputLine(site), SiteRatioLine(site)};
    for (const SiteAnswer& answer : SiteAnswers(site, results))
        lines.push_back(answer.label + "  " + answer.value);
    return lines;
}

std::string SiteProbeReading(const SiteValues& site, ModelPoint pointM,
                             const std::optional<ProbeValues>& values)
{
    // pointM is written as it comes, so it must already be in metres; only the flow values are
    // scaled, by ScaleProbe.
    std::string text = "x " + SiteNumber(pointM.x) + " m  y " + SiteNumber(pointM.y) + " m";
    if (!values)
        return text + "  " + kOutsideText;
    const SiteProbe p = ScaleProbe(site, *values);
    // The size of the specific discharge vector in m/day, as in ProbeReading.
    const double q = std::hypot(p.specificDischarge_m_per_day.x, p.specificDischarge_m_per_day.y);
    return text + "  head " + SiteNumber(p.head_m) + " m  pressure head " +
           SiteNumber(p.pressureHead_m) + " m  pressure " + SiteNumber(p.pressure_kPa) +
           " kPa  psi " + SiteNumber(p.streamFunction_m3_per_day_per_m) +
           " m\u00b3/day per m  q " + SiteNumber(q) + " m/day";
}
// --- Travel times ---------------------------------------------------------
std::array<ResultRow, kTravelTimeRows> TravelTimeRows(const TravelTimes& times)
{
    // A drain without a distribution gets kNoneText and an empty second column; a distribution
    // without a mean gets kInfiniteText in that column.
    const auto row = [](const char* label, const std::optional<TravelTimeDistribution>& d) {
        if (!d)
            return ResultRow{label, kNoneText, std::string()};
        return ResultRow{label, ResultNumber(d->p50),
                         d->mean ? ResultNumber(*d->mean) : std::string(kInfiniteText)};
    };
    return {row("Left drain median, mean", times.toLeftDrain),
            row("Right drain median, mean", times.toRightDrain)};
}

std::vector<std::string> TravelTimeReportLines(const TravelTimes& times)
{
    std::vector<std::string> lines;
    // An empty second column marks a missing distribution, so that row prints kNoneText alone,
    // without the unit.
    for (const ResultRow& row : TravelTimeRows(times))
        lines.push_back(std::string(row.label) + ": " +
                        (row.second.empty() ? row.first
                                            : row.first + ", " + row.second + " n L/k"));
    return lines;
}

std::string DaysAndYears(double time, double daysPerUnit)
{
    // Example: time 2 with 36.73 days per unit gives 73.46 days; the years are those days divided
    // by kDaysPerYear.
    const double days = time * daysPerUnit;
    return SiteNumber(days) + " d (" + SiteNumber(days / kDaysPerYear) + " yr)";
}

std::vector<std::string> TravelTimeDaysLines(const TravelTimes& times, double daysPerUnit)
{
    const auto line = [daysPerUnit](const char* drain,
                                    const std::optional<TravelTimeDistribution>& d) {
        if (!d)
            return std::string(drain) + " " + kNoneText;
        return std::string(drain) + " median " + DaysAndYears(d->p50, daysPerUnit) + ", mean " +
               (d->mean ? DaysAndYears(*d->mean, daysPerUnit) : std::string(kInfiniteText));
    };
    return {line("Left drain", times.toLeftDrain), line("Right drain", times.toRightDrain)};
}

std::array<ResultRow, kTravelDaysRows> TravelDaysRows(const TravelTimes& times, double daysPerUnit)
{
    const auto row = [](const char* label, const std::optional<TravelTimeDistribution>& d,
                        double unit) {
        if (!d)
            return ResultRow{label, kNoneText, std::string()};
        return ResultRow{label, SiteNumber(d->p50 * unit),
                         d->mean ? SiteNumber(*d->mean * unit) : std::string(kInfiniteText)};
    };
    // The year rows reuse the same lambda, scaling by days per unit divided by kDaysPerYear.
    const double yearsPerUnit = daysPerUnit / kDaysPerYear;
    return {row("Left median, mean d", times.toLeftDrain, daysPerUnit),
            row("Right median, mean d", times.toRightDrain, daysPerUnit),
            row("Left median, mean yr", times.toLeftDrain, yearsPerUnit),
            row("Right median, mean yr", times.toRightDrain, yearsPerUnit)};
}

std::string TravelTimesReading(const PointTravelTimes& times, std::optional<double> daysPerUnit)
{
    // A present time is written in days and years when daysPerUnit is given, otherwise in model
    // units. An absent time reads kInfiniteText if the other time exists and kNoneText if neither
    // does.
    const auto time = [daysPerUnit](const std::optional<double>& t, bool exists) {
        if (t)
            return daysPerUnit ? DaysAndYears(*t, *daysPerUnit) : ResultNumber(*t);
        return std::string(exists ? kInfiniteText : kNoneText);
    };
    // A time is missing on its own only where it is infinite; both are
    // missing only where no time is formed at all.
    const bool any = times.age || times.timeToDrain;
    std::string text = "  age " + time(times.age, any);
    // Sources and drains other than those named here add no words.
    if (times.source == WaterSource::WaterTable)
        text += " from the water table";
    else if (times.source == WaterSource::LeftDrain)
        text += " from the left drain";
    text += "  to drain " + time(times.timeToDrain, any);
    if (times.drain == Drain::Left)
        text += " (left)";
    else if (times.drain == Drain::Right)
        text += " (right)";
    // In model units one trailing unit label serves the whole reading; in days each time already
    // carries its own units.
    return daysPerUnit ? text : text + "  n L/k";
}

// --- end of travel times ---------------------------------------------------

} // namespace brelloc
