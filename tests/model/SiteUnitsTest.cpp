// Site values typed with their units: what is read, into what, and what is
// refused with which words.
#include "SiteUnits.h"

#include <gtest/gtest.h>

#include <string>

namespace brelloc {
namespace {

// Expected values are in metres for Length and metres a day for Rate.
struct Accepted {
    const char* text;
    SiteQuantity quantity;
    double expected; // metres or metres a day, worked out by hand
};

TEST(SiteUnits, ReadsEveryUnitWithAndWithoutBlanks)
{
    // 10 ft × 0.3048 is 3.048 m. 1e-5 m/s × 86400 is 0.864 m/d, and 1e-3 cm/s is the same speed. A
    // year counts 365.25 days, so 365.25 mm/yr is 1 mm/d, and 365.25 in/yr is 0.0254 m/d.
    const Accepted cases[] = {
        {"2m", SiteQuantity::Length, 2.0},
        {"20 m", SiteQuantity::Length, 20.0},
        {" 150cm ", SiteQuantity::Length, 1.5},
        {"250 mm", SiteQuantity::Length, 0.25},
        {"10 ft", SiteQuantity::Length, 3.048},
        {"12in", SiteQuantity::Length, 0.3048},
        {"+3.5e1 m", SiteQuantity::Length, 35.0},
        {".5m", SiteQuantity::Length, 0.5},
        {"0 m", SiteQuantity::Length, 0.0},
        {"0.5 m/d", SiteQuantity::Rate, 0.5},
        {"0.5m/day", SiteQuantity::Rate, 0.5},
        {"1e-5 m/s", SiteQuantity::Rate, 0.864},
        {"1e-3 cm/s", SiteQuantity::Rate, 0.864},
        {"1 mm/d", SiteQuantity::Rate, 0.001},
        {"2mm/day", SiteQuantity::Rate, 0.002},
        {"365.25 mm/yr", SiteQuantity::Rate, 0.001},
        {"300 mm/yr", SiteQuantity::Rate, 0.3 / 365.25},
        {"3 ft/d", SiteQuantity::Rate, 0.9144},
        {"1 ft/day", SiteQuantity::Rate, 0.3048},
        {"365.25 in/yr", SiteQuantity::Rate, 0.0254},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.text);
        // With AtLeastZero, "0 m" is accepted.
        const SiteReading reading = ReadSiteValue("X", c.text, c.quantity, SiteBound::AtLeastZero);
        ASSERT_TRUE(reading.Ok()) << reading.error;
        // The tolerance grows with the value, so large and small values are both held to about
        // 1e-15 relative error.
        EXPECT_NEAR(reading.value, c.expected, 1e-15 * (1.0 + c.expected));
    }
}

// why is only a part of the message; the start of the message and its unit list are checked
// separately.
struct Refused {
    const char* name;
    const char* text;
    SiteQuantity quantity;
    SiteBound bound;
    const char* why; // a part of the message
};

TEST(SiteUnits, RefusesWithTheValueAndTheUnitsAccepted)
{
    // Units are case-sensitive, so "M" is refused. "-0 m" is not above 0. inf, nan and the
    // overflowing 1e999 count as no number. Reading "0,5" stops at the comma, leaving ",5 m" as
    // the unit. 1e308 m/s in m/d leaves the range of double.
    const Refused cases[] = {
        {"H", "2", SiteQuantity::Length, SiteBound::AtLeastZero, "no unit"},
        {"H", "2 M", SiteQuantity::Length, SiteBound::AtLeastZero, "\"M\" is not a unit"},
        {"H", "2 m/d", SiteQuantity::Length, SiteBound::AtLeastZero, "not a unit of length"},
        {"H", "-1 m", SiteQuantity::Length, SiteBound::AtLeastZero, "below 0"},
        {"L", "0 m", SiteQuantity::Length, SiteBound::AboveZero, "not above 0"},
        {"L", "-0 m", SiteQuantity::Length, SiteBound::AboveZero, "not above 0"},
        {"L", "m", SiteQuantity::Length, SiteBound::AboveZero, "no number"},
        {"L", "", SiteQuantity::Length, SiteBound::AboveZero, "no number"},
        {"L", "0,5 m", SiteQuantity::Length, SiteBound::AboveZero, "\",5 m\" is not a unit"},
        {"L", "inf m", SiteQuantity::Length, SiteBound::AboveZero, "no number"},
        {"L", "nan m", SiteQuantity::Length, SiteBound::AboveZero, "no number"},
        {"L", "0x10 m", SiteQuantity::Length, SiteBound::AboveZero, "not a unit"},
        {"L", "1e999 m", SiteQuantity::Length, SiteBound::AboveZero, "no number"},
        {"L", "2 m m", SiteQuantity::Length, SiteBound::AboveZero, "not a unit"},
        {"N", "1 mm", SiteQuantity::Rate, SiteBound::AtLeastZero, "not a unit of rate"},
        {"N", "1 mm/month", SiteQuantity::Rate, SiteBound::AtLeastZero, "not a unit"},
        {"N", "-1 mm/d", SiteQuantity::Rate, SiteBound::AtLeastZero, "below 0"},
        {"k", "0 m/d", SiteQuantity::Rate, SiteBound::AboveZero, "not above 0"},
        {"k", "1e308 m/s", SiteQuantity::Rate, SiteBound::AboveZero, "out of range"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.text);
        const SiteReading reading = ReadSiteValue(c.name, c.text, c.quantity, c.bound);
        ASSERT_FALSE(reading.Ok());
        const std::string& message = reading.error;
        // Every message starts with the name, the text as typed in quotes, and ": ".
        EXPECT_EQ(message.rfind(std::string(c.name) + " \"" + c.text + "\": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.why), std::string::npos) << message;
        // Each message lists the units of its quantity, in this order.
        const std::string units = c.quantity == SiteQuantity::Length
                                      ? "(m, cm, mm, ft, in)"
                                      : "(m/day, m/d, m/s, cm/s, mm/day, mm/d, mm/yr, ft/day, "
                                        "ft/d, in/yr)";
        EXPECT_NE(message.find(units), std::string::npos) << message;
    }
}

TEST(SiteUnits, ProbeCoordinatesInMetresOrUnitsOfL)
{
    // A coordinate with a length unit is read in metres. A plain number is in units of L: 0.25 ×
    // 20 gives 5 m.
    EXPECT_EQ(ReadSiteCoordinate("10m", 20.0), 10.0);
    EXPECT_EQ(ReadSiteCoordinate("-5 m", 20.0), -5.0);
    EXPECT_EQ(ReadSiteCoordinate("50cm", 20.0), 0.5);
    EXPECT_EQ(ReadSiteCoordinate("0.25", 20.0), 5.0); // units of L
    // A rate unit, an unknown unit, an empty text or a unit without a number all give no value.
    EXPECT_FALSE(ReadSiteCoordinate("10 m/d", 20.0));
    EXPECT_FALSE(ReadSiteCoordinate("10 furlongs", 20.0));
    EXPECT_FALSE(ReadSiteCoordinate("", 20.0));
    EXPECT_FALSE(ReadSiteCoordinate("m", 20.0));
    // Surrounding blanks are allowed, but a unit or a decimal comma is refused.
    EXPECT_EQ(ReadPlainNumber(" -1e-3 "), -1e-3);
    EXPECT_FALSE(ReadPlainNumber("1m"));
    EXPECT_FALSE(ReadPlainNumber("1,5"));
}

} // namespace
} // namespace brelloc
