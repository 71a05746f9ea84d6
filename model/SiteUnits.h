#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brelloc {

// What a site value measures: a length (read into metres) or a rate, the
// recharge N or the permeability k (read into metres a day).
enum class SiteQuantity { Length, Rate };

// A unit a site value may be typed in, and what one of it is in metres
// (lengths) or metres a day (rates).
struct SiteUnit {
    const char* name;
    SiteQuantity quantity;
    double factor;
};

// The units accepted for a quantity, as a list for messages:
// "m, cm, mm, ft, in".
std::string AcceptedUnits(SiteQuantity quantity);

// The unit of that name for the quantity, if any (names are matched exactly:
// "M" is no unit).
std::optional<SiteUnit> FindSiteUnit(std::string_view name, SiteQuantity quantity);

// What reading one site value gave: the value in metres or metres a day, or
// the sentence why it was refused.
struct SiteReading {
    double value = 0.0;
    std::string error; // empty when read
    bool Ok() const { return error.empty(); }
};

// The lower bound a site value must keep: H and N may be 0, L and k must be
// positive.
enum class SiteBound { AtLeastZero, AboveZero };

// Reads "2m", "0.5 m/d", "1e-5 m/s", "300 mm/yr": a finite number with a full
// stop as decimal point, then (with or without blanks) one of the quantity's
// units; blanks around the whole are allowed. Anything else, and a value
// below its bound, is refused with a sentence naming the value (by `name`,
// e.g. "H") and the units accepted.
SiteReading ReadSiteValue(std::string_view name, std::string_view text, SiteQuantity quantity,
                          SiteBound bound);

// A number alone, blanks around it allowed ("0.5", "-1e-3"); empty for
// anything else, a unit too.
std::optional<double> ReadPlainNumber(std::string_view text);

// A probe coordinate: a number alone (in units of L, so times lMetres) or a
// number with a length unit. Empty for anything else.
std::optional<double> ReadSiteCoordinate(std::string_view text, double lMetres);

} // namespace brelloc
