#pragma once

#include "FlowNetLines.h"
#include "GeneralData.h"
#include "Isochrones.h"

namespace brelloc {

// Appends the lines of equal age to the net's lines as the family
// Isochrone, each with its age (units of n L/k) as level: the pieces in the
// window (each line split where a point fails the window test, as the
// figures break it), pieces of fewer than two points left out.
void AppendIsochrones(const GeneralData& data, const Isochrones& isochrones,
                      FlowNetLines& lines);

} // namespace brelloc
