#pragma once

#include "GeneralData.h"
#include "PlotSink.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brelloc {

// What a line of the net is. The names are those the data files give.
// Isochrone (lines of equal age) comes last and only where asked for
// (IsochroneLines.h).
enum class LineFamily {
    WaterTable, RightDrain, LeftDrain, Potential, Stream, DividingStreamLine, Isochrone
};

const char* LineFamilyName(LineFamily family); // "water_table", "potential", ...
bool HasLevel(LineFamily family);              // potential, stream and isochrone lines

// One line: points[first .. first + count - 1] of its FlowNetLines, in order.
// A closed line ends on its first point.
struct NetLine {
    LineFamily family = LineFamily::Potential;
    int levelNumber = 0; // potential and stream lines: level = levelNumber * interval
    double level = 0.0;  // head in units of L, the stream function, or the age (n L/k)
    std::size_t first = 0;
    std::size_t count = 0;
};

// The net as lines: the three boundaries as traced (water table, right drain,
// left drain, each with at least two points in the window), then the
// potential lines and the stream lines joined from the tracer's segments,
// each family's lines in the order of their first segment; then, when asked
// for, the dividing stream line's pieces in the window.
struct FlowNetLines {
    std::vector<NetLine> lines;
    std::vector<ModelPoint> points;
    // Per point: for a contour line, the number of the tracer's segment (its
    // place among all the trace's segments, from 0) that runs from this point
    // to the next; -1 at a line's last point and on other lines.
    std::vector<std::int32_t> pieces;

    const ModelPoint* PointsOf(const NetLine& line) const { return points.data() + line.first; }
};

// The net of the parameters as lines, the dividing stream line added with
// markDivide.
FlowNetLines TraceFlowNetLines(const GeneralData& data, bool markDivide = false);

// The pieces of a curve in the window (its points that pass the window test,
// split where one fails; pieces of fewer than two points left out), appended
// to lines as lines of the family and level.
void AppendInWindow(const GeneralData& data, const std::vector<ModelPoint>& points,
                    LineFamily family, double level, FlowNetLines& lines);

// The dividing stream line's pieces in the window, appended to lines.
void AppendDividingStreamLine(const GeneralData& data, FlowNetLines& lines);

} // namespace brelloc
