#pragma once

#include "PlotSink.h"
#include "SiteResults.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace brelloc {

// The site values of the command line (--H LENGTH --L LENGTH --N RATE
// --k RATE) and the probes' texts, which with a site may carry a length unit.
struct SiteOptions {
    std::array<std::optional<std::string>, 4> texts; // H, L, N, k as given
    std::optional<SiteValues> values;                // set once all four are read
    std::vector<std::string> probeTexts;             // every --probe, in order
    std::optional<std::string> probeError;           // the first probe read only with a site
};

// The site options' names, in the order of SiteOptions::texts.
inline constexpr const char* kSiteOptionNames[4] = {"--H", "--L", "--N", "--k"};

// Whether a --probe text that is no pair of plain numbers may still be one
// with units ("10m,-5m"), to be read once the site is known.
bool MayCarryUnits(const std::string& probeText);

// The message for a probe text that is not understood.
std::string ProbeShapeError(const std::string& probeText, bool withSite);

// Checks and reads the site once the whole command line is known: all four
// or none, not with --hl or --nk, each a value with its unit; with a site
// the probes are read again, in metres or units of L, into `probes` (in
// units of L). Returns the command-line mistake, or empty.
std::string FinishSiteOptions(SiteOptions& site, bool ratiosGiven,
                              std::vector<ModelPoint>& probes);

} // namespace brelloc
