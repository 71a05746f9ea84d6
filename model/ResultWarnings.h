#pragma once

#include "FlowResults.h"
#include "TravelTimes.h"

#include <string>
#include <vector>

namespace brelloc {

// The one sentence every output gives where the closed form does not describe
// the problem (N/k at or above 1).
inline constexpr const char* kValidRangeSentence =
    "N/k is 1 or more: infiltration at or above the permeability saturates the ground, "
    "and the closed form, which holds only for N/k < 1, describes nothing physical here; "
    "the numbers and the net are what its formulas give.";

// The sentences about the results themselves, in a fixed order: today only
// the valid range. Empty when there is nothing to say. The exporter prints
// them as warnings and writes them into the results JSON, the window, the
// report and the browser edition show them.
std::vector<std::string> ResultWarnings(const FlowResults& results);

// --- Travel times ---------------------------------------------------------
// The sentence where the mean travel times are infinite (H/L 0).
inline constexpr const char* kInfiniteMeansSentence =
    "H/L is 0: the dividing stream line runs down without end and the travel times of the "
    "recharge near it grow without bound, so the mean travel times to both drains are "
    "infinite (null); their quantiles are finite.";

// The sentences about the travel times, after ResultWarnings' own.
std::vector<std::string> TravelTimeWarnings(const TravelTimes& times);
// --- end of travel times ---------------------------------------------------

} // namespace brelloc
