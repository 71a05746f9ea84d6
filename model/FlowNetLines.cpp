/*
 * Builds the flow net as lines: TraceFlowNetLines runs the tracer into a LineJoiner and takes the
 * joined lines. With markDivide, it then appends the dividing stream line, cut by AppendInWindow
 * into the runs of points that pass the window test.
 */
#include "FlowNetLines.h"

#include "FlowNetTracer.h"
#include "FlowResults.h"
#include "LineJoiner.h"

namespace brelloc {

const char* LineFamilyName(LineFamily family)
{
    switch (family) {
    case LineFamily::WaterTable: return "water_table";
    case LineFamily::RightDrain: return "right_drain";
    case LineFamily::LeftDrain: return "left_drain";
    case LineFamily::Potential: return "potential";
    case LineFamily::Stream: return "stream";
    case LineFamily::DividingStreamLine: return "dividing_stream_line";
    case LineFamily::Isochrone: return "isochrone";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

bool HasLevel(LineFamily family)
{
    return family == LineFamily::Potential || family == LineFamily::Stream ||
           family == LineFamily::Isochrone;
}

void AppendInWindow(const GeneralData& data, const std::vector<ModelPoint>& points,
                    LineFamily family, double level, FlowNetLines& lines)
{
    NetLine piece;
    piece.family = family;
    piece.level = level;
    // Keeps a run of two or more points. A shorter run is dropped by resizing points and pieces
    // back to its start; for in, out, in, in the lone first point goes and one two-point line
    // remains.
    const auto close = [&] {
        if (piece.count >= 2) {
            lines.lines.push_back(piece);
        } else {
            lines.points.resize(piece.first);
            lines.pieces.resize(piece.first);
        }
        piece.count = 0;
        piece.first = lines.points.size();
    };
    piece.first = lines.points.size();
    for (const ModelPoint& p : points) {
        if (!WindowTest(data, p)) {
            close();
            continue;
        }
        lines.points.push_back(p);
        // -1 because these points come from no tracer segment.
        lines.pieces.push_back(-1);
        ++piece.count;
    }
    close();
}

void AppendDividingStreamLine(const GeneralData& data, FlowNetLines& lines)
{
    AppendInWindow(data, DividingStreamLine(data), LineFamily::DividingStreamLine, 0.0, lines);
}

FlowNetLines TraceFlowNetLines(const GeneralData& data, bool markDivide)
{
    LineJoiner joiner(data.XmaxL);
    FlowNetTracer::Trace(data, joiner);
    FlowNetLines lines = joiner.Finish();
    // Appended after the joiner's lines, so the dividing line's pieces come last.
    if (markDivide)
        AppendDividingStreamLine(data, lines);
    return lines;
}

} // namespace brelloc
