#pragma once

#include "FlowResults.h"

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

} // namespace brelloc
