/*
 * Writes the flow net as a LaTeX figure holding a TikZ picture. Model coordinates are multiplied
 * by the data's TexScale, in a picture whose unit is half a point. The boundaries, the dotted
 * potential lines and the stream lines each go into a scope with their own style, and the optional
 * isochrones follow with a key of their ages. Then come the axis labels, the caption and the
 * label. WriteTikZFile writes through a SafeFileWriter, commits only after the whole text is
 * written, and reports the writer's status.
 */
#include "FigureTikZ.h"

#include "IsochroneLines.h"
#include "NumberFormat.h"
#include "SafeFileWriter.h"

#include <algorithm>

namespace brelloc {

namespace {

constexpr int kPointsPerTexLine = 5;
constexpr std::size_t kAgesPerKeyLine = 6;

void WritePath(TextStream& out, const FlowNetLines& lines, const NetLine& line, double texScale)
{
    const ModelPoint* p = lines.PointsOf(line);
    out.Write("  \\draw ");
    for (std::size_t k = 0; k < line.count; ++k) {
        // Each TeX line holds five points: the separator before points 5, 10 and so on carries a
        // line break and an indent.
        if (k > 0)
            out.Write(k % kPointsPerTexLine == 0 ? " --\n        " : " -- ");
        out.Write("(");
        // One decimal in picture units.
        out.Write(FormatFixed(texScale * p[k].x, 0, 1));
        out.Write(",");
        out.Write(FormatFixed(texScale * p[k].y, 0, 1));
        out.Write(")");
    }
    out.Write(";\n");
}

// member picks the lines for the scope. The scope is written even when no line matches, which
// leaves an empty scope.
void WriteFamily(TextStream& out, const FlowNetLines& lines, double texScale, const char* style,
                 bool (*member)(LineFamily))
{
    out.Write("  \\begin{scope}[");
    out.Write(style);
    out.Write("]\n");
    for (const NetLine& line : lines.lines) {
        if (member(line.family))
            WritePath(out, lines, line, texScale);
    }
    out.Write("  \\end{scope}\n");
}

// The lines of equal age in the other figures' blue (#0050c8), dashed so
// that they stay apart from the net in print without colour, and their ages
// in the top left corner, which the net leaves free: a stroke of their style,
// the title and the levels below it. The node texts stay black.
void WriteIsochrones(TextStream& out, const FlowNetLines& lines, double texScale,
                     const std::vector<double>& levels, IsochroneUnit unit)
{
    // Returns early only when there are neither isochrone lines nor levels; with lines but no
    // levels, the lines are drawn without a key.
    const bool any = std::any_of(lines.lines.begin(), lines.lines.end(), [](const NetLine& line) {
        return line.family == LineFamily::Isochrone;
    });
    if (!any && levels.empty())
        return;
    WriteFamily(out, lines, texScale,
                "draw={rgb,255:red,0;green,80;blue,200},line join=round,"
                "dash pattern=on 3pt off 1.5pt",
                [](LineFamily f) { return f == LineFamily::Isochrone; });
    if (levels.empty())
        return;
    // Six ages to a line keep the key left of the y axis.
    std::string ages;
    for (std::size_t k = 0; k < levels.size(); ++k)
        ages += (k == 0 ? "" : k % kAgesPerKeyLine == 0 ? "\\\\" : " ") + FormatShortest(levels[k]);
    // The key is fixed in picture units at the top left of the bounding box: a sample stroke from
    // x -300 to -270 at y 192, the title from x -262, and the ages below from y 180.
    out.Write("  \\draw[draw={rgb,255:red,0;green,80;blue,200},dash pattern=on 3pt off 1.5pt] "
              "(-300,192) -- (-270,192);\n"
              "  \\node[right,inner sep=0pt] at (-262,192) {");
    out.Write(unit.InYears() ? "Age, years:" : "Age, $n\\,L/k$:");
    out.Write("};\n"
              "  \\node[below right,inner sep=0pt,align=left] at (-300,180) {");
    out.Write(ages);
    out.Write("};\n");
}

} // namespace

void WriteTikZ(TextStream& out, const GeneralData& data, const FlowNetLines& lines,
               const TexFigureText& text, const std::vector<double>& isochroneLevels,
               IsochroneUnit isochroneUnit)
{
    // The picture's unit is half a point, so the coordinates from TexScale are read in
    // half-points.
    out.Write("% Brelloc TikZ figure: needs \\usepackage{tikz}\n"
              "\\begin{figure}[htb]\n"
              " \\begin{tikzpicture}[x=0.5pt,y=0.5pt,font=\\small,line width=0.4pt]\n"
              // PicTeX's plot area, which the picture at least covers.
              "  \\useasboundingbox (-300,-320) rectangle (400,200);\n"
              "  \\draw[->,>=stealth] (0,0) -- (400,0);\n"
              "  \\draw[->,>=stealth] (0,0) -- (0,200);\n");
    // The water table and both drains share one scope of plain solid lines at the picture's 0.4
    // pt.
    WriteFamily(out, lines, data.TexScale, "line join=round",
                [](LineFamily f) { return f == LineFamily::WaterTable || f == LineFamily::RightDrain ||
                                          f == LineFamily::LeftDrain; });
    // PicTeX's \setdots<2pt>: dots 2 pt apart.
    WriteFamily(out, lines, data.TexScale, "line cap=round,dash pattern=on 0pt off 2pt",
                [](LineFamily f) { return f == LineFamily::Potential; });
    WriteFamily(out, lines, data.TexScale, "line join=round",
                [](LineFamily f) { return f == LineFamily::Stream; });
    WriteIsochrones(out, lines, data.TexScale, isochroneLevels, isochroneUnit);
    out.Write("  \\node[right,inner sep=0pt] at (410,0) {$x$};\n"
              "  \\node[right,inner sep=0pt] at (10,200) {$y$};\n"
              " \\end{tikzpicture}\n");
    out.Write(TexCaptionLine(data, text));
    out.Write(TexLabelLine(text));
    out.Write("\\end{figure}\n");
}

void WriteTikZ(TextStream& out, const GeneralData& data, const TexFigureText& text,
               bool isochrones, IsochroneUnit isochroneUnit)
{
    // Not const: the isochrone lines are appended to the same set, so that WriteIsochrones finds
    // them by family.
    FlowNetLines lines = TraceFlowNetLines(data);
    std::vector<double> levels;
    if (isochrones) {
        const Isochrones computed = ComputeIsochrones(data, isochroneUnit);
        AppendIsochrones(data, computed, lines);
        // The levels feed the key, and the appended lines feed the drawing.
        levels = computed.levels;
    }
    WriteTikZ(out, data, lines, text, levels, isochroneUnit);
}

ExportResult WriteTikZFile(const GeneralData& data, const std::string& path,
                           const TexFigureText& text, bool isochrones, IsochroneUnit isochroneUnit)
{
    // If Open fails nothing is written or committed, and the result takes the writer's error.
    SafeFileWriter writer(path);
    if (writer.Open()) {
        WriteTikZ(writer.Stream(), data, text, isochrones, isochroneUnit);
        writer.Commit();
    }
    ExportResult result;
    // The result comes from the writer's status alone, so its warnings stay empty.
    result.ok = writer.Ok();
    result.error = writer.ErrorMessage();
    return result;
}

} // namespace brelloc
