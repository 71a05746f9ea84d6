/*
 * Builds the parts of an annotated figure that do not depend on what draws it: the ticks of the
 * symmetric window and their numbers, the two forms of the title line, and the legend's entries.
 * AxisTicks picks a step with TickStep. TickText reads that step back from the difference of the
 * first two ticks, so a tick's number should be made with the same list it came from.
 */
#include "FigureAnnotation.h"

#include "NumberFormat.h"

#include <cmath>
#include <cstdio>

namespace brelloc {

namespace {

double TickStep(double xmaxL)
{
    // The first of 1, 2, 5 times a power of ten that gives at most eight
    // steps across the window's width.
    const double span = 2.0 * xmaxL;
    // The search starts at a power at or below a tenth of the span. For xmaxL 3 the span is 6 and
    // the power is 0.1; 0.1, 0.2 and 0.5 give 60, 30 and 12 steps, then 1 gives 6, so the step is
    // 1.
    double power = std::pow(10.0, std::floor(std::log10(span / 10.0)));
    for (;;) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            const double step = factor * power;
            if (span / step <= 8.0 + 1e-9)
                return step;
        }
        power *= 10.0;
    }
}

int Decimals(double step)
{
    int decimals = 0;
    // Counts the decimals until step times ten to that power is whole within 1e-9, at most 12: a
    // step of 0.5 gives 1, a step of 2 gives 0.
    while (decimals < 12 && std::fabs(step * std::pow(10.0, decimals) -
                                      std::round(step * std::pow(10.0, decimals))) > 1e-9)
        ++decimals;
    return decimals;
}

std::string Significant(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

} // namespace

std::vector<double> AxisTicks(double xmaxL)
{
    std::vector<double> ticks;
    if (!(xmaxL > 0.0) || !std::isfinite(xmaxL) || xmaxL > 1e300)
        return ticks;
    const double step = TickStep(xmaxL);
    // The 1e-9 keeps a tick that falls exactly on the edge: xmaxL 3 with step 1 gives last 3, so k
    // runs from -3 to 3 and 0 is always included.
    const long long last = static_cast<long long>(std::floor(xmaxL / step + 1e-9));
    for (long long k = -last; k <= last; ++k)
        ticks.push_back(static_cast<double>(k) * step);
    return ticks;
}

std::string TickText(double value, const std::vector<double>& ticks)
{
    // With fewer than two ticks the step is taken as 1, so the number is written without decimals.
    const double step = ticks.size() >= 2 ? ticks[1] - ticks[0] : 1.0;
    const std::string text = FormatFixed(value, 0, Decimals(step));
    // No "-0".
    return text.find_first_not_of("-0.") == std::string::npos ? FormatFixed(0.0, 0, Decimals(step))
                                                              : text;
}

std::string FigureTitle(const GeneralData& data)
{
    return "Groundwater Divide, H/L=" + FormatFixed(data.HL, 5, 3) +
           ", N/k=" + FormatFixed(data.NK, 5, 3) + ", Xmax/L=" + FormatFixed(data.XmaxL, 5, 3) +
           ", " + FormatInt(data.Squares, 0) + " squares";
}

std::string SiteFigureTitle(const GeneralData& data, const SiteValues& site)
{
    return "Groundwater Divide, H=" + Significant(site.H_m) + " m, L=" + Significant(site.L_m) +
           " m, N=" + Significant(site.N_m_per_day) + " m/d, k=" +
           Significant(site.k_m_per_day) + " m/d, Xmax=" + Significant(data.XmaxL * site.L_m) +
           " m, " + FormatInt(data.Squares, 0) + " squares";
}

std::vector<LegendEntry> FigureLegend(bool markDivide)
{
    std::vector<LegendEntry> entries = {{LegendStyle::Dotted, "potential lines"},
                                        {LegendStyle::Solid, "stream lines"},
                                        {LegendStyle::WaterTable, "water table"},
                                        {LegendStyle::Drain, "drains"}};
    if (markDivide)
        entries.push_back({LegendStyle::Marked, "dividing stream line"});
    return entries;
}

} // namespace brelloc
