/*
 * Reads the site options once the whole command line is known. FinishSiteOptions requires --H,
 * --L, --N and --k together and without --hl or --nk, reads them with ReadSite, then reads every
 * stored probe text again against the site's L and rebuilds the probes in units of L.
 * MayCarryUnits decides earlier which probe texts are kept for that second reading.
 */
#include "SiteOptions.h"

#include "SiteUnits.h"

#include <algorithm>
#include <cctype>

namespace brelloc {

bool MayCarryUnits(const std::string& probeText)
{
    // Any letter qualifies, so "abc" is kept too and fails later with the message that names the
    // units.
    return std::any_of(probeText.begin(), probeText.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) != 0;
    });
}

std::string ProbeShapeError(const std::string& probeText, bool withSite)
{
    if (!withSite)
        return "--probe \"" + probeText +
               "\": give the point as X,Y, two numbers in units of L, such as 0.5,-1";
    return "--probe \"" + probeText + "\": give the point as X,Y, two lengths with one of the "
           "units " + AcceptedUnits(SiteQuantity::Length) +
           " (or two numbers in units of L), such as 10m,-5m";
}

std::string FinishSiteOptions(SiteOptions& site, bool ratiosGiven, std::vector<ModelPoint>& probes)
{
    const auto given = std::count_if(site.texts.begin(), site.texts.end(),
                                      [](const auto& text) { return text.has_value(); });
    // With no site, a probe that could only be read with one is the mistake; otherwise empty means
    // no mistake.
    if (given == 0)
        return site.probeError.value_or(std::string());
    if (given < 4) {
        std::string missing;
        // With only --H and --k given, missing becomes "--L, --N".
        for (std::size_t k = 0; k < 4; ++k)
            if (!site.texts[k])
                missing += std::string(missing.empty() ? "" : ", ") + kSiteOptionNames[k];
        return "--H, --L, --N and --k give the site together: " + missing + " missing";
    }
    if (ratiosGiven)
        return "--H, --L, --N and --k give H/L and N/k: leave out --hl and --nk";
    const SiteParse parse = ReadSite({*site.texts[0], *site.texts[1], *site.texts[2], *site.texts[3]});
    if (!parse.Ok())
        return "--" + parse.error;
    site.values = parse.values;

    // Probes read earlier as plain numbers are dropped, and every text is read again in order.
    probes.clear();
    for (const std::string& text : site.probeTexts) {
        const std::size_t comma = text.find(',');
        std::optional<double> x, y;
        // Exactly one comma: "1,2,3" or "12" leaves x or y empty and gives the shape error.
        if (comma != std::string::npos && text.find(',', comma + 1) == std::string::npos) {
            x = ReadSiteCoordinate(text.substr(0, comma), parse.values.L_m);
            y = ReadSiteCoordinate(text.substr(comma + 1), parse.values.L_m);
        }
        if (!x || !y)
            return ProbeShapeError(text, true);
        probes.push_back(InUnitsOfL(parse.values, {*x, *y}));
    }
    return {};
}

} // namespace brelloc
