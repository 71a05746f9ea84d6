// The exporter's site options as the parser reads them, and the mistakes it
// refuses with status 2.
#include "ExportOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brelloc {
namespace {

// The four site options in mixed spellings: a separate value, a space inside "20 m", and the
// "--N=1mm/d" form, so a single parse covers each.
const std::vector<std::string> kSite = {"--H", "2m", "--L", "20 m", "--N=1mm/d", "--k", "0.5m/d"};

// args is taken by value, so appending never changes kSite and every case starts from the same
// four options.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(SiteOptions, AllFourGiveTheSiteInMetresAndMetresADay)
{
    // All three probes name one point: 10m,-5m divided by L = 20 m gives 0.5,-0.25; 0.5,-0.25 is
    // already in units of L; 1000cm,-500cm is 10 m,-5 m, with a space after the comma.
    const ParsedOptions parsed = ParseExportOptions(
        With(kSite, {"--results", "-", "--probe", "10m,-5m", "--probe", "0.5,-0.25",
                     "--probe", "1000cm, -500 cm", "--xmax", "2"}));
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    const ExportOptions& o = parsed.options;
    ASSERT_TRUE(o.site.values);
    EXPECT_EQ(o.site.values->H_m, 2.0);
    EXPECT_EQ(o.site.values->L_m, 20.0);
    // 1mm/d converted to metres a day is 0.001.
    EXPECT_EQ(o.site.values->N_m_per_day, 0.001);
    EXPECT_EQ(o.site.values->k_m_per_day, 0.5);
    // Probes in metres or in units of L, all stored in units of L.
    ASSERT_EQ(o.probes.size(), 3u);
    for (const ModelPoint& p : o.probes) {
        EXPECT_DOUBLE_EQ(p.x, 0.5);
        EXPECT_DOUBLE_EQ(p.y, -0.25);
    }
    // Only --xmax is counted here; the site options and probes add no entry to values.
    EXPECT_EQ(o.values.size(), 1u); // --xmax stays a grid value
}

TEST(SiteOptions, MistakesAreRefusedWithAMessage)
{
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The unit list shared by the length messages below, so each expected text matches the
    // parser's wording exactly.
    const std::string units = "(m, cm, mm, ft, in)";
    const Case cases[] = {
        {{"--H", "2m", "--L", "20m", "--results", "-"},
         "--H, --L, --N and --k give the site together: --N, --k missing"},
        {{"--k", "1m/d", "--results", "-"},
         "--H, --L, --N and --k give the site together: --H, --L, --N missing"},
        {With(kSite, {"--hl", "0.1", "--results", "-"}),
         "--H, --L, --N and --k give H/L and N/k: leave out --hl and --nk"},
        {With(kSite, {"--nk=0.1", "--results", "-"}),
         "--H, --L, --N and --k give H/L and N/k: leave out --hl and --nk"},
        {{"--H", "2", "--L", "20m", "--N", "1mm/d", "--k", "0.5m/d", "--results", "-"},
         "--H \"2\": no unit; give a length of 0 or more followed by one of its units " + units +
             ", such as 2m or 20 m"},
        {{"--H", "2m", "--L", "20 furlongs", "--N", "1mm/d", "--k", "0.5m/d", "--results", "-"},
         "--L \"20 furlongs\": \"furlongs\" is not a unit of length known here; give a length "
         "above 0 followed by one of its units " + units + ", such as 2m or 20 m"},
        {{"--H", "2m", "--L", "20m", "--N", "1mm", "--k", "0.5m/d", "--results", "-"},
         "--N \"1mm\": \"mm\" is not a unit of rate known here; give a rate of 0 or more "
         "followed by one of its units (m/day, m/d, m/s, cm/s, mm/day, mm/d, mm/yr, ft/day, "
         "ft/d, in/yr), such as 1 mm/d or 1e-5 m/s"},
        {{"--H", "2m", "--L", "20m", "--N", "1mm/d", "--k", "0m/d", "--results", "-"},
         "--k \"0m/d\": not above 0; give a rate above 0 followed by one of its units (m/day, "
         "m/d, m/s, cm/s, mm/day, mm/d, mm/yr, ft/day, ft/d, in/yr), such as 1 mm/d or 1e-5 m/s"},
        {With(kSite, {"--results", "-", "--probe", "10 furlongs,-5m"}),
         "--probe \"10 furlongs,-5m\": give the point as X,Y, two lengths with one of the units "
         "m, cm, mm, ft, in (or two numbers in units of L), such as 10m,-5m"},
        {With(kSite, {"--results", "-", "--probe", "10m/d,-5m"}),
         "--probe \"10m/d,-5m\": give the point as X,Y, two lengths with one of the units "
         "m, cm, mm, ft, in (or two numbers in units of L), such as 10m,-5m"},
        // Without a site a unit is no part of a probe.
        {{"--results", "-", "--probe", "10m,-5m"},
         "--probe \"10m,-5m\": give the point as X,Y, two numbers in units of L, such as 0.5,-1"},
        {{"--H"}, "option --H needs a value"},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = ParseExportOptions(c.args);
        // Errors are compared in full. 1 % size keeps the index in range for one-element args such
        // as {"--H"}, where 1 % 1 is 0 and the first argument is printed again.
        EXPECT_EQ(parsed.error, c.error) << c.args.front() << " " << c.args[1 % c.args.size()];
    }
}

TEST(SiteOptions, UsageNamesThemAndTheirUnits)
{
    const std::string usage = ExportUsage();
    // "mm/yr" and "10m,-5m" check that the usage text lists the units and an example in metres,
    // not only the option names.
    for (const char* text : {"--H LENGTH", "--L LENGTH", "--N RATE", "--k RATE", "mm/yr", "10m,-5m"})
        EXPECT_NE(usage.find(text), std::string::npos) << text;
}

} // namespace
} // namespace brelloc
