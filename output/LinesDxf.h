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
// elevation (group 30) is its level, as CAD programs keep contours. The
// layer ISOCHRONES is left for travel times.
const char* DxfLayerOf(LineFamily family);
void WriteLinesDxf(TextStream& out, const FlowNetLines& lines,
                   const LinesUnits& units = LinesUnits{});

ExportResult WriteDxfFile(const GeneralData& data, const std::string& path, bool markDivide,
                          const LinesUnits& units = LinesUnits{});

} // namespace brelloc
