#pragma once

#include "ExportResult.h"
#include "FlowNetLines.h"
#include "SiteResults.h"
#include "TextStream.h"

#include <string>

namespace brelloc {

// Every line of the net as data for GIS programs and scripts. Coordinates
// are plane coordinates of the cross-section (x to the right, y upward), not
// longitude and latitude: GIS programs take them with a local or engineering
// reference system. Numbers are written in their shortest round-trip form,
// so a reader gets the program's doubles back bit for bit.
struct LinesUnits {
    double scale = 1.0;       // coordinates and heads are multiplied by this
    double streamScale = 1.0; // and the stream function's levels by this
    const char* unit = "L";   // what one unit of the written coordinates is
};

// With site values: coordinates and heads in metres (times L), the stream
// function in m3/day per metre (times k*L).
LinesUnits SiteLinesUnits(const SiteValues& site);

// The factor a line's level is written with.
double LevelScale(const NetLine& line, const LinesUnits& units);

// GeoJSON: a FeatureCollection of LineString features, each with the
// properties "family" ("water_table", "right_drain", "left_drain",
// "potential", "stream", "dividing_stream_line") and, for potential and
// stream lines, "level" (head in units of L, or the stream function); the
// collection names its unit in "units".
void WriteLinesGeoJson(TextStream& out, const FlowNetLines& lines,
                       const LinesUnits& units = LinesUnits{});

// CSV: a header "family,level,line,point,x,y", then one row per point;
// level is empty where a line has none; line and point count from 0.
void WriteLinesCsv(TextStream& out, const FlowNetLines& lines,
                   const LinesUnits& units = LinesUnits{});

// The lines of data (the dividing stream line with markDivide) to path, in
// the format its name ends with (.geojson or .json: GeoJSON, .csv: CSV),
// complete or not at all.
ExportResult WriteLinesFile(const GeneralData& data, const std::string& path, bool markDivide,
                            const LinesUnits& units = LinesUnits{});

} // namespace brelloc
