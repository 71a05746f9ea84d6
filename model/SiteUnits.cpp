/*
 * Reads typed site values. A number at the start of the text is parsed without the process locale,
 * with its sign handled separately. The rest, with blanks trimmed, is looked up by exact name
 * among the units of the quantity, and the number is multiplied by that unit's factor into metres
 * or metres a day, then checked against the value's lower bound. A refusal becomes one sentence
 * that names the value, the reason, the accepted units and an example. ReadPlainNumber and
 * ReadSiteCoordinate reuse the same number reader with looser or stricter rules for what follows
 * it.
 */
#include "SiteUnits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace brelloc {

namespace {

// One day is 86400 s; a year is 365.25 days.
constexpr double kDaysPerYear = 365.25;

// The one table of units; the first of each quantity is its base unit.
constexpr SiteUnit kSiteUnits[] = {
    {"m", SiteQuantity::Length, 1.0},
    {"cm", SiteQuantity::Length, 0.01},
    {"mm", SiteQuantity::Length, 0.001},
    {"ft", SiteQuantity::Length, 0.3048},
    {"in", SiteQuantity::Length, 0.0254},
    {"m/day", SiteQuantity::Rate, 1.0},
    {"m/d", SiteQuantity::Rate, 1.0},
    {"m/s", SiteQuantity::Rate, 86400.0},
    {"cm/s", SiteQuantity::Rate, 864.0},
    {"mm/day", SiteQuantity::Rate, 0.001},
    {"mm/d", SiteQuantity::Rate, 0.001},
    {"mm/yr", SiteQuantity::Rate, 0.001 / kDaysPerYear},
    {"ft/day", SiteQuantity::Rate, 0.3048},
    {"ft/d", SiteQuantity::Rate, 0.3048},
    {"in/yr", SiteQuantity::Rate, 0.0254 / kDaysPerYear},
};

bool IsBlank(char c)
{
    // Only spaces and tabs count as blanks; other whitespace is left in and then refused.
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The number at the start of the text, without the process locale; the rest
// is left in `rest`.
std::optional<double> LeadingNumber(std::string_view text, std::string_view& rest)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    bool negative = false;
    // The sign is taken off first, so "+2" and "-2" both reach the digits.
    if (begin != end && (*begin == '+' || *begin == '-')) {
        negative = *begin == '-';
        ++begin; // from_chars takes no plus sign; the minus is put back below
    }
    // After the sign there must be a digit or a point, so "-.5" is read but "e5" is refused.
    if (begin == end || !((*begin >= '0' && *begin <= '9') || *begin == '.'))
        return std::nullopt; // no "inf", "nan" or hexadecimal
    double value = 0.0;
#if defined(__cpp_lib_to_chars)
    const std::from_chars_result read =
        std::from_chars(begin, end, value, std::chars_format::general);
    if (read.ec != std::errc())
        return std::nullopt;
    const char* stop = read.ptr;
#else
    // Without floating-point from_chars (the WebAssembly build), strtod in
    // the C locale reads the same; the text is copied to end it.
    const std::string copy(begin, end);
    char* stopAt = nullptr;
    value = std::strtod(copy.c_str(), &stopAt);
    if (stopAt == copy.c_str())
        return std::nullopt;
    const char* stop = begin + (stopAt - copy.c_str());
#endif
    // An overflow such as "1e400" is refused on both paths: from_chars reports an error, and
    // strtod returns an infinity.
    if (!std::isfinite(value))
        return std::nullopt;
    rest = std::string_view(stop, static_cast<std::size_t>(end - stop));
    // "-0" comes back as -0.0; ReadSiteValue turns that into 0.
    return negative ? -value : value;
}

const char* QuantityWord(SiteQuantity quantity)
{
    return quantity == SiteQuantity::Length ? "a length" : "a rate";
}

const char* Example(SiteQuantity quantity)
{
    return quantity == SiteQuantity::Length ? "2m or 20 m" : "1 mm/d or 1e-5 m/s";
}

} // namespace

std::string AcceptedUnits(SiteQuantity quantity)
{
    std::string list;
    for (const SiteUnit& unit : kSiteUnits) {
        if (unit.quantity != quantity)
            continue;
        // Commas go only between names, in table order, so lengths give "m, cm, mm, ft, in".
        list += list.empty() ? "" : ", ";
        list += unit.name;
    }
    return list;
}

std::optional<SiteUnit> FindSiteUnit(std::string_view name, SiteQuantity quantity)
{
    for (const SiteUnit& unit : kSiteUnits)
        if (unit.quantity == quantity && name == unit.name)
            return unit;
    return std::nullopt;
}

SiteReading ReadSiteValue(std::string_view name, std::string_view text, SiteQuantity quantity,
                          SiteBound bound)
{
    SiteReading reading;
    const std::string bounds = bound == SiteBound::AtLeastZero ? " of 0 or more" : " above 0";
    // The error repeats the name and the text as typed: k "0.5 m/h" refused as not a unit of rate
    // known here, followed by the bound, the unit list and an example.
    auto refuse = [&](const std::string& why) {
        reading.error = std::string(name) + " \"" + std::string(text) + "\": " + why + "; give " +
                        QuantityWord(quantity) + bounds + " followed by one of its units (" +
                        AcceptedUnits(quantity) + "), such as " + Example(quantity);
        return reading;
    };
    std::string_view rest;
    const std::optional<double> number = LeadingNumber(Trimmed(text), rest);
    if (!number)
        return refuse("no number");
    // Blanks between number and unit are optional, so "2m" and "2 m" both read.
    const std::string_view unitName = Trimmed(rest);
    if (unitName.empty())
        return refuse("no unit");
    const std::optional<SiteUnit> unit = FindSiteUnit(unitName, quantity);
    if (!unit)
        return refuse("\"" + std::string(unitName) + "\" is not a unit of " +
                      (quantity == SiteQuantity::Length ? "length" : "rate") + " known here");
    // "300 mm/yr" gives 300 × 0.001 / 365.25, about 0.000821 m/day.
    const double value = *number * unit->factor;
    // A finite number can still overflow through its factor, such as 1e305 m/s times 86400.
    if (!std::isfinite(value))
        return refuse("out of range");
    // AtLeastZero accepts 0, while AboveZero refuses 0 and everything below it.
    if (bound == SiteBound::AtLeastZero ? !(value >= 0.0) : !(value > 0.0))
        return refuse(bound == SiteBound::AtLeastZero ? "below 0" : "not above 0");
    reading.value = value == 0.0 ? 0.0 : value; // -0 is stored as 0
    return reading;
}

std::optional<double> ReadPlainNumber(std::string_view text)
{
    std::string_view rest;
    const std::optional<double> number = LeadingNumber(Trimmed(text), rest);
    // Any text left over, a unit included, refuses the whole input.
    if (!number || !rest.empty())
        return std::nullopt;
    return number;
}

std::optional<double> ReadSiteCoordinate(std::string_view text, double lMetres)
{
    std::string_view rest;
    const std::optional<double> number = LeadingNumber(Trimmed(text), rest);
    if (!number)
        return std::nullopt;
    const std::string_view unitName = Trimmed(rest);
    // A bare number is in units of L and returned in metres: "0.5" with L 20 m gives 10.
    if (unitName.empty())
        return *number * lMetres;
    const std::optional<SiteUnit> unit = FindSiteUnit(unitName, SiteQuantity::Length);
    if (!unit)
        return std::nullopt;
    // Coordinates have no bound, so negative values pass.
    const double value = *number * unit->factor;
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace brelloc
