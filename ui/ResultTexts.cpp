/*
 * Turns flow results, probe values and travel times into the short texts that the results pages
 * and the probe show. ResultNumber is the one number format that every other function here goes
 * through. The row builders pair a label with two such texts, and fall back to the fixed words for
 * a quantity that is missing, off scale or infinite.
 */
#include "ResultTexts.h"

#include "NumberFormat.h"

#include <cmath>
#include <cstdio>

namespace brelloc {

std::string ResultNumber(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    std::string text = FormatFixed(value, 0, 3);
    // Counts the digits before the point, not the minus sign: "-10000.000" has its point at index
    // 6 and so 5 digits, which means exponent form, while "-9999.999" gives 4 and stays as it is.
    const std::size_t wholeDigits = text.find('.') - (text[0] == '-' ? 1 : 0);
    if (wholeDigits > 4) {
        // A three-digit exponent leaves room for one digit only.
        char buffer[32];
        // "%.2e" keeps three significant digits, so 12345.678 becomes "1.23e+04"; from 1e100 on,
        // "%.0e" gives "1e+100", which keeps the width of "-8.88e+88".
        std::snprintf(buffer, sizeof buffer, std::fabs(value) < 1e100 ? "%.2e" : "%.0e", value);
        return buffer;
    }
    // A small negative such as -0.0004 rounds to "-0.000", which is shown without its sign.
    if (text == "-0.000")
        text = "0.000";
    return text;
}

namespace {

ResultRow PointRow(const char* label, const std::optional<ModelPoint>& point)
{
    if (!point)
        return {label, kNoneText, std::string()};
    return {label, ResultNumber(point->x), ResultNumber(point->y)};
}

} // namespace

std::array<ResultRow, kResultRows> ResultRows(const FlowResults& results)
{
    ResultRow stagnation = PointRow("Stagnation x/L, y/L", results.stagnationPoint);
    if (!results.stagnationPoint && results.stagnationAt) {
        // It exists, but so far out along the left drain that its x is
        // beyond the range of a double.
        stagnation.first = kOffScaleText;
    }
    // The order of these rows is the order of the rows on the "Ratios" page.
    return {PointRow("Divide x/L, y/L", results.divide), stagnation,
            PointRow("Water-table top x/L, y/L", results.waterTableTop),
            ResultRow{"Infiltration left, right", ResultNumber(results.infiltrationToLeftDrain),
                      ResultNumber(results.infiltrationToRightDrain)}};
}

std::string ProbeReading(ModelPoint point, const std::optional<ProbeValues>& values)
{
    std::string text = "x/L " + ResultNumber(point.x) + "  y/L " + ResultNumber(point.y);
    if (!values)
        return text + "  " + kOutsideText;
    // The discharge shown is the length of the vector, so components 3 and 4 give 5.
    const double discharge = std::hypot(values->specificDischarge.x, values->specificDischarge.y);
    return text + "  h/L " + ResultNumber(values->head) + "  (h-y)/L " +
           ResultNumber(values->pressureHead) + "  psi/kL " + ResultNumber(values->streamFunction) +
           "  q/k " + ResultNumber(discharge);
}

std::array<ResultRow, kTravelTimeRows> TravelTimeRows(const TravelTimes& times)
{
    const auto row = [](const char* label, const std::optional<TravelTimeDistribution>& d) {
        if (!d)
            return ResultRow{label, kNoneText, std::string()};
        // A distribution without a mean has an infinite mean, so its second value reads
        // kInfiniteText rather than staying empty.
        return ResultRow{label, ResultNumber(d->p50),
                         d->mean ? ResultNumber(*d->mean) : std::string(kInfiniteText)};
    };
    return {row("Left drain median, mean", times.toLeftDrain),
            row("Right drain median, mean", times.toRightDrain)};
}

std::string TravelTimesReading(const PointTravelTimes& times)
{
    const auto time = [](const std::optional<double>& t, bool exists) {
        // For example, an age of 2.5 with no time to drain reads "age 2.500 ... to drain
        // infinite", while two missing times both read "none".
        return t ? ResultNumber(*t) : std::string(exists ? kInfiniteText : kNoneText);
    };
    // A time is missing on its own only where it is infinite; both are
    // missing only where no time is formed at all.
    const bool any = times.age || times.timeToDrain;
    std::string text = "  age " + time(times.age, any);
    if (times.source == WaterSource::WaterTable)
        text += " from the water table";
    else if (times.source == WaterSource::LeftDrain)
        text += " from the left drain";
    text += "  to drain " + time(times.timeToDrain, any);
    if (times.drain == Drain::Left)
        text += " (left)";
    else if (times.drain == Drain::Right)
        text += " (right)";
    // Every time in this text is in units of n L/k, so the unit is written once at the end.
    return text + "  n L/k";
}

} // namespace brelloc
