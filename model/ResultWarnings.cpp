#include "ResultWarnings.h"

namespace brelloc {

std::vector<std::string> ResultWarnings(const FlowResults& results)
{
    std::vector<std::string> warnings;
    if (!results.valid)
        warnings.emplace_back(kValidRangeSentence);
    return warnings;
}

} // namespace brelloc
