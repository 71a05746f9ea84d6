/*
 * Turns the dimensionless flow results and probe readings into short texts in site units. Points
 * and discharges are first scaled to metres and cubic metres a day by ScaleResults and ScaleProbe,
 * then each number goes through SiteNumber, which keeps four significant digits and switches to an
 * exponent outside the range 1e-4 to 1e6. SiteAnswers fixes the labels and their order, and
 * SiteReportLines puts the input and ratio lines in front of them.
 */
#include "SiteAnswerTexts.h"

#include "NumberFormat.h"

#include <cmath>

namespace brelloc {

namespace {

constexpr int kSignificant = 4;

std::string PointText(const std::optional<ModelPoint>& p)
{
    // An absent point reads "none".
    if (!p)
        return "none";
    return "x " + SiteNumber(p->x) + " m, y " + SiteNumber(p->y) + " m";
}

std::string ShareText(double m3PerDayPerM)
{
    // Each drain's share is given twice, per metre of drain and as litres a second per 100 m.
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
    // The decimal exponent of the leading digit: for 0.01996, log10 gives -1.70, so the exponent
    // is -2.
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // Rounding to four digits may carry into the next power of ten (9.9996).
    const double rounded =
        std::round(value / std::pow(10.0, exponent - kSignificant + 1));
    // For 9.9996 the exponent is 0 and the scaled value 9999.6 rounds to 10000, so the exponent
    // becomes 1 and two decimals are printed instead of three.
    if (std::fabs(rounded) >= std::pow(10.0, kSignificant))
        ++exponent;
    // Exponent form for very small or large values: 1.234e-7 has exponent -7, so the mantissa
    // 1.234 is printed with three decimals, followed by "e" and the exponent as std::to_string
    // writes it.
    if (exponent < -4 || exponent >= 6) {
        const std::string mantissa =
            FormatFixed(value / std::pow(10.0, exponent), 0, kSignificant - 1);
        return mantissa + "e" + std::to_string(exponent);
    }
    // Decimals fill up the four digits: 20 has exponent 1 and gets 2 decimals, and 0.01996 has
    // exponent -2 and gets 5. From exponent 3 on, no decimals are printed.
    const int decimals = std::max(0, kSignificant - 1 - exponent);
    return FormatFixed(value, 0, decimals);
}

std::string SiteInputLine(const SiteValues& site)
{
    return "H " + SiteNumber(site.H_m) + " m, L " + SiteNumber(site.L_m) + " m, N " +
           SiteNumber(site.N_m_per_day) + " m/day, k " + SiteNumber(site.k_m_per_day) + " m/day";
}

std::string SiteRatioLine(const SiteValues& site)
{
    // The ratios use FormatShortest instead of SiteNumber, so they are not cut to four digits.
    return "H/L " + FormatShortest(site.HL()) + ", N/k " + FormatShortest(site.NK());
}

std::vector<SiteAnswer> SiteAnswers(const SiteValues& site, const FlowResults& results)
{
    const SiteResults r = ScaleResults(site, results);
    std::string stagnation = PointText(r.stagnationPoint_m);
    // When the ratio results hold stagnationAt but no stagnation point, the answer reads "off
    // scale" instead of "none".
    if (!results.stagnationPoint && results.stagnationAt)
        stagnation = "off scale";
    return {
        {"Divide", PointText(r.divide_m)},
        {"Stagnation point", stagnation},
        {"Water-table top", PointText(r.waterTableTop_m)},
        {"Left drain's inner end", PointText(r.leftDrainInnerEnd_m)},
        {"Right drain's inner end", PointText(r.rightDrainInnerEnd_m)},
        {"To the left drain", ShareText(r.infiltrationToLeftDrain_m3_per_day_per_m)},
        {"To the right drain", ShareText(r.infiltrationToRightDrain_m3_per_day_per_m)},
    };
}

std::vector<std::string> SiteReportLines(const SiteValues& site, const FlowResults& results)
{
    // The input and ratio lines come first, then one line per answer with two spaces between label
    // and value.
    std::vector<std::string> lines{SiteInputLine(site), SiteRatioLine(site)};
    for (const SiteAnswer& answer : SiteAnswers(site, results))
        lines.push_back(answer.label + "  " + answer.value);
    return lines;
}

std::string SiteProbeReading(const SiteValues& site, ModelPoint pointM,
                             const std::optional<ProbeValues>& values)
{
    std::string text = "x " + SiteNumber(pointM.x) + " m  y " + SiteNumber(pointM.y) + " m";
    // The point is still shown when no values exist there.
    if (!values)
        return text + "  outside the flow region";
    const SiteProbe p = ScaleProbe(site, *values);
    // q is the length of the specific discharge vector.
    const double q = std::hypot(p.specificDischarge_m_per_day.x, p.specificDischarge_m_per_day.y);
    return text + "  head " + SiteNumber(p.head_m) + " m  pressure head " +
           SiteNumber(p.pressureHead_m) + " m  pressure " + SiteNumber(p.pressure_kPa) +
           " kPa  psi " + SiteNumber(p.streamFunction_m3_per_day_per_m) +
           " m\u00b3/day per m  q " + SiteNumber(q) + " m/day";
}

} // namespace brelloc
