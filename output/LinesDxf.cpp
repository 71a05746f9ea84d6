/*
 * Writes the traced lines as an ASCII DXF drawing. It produces a header with only the version
 * variable, a tables section declaring the linetype and the layers, then one POLYLINE per line
 * with its VERTEX entries and SEQEND. DxfOut writes each group as two text lines, code then value.
 * DxfLayerOf maps each line family to its layer. The ISOCHRONES layer is declared only when the
 * drawing may use it.
 */
#include "LinesDxf.h"

#include "NumberFormat.h"
#include "SafeFileWriter.h"

#include <algorithm>

namespace brelloc {

namespace {

struct DxfLayer {
    const char* name;
    // 7, 5, 8 and 1 are the indices the comments beside kLayers name. 152 is the azure explained
    // below.
    int color; // AutoCAD colour index
};

constexpr DxfLayer kLayers[] = {
    {"0", 7},         // every drawing's own
    {"POTENTIAL", 5}, // blue
    {"STREAM", 7},    // black on white, white on black
    {"BOUNDARY", 8},  // grey
    {"DIVIDE", 1},    // red
};
// Listed after the others, only in drawings that have the lines of equal
// age: dark azure, near the figures' #0050c8 (blue itself is POTENTIAL's).
constexpr DxfLayer kIsochroneLayer = {"ISOCHRONES", 152};

class DxfOut {
public:
    explicit DxfOut(TextStream& out) : out_(out) {}

    // Every DXF group is a code line followed by a value line. The Number and Whole overloads only
    // format the value first, doubles in their shortest round-trip form.
    void Group(int code, const std::string& value)
    {
        out_.Write(std::to_string(code));
        out_.Write("\n");
        out_.Write(value);
        out_.Write("\n");
    }
    void Group(int code, const char* value) { Group(code, std::string(value)); }
    void Number(int code, double value) { Group(code, FormatShortest(value)); }
    void Whole(int code, int value) { Group(code, std::to_string(value)); }

private:
    TextStream& out_;
};

void WriteLayer(DxfOut& dxf, const DxfLayer& layer)
{
    dxf.Group(0, "LAYER");
    dxf.Group(2, layer.name);
    dxf.Whole(70, 0);
    dxf.Whole(62, layer.color);
    dxf.Group(6, "CONTINUOUS");
}

void WriteTables(DxfOut& dxf, bool isochrones)
{
    dxf.Group(0, "SECTION");
    dxf.Group(2, "TABLES");
    dxf.Group(0, "TABLE");
    dxf.Group(2, "LTYPE");
    dxf.Whole(70, 1);
    dxf.Group(0, "LTYPE");
    dxf.Group(2, "CONTINUOUS");
    dxf.Whole(70, 0);
    dxf.Group(3, "Solid line");
    dxf.Whole(72, 65);
    dxf.Whole(73, 0);
    dxf.Number(40, 0.0);
    dxf.Group(0, "ENDTAB");
    dxf.Group(0, "TABLE");
    dxf.Group(2, "LAYER");
    // The table's count group equals the entries written below: the five fixed layers, plus one
    // when isochrones is set.
    dxf.Whole(70, static_cast<int>(sizeof kLayers / sizeof kLayers[0]) + (isochrones ? 1 : 0));
    for (const DxfLayer& layer : kLayers)
        WriteLayer(dxf, layer);
    if (isochrones)
        WriteLayer(dxf, kIsochroneLayer);
    dxf.Group(0, "ENDTAB");
    dxf.Group(0, "ENDSEC");
}

} // namespace

const char* DxfLayerOf(LineFamily family)
{
    switch (family) {
    case LineFamily::Potential: return "POTENTIAL";
    case LineFamily::Stream: return "STREAM";
    case LineFamily::DividingStreamLine: return "DIVIDE";
    case LineFamily::Isochrone: return kIsochroneLayer.name;
    case LineFamily::WaterTable:
    case LineFamily::RightDrain:
    case LineFamily::LeftDrain: return "BOUNDARY";
    }
    // Reached only for a value outside the enum's listed cases, which then goes to BOUNDARY.
    return "BOUNDARY";
}

void WriteLinesDxf(TextStream& out, const FlowNetLines& lines, const LinesUnits& units,
                   bool isochrones)
{
    // Forced on when any line is an isochrone, so every layer an entity names is declared in the
    // tables, even if the caller passed false.
    isochrones = isochrones || std::any_of(lines.lines.begin(), lines.lines.end(),
                                           [](const NetLine& line) {
                                               return line.family == LineFamily::Isochrone;
                                           });
    DxfOut dxf(out);
    dxf.Group(999, std::string("Brelloc flow net, in units of ") + units.unit);
    dxf.Group(0, "SECTION");
    dxf.Group(2, "HEADER");
    dxf.Group(9, "$ACADVER");
    dxf.Group(1, "AC1009");
    dxf.Group(0, "ENDSEC");
    WriteTables(dxf, isochrones);
    dxf.Group(0, "SECTION");
    dxf.Group(2, "ENTITIES");
    for (const NetLine& line : lines.lines) {
        const char* layer = DxfLayerOf(line.family);
        const ModelPoint* p = lines.PointsOf(line);
        // A line is written closed only when it has more than three points and ends where it
        // starts. For example, five points with p[0] == p[4] give four vertices and flag 1,
        // because the closed flag already joins the last vertex to the first. A shorter loop is
        // kept open with all its points.
        const bool closed = line.count > 3 && p[0] == p[line.count - 1];
        const std::size_t count = closed ? line.count - 1 : line.count;
        dxf.Group(0, "POLYLINE");
        dxf.Group(8, layer);
        dxf.Whole(66, 1);
        // The polyline's own point is at the origin. Its 30 group carries the level as the
        // elevation, and each vertex repeats it.
        dxf.Number(10, 0.0);
        dxf.Number(20, 0.0);
        dxf.Number(30, HasLevel(line.family) ? line.level * LevelScale(line, units) : 0.0);
        dxf.Whole(70, closed ? 1 : 0);
        for (std::size_t k = 0; k < count; ++k) {
            dxf.Group(0, "VERTEX");
            dxf.Group(8, layer);
            dxf.Number(10, p[k].x * units.scale);
            dxf.Number(20, p[k].y * units.scale);
            dxf.Number(30, HasLevel(line.family) ? line.level * LevelScale(line, units) : 0.0);
        }
        dxf.Group(0, "SEQEND");
        dxf.Group(8, layer);
    }
    dxf.Group(0, "ENDSEC");
    dxf.Group(0, "EOF");
}

ExportResult WriteDxfFile(const GeneralData& data, const std::string& path, bool markDivide,
                          const LinesUnits& units, bool isochrones, IsochroneUnit isochroneUnit)
{
    // Lines are traced before the file is opened. The isochrones flag is also passed on, so the
    // ISOCHRONES layer is declared when asked for even if tracing gave no isochrone lines.
    const FlowNetLines lines = TraceDataLines(data, markDivide, isochrones, isochroneUnit);
    SafeFileWriter writer(path);
    if (writer.Open()) {
        WriteLinesDxf(writer.Stream(), lines, units, isochrones);
        writer.Commit();
    }
    ExportResult result;
    result.ok = writer.Ok();
    result.error = writer.ErrorMessage();
    return result;
}

} // namespace brelloc
