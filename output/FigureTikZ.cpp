#include "FigureTikZ.h"

#include "NumberFormat.h"
#include "SafeFileWriter.h"

namespace brelloc {

namespace {

constexpr int kPointsPerTexLine = 5;

void WritePath(TextStream& out, const FlowNetLines& lines, const NetLine& line, double texScale)
{
    const ModelPoint* p = lines.PointsOf(line);
    out.Write("  \\draw ");
    for (std::size_t k = 0; k < line.count; ++k) {
        if (k > 0)
            out.Write(k % kPointsPerTexLine == 0 ? " --\n        " : " -- ");
        out.Write("(");
        out.Write(FormatFixed(texScale * p[k].x, 0, 1));
        out.Write(",");
        out.Write(FormatFixed(texScale * p[k].y, 0, 1));
        out.Write(")");
    }
    out.Write(";\n");
}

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

} // namespace

void WriteTikZ(TextStream& out, const GeneralData& data, const FlowNetLines& lines,
               const TexFigureText& text)
{
    out.Write("% Brelloc TikZ figure: needs \\usepackage{tikz}\n"
              "\\begin{figure}[htb]\n"
              " \\begin{tikzpicture}[x=0.5pt,y=0.5pt,font=\\small,line width=0.4pt]\n"
              // PicTeX's plot area, which the picture at least covers.
              "  \\useasboundingbox (-300,-320) rectangle (400,200);\n"
              "  \\draw[->,>=stealth] (0,0) -- (400,0);\n"
              "  \\draw[->,>=stealth] (0,0) -- (0,200);\n");
    WriteFamily(out, lines, data.TexScale, "line join=round",
                [](LineFamily f) { return f == LineFamily::WaterTable || f == LineFamily::RightDrain ||
                                          f == LineFamily::LeftDrain; });
    // PicTeX's \setdots<2pt>: dots 2 pt apart.
    WriteFamily(out, lines, data.TexScale, "line cap=round,dash pattern=on 0pt off 2pt",
                [](LineFamily f) { return f == LineFamily::Potential; });
    WriteFamily(out, lines, data.TexScale, "line join=round",
                [](LineFamily f) { return f == LineFamily::Stream; });
    out.Write("  \\node[right,inner sep=0pt] at (410,0) {$x$};\n"
              "  \\node[right,inner sep=0pt] at (10,200) {$y$};\n"
              " \\end{tikzpicture}\n");
    out.Write(TexCaptionLine(data, text));
    out.Write(TexLabelLine(text));
    out.Write("\\end{figure}\n");
}

ExportResult WriteTikZFile(const GeneralData& data, const std::string& path,
                           const TexFigureText& text)
{
    const FlowNetLines lines = TraceFlowNetLines(data);
    SafeFileWriter writer(path);
    if (writer.Open()) {
        WriteTikZ(writer.Stream(), data, lines, text);
        writer.Commit();
    }
    ExportResult result;
    result.ok = writer.Ok();
    result.error = writer.ErrorMessage();
    return result;
}

} // namespace brelloc
