#pragma once

#include "ExportResult.h"
#include "FlowNetLines.h"
#include "Isochrones.h"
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

// The factor a line's level is written with: ages (the isochrones) stay in
// the unit they were traced in (n L/k, or years with site values and a
// porosity).
double LevelScale(const NetLine& line, const LinesUnits& units);

// The lines the data files hold: the net (the dividing stream line with
// markDivide), then with isochrones the lines of equal age in the window
// (family "isochrone", level the age in units of n L/k, or in years where
// isochroneUnit is years).
FlowNetLines TraceDataLines(const GeneralData& data, bool markDivide, bool isochrones,
                            IsochroneUnit isochroneUnit = {});

// GeoJSON: a FeatureCollection of LineString features, each with the
// properties "family" ("water_table", "right_drain", "left_drain",
// "potential", "stream", "dividing_stream_line", "isochrone") and, for
// potential, stream and isochrone lines, "level" (head in units of L, the
// stream function, or the age in units of n L/k or years); the collection names its
// unit in "units".
void WriteLinesGeoJson(TextStream& out, const FlowNetLines& lines,
                       const LinesUnits& units = LinesUnits{});

// CSV: a header "family,level,line,point,x,y", then one row per point;
// level is empty where a line has none; line and point count from 0.
void WriteLinesCsv(TextStream& out, const FlowNetLines& lines,
                   const LinesUnits& units = LinesUnits{});

// The lines of data (TraceDataLines) to path, in the format its name ends
// with (.geojson or .json: GeoJSON, .csv: CSV), complete or not at all.
ExportResult WriteLinesFile(const GeneralData& data, const std::string& path, bool markDivide,
                            const LinesUnits& units = LinesUnits{}, bool isochrones = false,
                            IsochroneUnit isochroneUnit = {});

} // namespace brelloc
