/*
 * Hands each isochrone line's points to AppendInWindow as the Isochrone family, with the line's
 * age as its level, in the order the lines are stored.
 */
#include "IsochroneLines.h"

namespace brelloc {

void AppendIsochrones(const GeneralData& data, const Isochrones& isochrones,
                      FlowNetLines& lines)
{
    for (const IsochroneLine& line : isochrones.lines)
        AppendInWindow(data, line.points, LineFamily::Isochrone, line.level, lines);
}

} // namespace brelloc
