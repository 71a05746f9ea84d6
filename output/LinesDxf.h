#pragma once

#include "ExportResult.h"
#include "FlowNetLines.h"
#include "LinesData.h"
#include "TextStream.h"

#include <string>

namespace brelloc {

// The net as an ASCII DXF drawing (release 12, which every CAD program
// reads) in the cross-section's plane coordinates: one POLYLINE per line
// on the layer POTENTIAL, STREAM, BOUNDARY or DIVIDE; a contour line's
// elevation (group 30) is its level, as CAD programs keep contours. With
// isochrones (or lines of that family among lines) the drawing also has the
// layer ISOCHRONES, one polyline per piece of a line of equal age, its
// elevation the age in units of n L/k (in years with isochroneUnit years).
const char* DxfLayerOf(LineFamily family);
void WriteLinesDxf(TextStream& out, const FlowNetLines& lines,
                   const LinesUnits& units = LinesUnits{}, bool isochrones = false);

// The lines of TraceDataLines to path, complete or not at all.
ExportResult WriteDxfFile(const GeneralData& data, const std::string& path, bool markDivide,
                          const LinesUnits& units = LinesUnits{}, bool isochrones = false,
                          IsochroneUnit isochroneUnit = {});

} // namespace brelloc
