/*
 * Turns the traced flow net, optionally with the lines of equal age, into GeoJSON or CSV text.
 * TraceDataLines gathers the lines. WriteLinesFile picks the format from the path's ending and
 * streams the lines through a SafeFileWriter. Both writers scale each point's x and y by
 * units.scale, and scale each level by LevelScale.
 */
#include "LinesData.h"

#include "IsochroneLines.h"
#include "NumberFormat.h"
#include "SafeFileWriter.h"

#include <algorithm>
#include <cctype>

namespace brelloc {

namespace {

std::string Number(double value)
{
    return FormatShortest(value);
}

bool NameEndsWith(const std::string& path, const std::string& ending)
{
    // The path must be strictly longer than the ending, so a bare ".csv" is rejected. The
    // comparison ignores case, so "NET.CSV" counts as CSV.
    if (path.size() <= ending.size())
        return false;
    return std::equal(ending.begin(), ending.end(), path.end() - static_cast<long>(ending.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

} // namespace

double LevelScale(const NetLine& line, const LinesUnits& units)
{
    if (line.family == LineFamily::Isochrone)
        return 1.0; // ages stay in their own unit, as the figures' key gives them
    // For example, with L_m 20 and k_m_per_day 0.5, a stream line at level 0.3 is written as 0.3 ×
    // 10 = 3, while a potential line at 0.3 is written as 0.3 × 20 = 6.
    return line.family == LineFamily::Stream ? units.streamScale : units.scale;
}

FlowNetLines TraceDataLines(const GeneralData& data, bool markDivide, bool isochrones,
                            IsochroneUnit isochroneUnit)
{
    FlowNetLines lines = TraceFlowNetLines(data, markDivide);
    if (isochrones)
        AppendIsochrones(data, ComputeIsochrones(data, isochroneUnit), lines);
    return lines;
}

LinesUnits SiteLinesUnits(const SiteValues& site)
{
    LinesUnits units;
    units.scale = site.L_m;
    // The stream function scales with k times L, whereas coordinates and heads scale with L alone.
    units.streamScale = site.k_m_per_day * site.L_m;
    units.unit = "m";
    return units;
}

void WriteLinesGeoJson(TextStream& out, const FlowNetLines& lines, const LinesUnits& units)
{
    out.Write("{\"type\": \"FeatureCollection\",\n \"units\": \"");
    out.Write(units.unit);
    out.Write("\",\n \"features\": [");
    // first decides whether the separator before a feature is a bare newline or a comma with a
    // newline, so the array never has a trailing comma.
    bool first = true;
    for (const NetLine& line : lines.lines) {
        out.Write(first ? "\n" : ",\n");
        first = false;
        out.Write("  {\"type\": \"Feature\", \"properties\": {\"family\": \"");
        out.Write(LineFamilyName(line.family));
        out.Write("\"");
        // Only families for which HasLevel holds get a "level" property. The others carry "family"
        // alone.
        if (HasLevel(line.family)) {
            out.Write(", \"level\": ");
            out.Write(Number(line.level * LevelScale(line, units)));
        }
        out.Write("},\n   \"geometry\": {\"type\": \"LineString\", \"coordinates\": [");
        const ModelPoint* p = lines.PointsOf(line);
        for (std::size_t k = 0; k < line.count; ++k) {
            out.Write(k == 0 ? "[" : ", [");
            out.Write(Number(p[k].x * units.scale));
            out.Write(", ");
            out.Write(Number(p[k].y * units.scale));
            out.Write("]");
        }
        out.Write("]}}");
    }
    out.Write("\n ]}\n");
}

void WriteLinesCsv(TextStream& out, const FlowNetLines& lines, const LinesUnits& units)
{
    out.Write("family,level,line,point,x,y\n");
    for (std::size_t i = 0; i < lines.lines.size(); ++i) {
        const NetLine& line = lines.lines[i];
        // The first three fields are built once per line and repeated on each of its points. For a
        // line without a level the level field is left empty, as in "water_table,,0,".
        const std::string head = std::string(LineFamilyName(line.family)) + "," +
                                 (HasLevel(line.family) ? Number(line.level * LevelScale(line, units)) : "") +
                                 "," + std::to_string(i) + ",";
        const ModelPoint* p = lines.PointsOf(line);
        for (std::size_t k = 0; k < line.count; ++k) {
            out.Write(head);
            out.Write(std::to_string(k));
            out.Write(",");
            out.Write(Number(p[k].x * units.scale));
            out.Write(",");
            out.Write(Number(p[k].y * units.scale));
            out.Write("\n");
        }
    }
}

ExportResult WriteLinesFile(const GeneralData& data, const std::string& path, bool markDivide,
                            const LinesUnits& units, bool isochrones,
                            IsochroneUnit isochroneUnit)
{
    const bool csv = NameEndsWith(path, ".csv");
    // The name is checked before any tracing, so a wrong ending costs no work and no file is
    // opened.
    if (!csv && !NameEndsWith(path, ".geojson") && !NameEndsWith(path, ".json"))
        return WriteFailed(path, "the name does not end with .geojson, .json or .csv");
    const FlowNetLines lines = TraceDataLines(data, markDivide, isochrones, isochroneUnit);
    SafeFileWriter writer(path);
    if (writer.Open()) {
        if (csv)
            WriteLinesCsv(writer.Stream(), lines, units);
        else
            WriteLinesGeoJson(writer.Stream(), lines, units);
        writer.Commit();
    }
    ExportResult result;
    // The result comes from the writer alone, and is also taken from it when Open failed and
    // nothing was written.
    result.ok = writer.Ok();
    result.error = writer.ErrorMessage();
    return result;
}

} // namespace brelloc
