// The model behind the browser edition: a few C functions over the one
// GeneralData of the page, the same code as the desktop program's.

#include "FigureSvg.h"
#include "FigureTikZ.h"
#include "FlowNetTracer.h"
#include "FlowProbe.h"
#include "FlowResults.h"
#include "GeneralData.h"
#include "HelpTexts.h"
#include "NumberFormat.h"
#include "PicTeXWriter.h"
#include "PrintedReport.h"
#include "Isochrones.h"
#include "ResultTexts.h"
#include "ResultsJson.h"
#include "TravelTimes.h"
#include "TextStream.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelloc {
namespace {

GeneralData data;

// The probe's table of mapped points, made on the first probe after a commit.
std::unique_ptr<FlowProbe> probe;

// Texts handed to JavaScript stay alive until the next call that returns one.
std::string text;

const char* Handed(std::string value)
{
    text = std::move(value);
    return text.c_str();
}

// The trace as a list of numbers, one record after another:
//   0, n, x0, y0, ..., x(n-1), y(n-1)  a boundary curve drawn with the pen:
//                                      its start point, then every sample
//                                      after sample 0 that passes the window
//   1, f                               start of a family (0 potential, 1 stream)
//   2, px, py, qx, qy                  a segment
enum Record { kCurve = 0, kFamily = 1, kSegment = 2 };

class BufferSink final : public PlotSink {
public:
    explicit BufferSink(std::vector<double>& out) : out_(out) {}

    void BeginCurve(ModelPoint p0) override
    {
        out_.push_back(kCurve);
        countAt_ = out_.size();
        out_.push_back(0.0);
        Add(p0);
    }
    void CurvePoint(int k, ModelPoint p) override
    {
        if (k != 0) // the pen stands on sample 0 already
            Add(p);
    }
    void EndCurve() override { out_[countAt_] = static_cast<double>((out_.size() - countAt_ - 1) / 2); }
    void BeginFamily(Family family) override
    {
        out_.push_back(kFamily);
        out_.push_back(family == Family::Potential ? 0.0 : 1.0);
    }
    void Segment(ModelPoint p, ModelPoint q) override
    {
        out_.insert(out_.end(), {static_cast<double>(kSegment), p.x, p.y, q.x, q.y});
    }

private:
    void Add(ModelPoint p)
    {
        out_.push_back(p.x);
        out_.push_back(p.y);
    }
    std::vector<double>& out_;
    std::size_t countAt_ = 0;
};

std::vector<double> trace;
// The last isochrones handed to the page.
std::vector<double> isochroneData;

// Collects the texts of the printed report in the order the report writes
// them; lines and fonts are the page's own business.
class TextCanvas final : public Canvas {
public:
    void SetPenColor(Rgb) override {}
    void SetBrushColor(Rgb) override {}
    void SetFont(const FontSpec&) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void Rectangle(int, int, int, int) override {}
    void Dot(int, int, int) override {}
    void TextOut(int, int, const std::string& line) override
    {
        texts += line;
        texts += '\n';
    }
    int TextWidth(const std::string& line) override { return static_cast<int>(line.size()); }
    int TextHeight(const std::string&) override { return 1; }

    std::string texts;
};

} // namespace
} // namespace brelloc

using namespace brelloc;

extern "C" {

// Back to the start-up values.
EMSCRIPTEN_KEEPALIVE void brelloc_reset()
{
    InitDefaults(data);
    probe.reset();
}

// Commits a grid row's text (UTF-8, `length` bytes) as the desktop grid does,
// recomputes the derived values and returns the row's display text.
EMSCRIPTEN_KEEPALIVE const char* brelloc_commit_row(int row, const char* rowText, int length)
{
    if (row < 0 || row >= kGridRowCount || length < 0)
        return Handed(std::string());
    const std::string shown =
        CommitRow(data, row, std::string_view(rowText, static_cast<std::size_t>(length)));
    UpdateDerived(data);
    probe.reset();
    return Handed(shown);
}

EMSCRIPTEN_KEEPALIVE const char* brelloc_row_text(int row)
{
    return Handed(RowText(data, row));
}

EMSCRIPTEN_KEEPALIVE double brelloc_xmax()
{
    return data.XmaxL;
}

// Traces the net of the committed values; returns the number of doubles in
// the buffer that brelloc_trace_data points to.
EMSCRIPTEN_KEEPALIVE int brelloc_trace()
{
    trace.clear();
    BufferSink sink(trace);
    FlowNetTracer::Trace(data, sink);
    return static_cast<int>(trace.size());
}

EMSCRIPTEN_KEEPALIVE const double* brelloc_trace_data()
{
    return trace.data();
}

// The figure of the committed values as the exporter's SVG (the same
// writer), size pixels square on the background 0xRRGGBB (none for -1);
// with markDivide and annotate as the exporter's options. Its length is
// brelloc_text_length.
EMSCRIPTEN_KEEPALIVE const char* brelloc_figure_svg(int size, int markDivide, int annotate,
                                                    int background, int isochrones)
{
    FigureSvgOptions options;
    options.size = size;
    options.markDivide = markDivide != 0;
    options.annotate = annotate != 0;
    options.isochrones = isochrones != 0;
    if (background < 0) {
        options.background.clear();
    } else {
        static const char digits[] = "0123456789abcdef";
        options.background = "#";
        for (int shift = 20; shift >= 0; shift -= 4)
            options.background += digits[(background >> shift) & 0xF];
    }
    return Handed(FigureSvg(data, options));
}

// The TikZ figure of the committed values, as the exporter writes it.
EMSCRIPTEN_KEEPALIVE const char* brelloc_tikz()
{
    StringTextStream out;
    WriteTikZ(out, data, TraceFlowNetLines(data), TexFigureText{});
    return Handed(out.Text());
}

// The PicTeX file of the committed values; its length is brelloc_text_length.
EMSCRIPTEN_KEEPALIVE const char* brelloc_pictex()
{
    StringTextStream out;
    WritePicTeX(out, data);
    return Handed(out.Text());
}

EMSCRIPTEN_KEEPALIVE int brelloc_text_length()
{
    return static_cast<int>(text.size());
}

EMSCRIPTEN_KEEPALIVE const char* brelloc_program_message()
{
    return Handed(ProgramMessage());
}

EMSCRIPTEN_KEEPALIVE const char* brelloc_general_data_message()
{
    return Handed(GeneralDataMessage());
}

EMSCRIPTEN_KEEPALIVE const char* brelloc_results_message()
{
    return Handed(ResultsMessage());
}

// The text lines of the printed report, one a line, as the desktop prints
// them (the two axis labels of its figure last).
EMSCRIPTEN_KEEPALIVE const char* brelloc_report_texts()
{
    TextCanvas canvas;
    PrintReportPage(canvas, 2000, 2000, 1, data);
    return Handed(canvas.texts);
}

// The results of the committed values as the exporter writes them, with a
// probe at each of the `count` points (x, y pairs) when count > 0.
EMSCRIPTEN_KEEPALIVE const char* brelloc_results_json(const double* points, int count)
{
    if (count <= 0)
        return Handed(ResultsJson(data));
    std::vector<ModelPoint> probes;
    for (int k = 0; k < count; ++k)
        probes.push_back(ModelPoint{points[2 * k], points[2 * k + 1]});
    return Handed(ResultsJson(data, probes));
}

// The results block: one line per row, its label and its two values
// separated by tabs, as the window shows them: the ratio results, then the
// drains.
EMSCRIPTEN_KEEPALIVE const char* brelloc_results_texts()
{
    const FlowResults results = ComputeResults(data);
    std::string lines;
    const auto add = [&lines](const ResultRow& row) {
        lines += std::string(row.label) + '\t' + row.first + '\t' + row.second + '\n';
    };
    for (const ResultRow& row : ResultRows(results))
        add(row);
    for (const ResultRow& row : DrainRows(results))
        add(row);
    return Handed(lines);
}

// The sentences about the results (outside the valid range), or "".
EMSCRIPTEN_KEEPALIVE const char* brelloc_validity_text()
{
    return Handed(ValidityText(ComputeResults(data)));
}

// The flow at a model point, as one line of text.
EMSCRIPTEN_KEEPALIVE const char* brelloc_probe(double x, double y)
{
    if (!probe)
        probe = std::make_unique<FlowProbe>(data);
    const ModelPoint point{x, y};
    return Handed(ProbeReading(point, probe->At(point)));
}

// --- Travel times ---------------------------------------------------------
// The results' travel-time rows: one line per drain, its name, a tab, the
// median and the mean (units of n L/k) separated by a tab ("none" for a
// drain without recharge, "infinite" for an infinite mean).
EMSCRIPTEN_KEEPALIVE const char* brelloc_travel_times_texts()
{
    std::string lines;
    for (const ResultRow& row : TravelTimeRows(ComputeTravelTimes(data)))
        lines += std::string(row.label) + '\t' + row.first + '\t' + row.second + '\n';
    return Handed(lines);
}

// What the probe adds at a model point: its age and time to drain, as the
// window's reading gives them; empty outside the flow region.
EMSCRIPTEN_KEEPALIVE const char* brelloc_probe_travel_times(double x, double y)
{
    if (!probe)
        probe = std::make_unique<FlowProbe>(data);
    const std::optional<ProbeValues> values = probe->At(ModelPoint{x, y});
    return Handed(values ? TravelTimesReading(TravelTimesAt(data, values->at)) : std::string());
}

// The isochrones of the committed values: records of the level, the number
// of points n and n x, y pairs, one line after the other, then the levels
// drawn; returns the number of doubles (brelloc_isochrones_data points at
// them).
EMSCRIPTEN_KEEPALIVE int brelloc_isochrones()
{
    const Isochrones isochrones = ComputeIsochrones(data);
    isochroneData.clear();
    isochroneData.push_back(double(isochrones.lines.size()));
    for (const IsochroneLine& line : isochrones.lines) {
        isochroneData.push_back(line.level);
        isochroneData.push_back(double(line.points.size()));
        for (const ModelPoint& p : line.points) {
            isochroneData.push_back(p.x);
            isochroneData.push_back(p.y);
        }
    }
    for (double level : isochrones.levels)
        isochroneData.push_back(level);
    return int(isochroneData.size());
}

EMSCRIPTEN_KEEPALIVE const double* brelloc_isochrones_data()
{
    return isochroneData.data();
}
// --- end of travel times ---------------------------------------------------

} // extern "C"
