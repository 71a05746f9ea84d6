/*
 * Builds the warning lists: the valid-range sentence when the results are not valid, and the
 * infinite-means sentence when travel-time means are infinite.
 */
#include "ResultWarnings.h"

namespace brelloc {

std::vector<std::string> ResultWarnings(const FlowResults& results)
{
    std::vector<std::string> warnings;
    if (!results.valid)
        warnings.emplace_back(kValidRangeSentence);
    return warnings;
}

std::vector<std::string> TravelTimeWarnings(const TravelTimes& times)
{
    std::vector<std::string> warnings;
    if (times.meansInfinite)
        warnings.emplace_back(kInfiniteMeansSentence);
    return warnings;
}

} // namespace brelloc
