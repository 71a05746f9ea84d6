#include "ResultTexts.h"

#include "NumberFormat.h"
#include "ResultWarnings.h"

#include <cmath>
#include <cstdio>

namespace brelloc {

std::string ResultNumber(double value)
{
    if (std::isnan(value))
        return kNoneText;
    if (std::isinf(value))
        return kBeyondRangeText;
    std::string text = FormatFixed(value, 0, 3);
    const std::size_t wholeDigits = text.find('.') - (text[0] == '-' ? 1 : 0);
    if (wholeDigits > 4) {
        // A three-digit exponent leaves room for one digit only.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, std::fabs(value) < 1e100 ? "%.2e" : "%.0e", value);
        return buffer;
    }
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
    if (results.stagnationAt &&
        (!results.stagnationPoint || std::isinf(results.stagnationPoint->x))) {
        // It exists, but so far out along the left drain that its x is
        // beyond the range of a double.
        stagnation.first = kBeyondRangeText;
    }
    return {PointRow("Divide x/L, y/L", results.divide), stagnation,
            PointRow("Water-table top x/L, y/L", results.waterTableTop),
            ResultRow{"Infiltration left, right", ResultNumber(results.infiltrationToLeftDrain),
                      ResultNumber(results.infiltrationToRightDrain)}};
}

std::array<ResultRow, kDrainRows> DrainRows(const FlowResults& results)
{
    return {PointRow("Left inner end x/L, y/L", results.leftDrainInnerEnd),
            PointRow("Right inner end x/L, y/L", results.rightDrainInnerEnd),
            ResultRow{"Valid range, N/k < 1", results.valid ? "yes" : "no", std::string()}};
}

std::string ValidityText(const FlowResults& results)
{
    std::string text;
    for (const std::string& sentence : ResultWarnings(results))
        text += (text.empty() ? "" : " ") + sentence;
    return text;
}

std::vector<std::string> ReportResultLines(const FlowResults& results)
{
    std::string stagnation = "Stagnation point: ";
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
    const double discharge = std::hypot(values->specificDischarge.x, values->specificDischarge.y);
    return text + "  h/L " + ResultNumber(values->head) + "  (h-y)/L " +
           ResultNumber(values->pressureHead) + "  psi/kL " + ResultNumber(values->streamFunction) +
           "  q/k " + ResultNumber(discharge);
}

} // namespace brelloc
