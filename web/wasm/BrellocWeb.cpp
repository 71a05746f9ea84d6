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
#include "ReadingWarning.h"
#include "ResultTexts.h"
#include "ResultsJson.h"
#include "SiteResults.h"
#include "SiteUnits.h"
#include "TravelTimes.h"
#include "TextStream.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brelloc {
namespace {

GeneralData data;

// The probe's table of mapped points, made on the first probe after a commit.
std::unique_ptr<FlowProbe> probe;

// The site values in use, if any (see brelloc_site_set): the annotated
// figure is then in metres, and with a porosity the travel times in days.
std::optional<SiteValues> site;
// The effective porosity typed beside "Travel times" (0 < n <= 1), if it reads.
std::optional<double> porosity;

// n L / k in days, with site values and a porosity; else the times stay in
// units of n L / k.
std::optional<double> DaysPerUnit()
{
    if (!site || !porosity)
        return std::nullopt;
    return DaysPerTimeUnit(*site, *porosity);
}

// The isochrones' ages in years with site values and a porosity, as the
// exporter's --porosity and the window give them; else in n L / k.
IsochroneUnit ShownIsochroneUnit()
{
    return IsochroneUnitOf(site ? &*site : nullptr, porosity);
}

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
// with markDivide and annotate as the exporter's options (annotated in
// metres while site values are in use). Its length is brelloc_text_length.
EMSCRIPTEN_KEEPALIVE const char* brelloc_figure_svg(int size, int markDivide, int annotate,
                                                    int background, int isochrones)
{
    FigureSvgOptions options;
    options.size = size;
    options.markDivide = markDivide != 0;
    options.annotate = annotate != 0;
    options.isochrones = isochrones != 0;
    options.isochroneUnit = ShownIsochroneUnit();
    // With site values the annotation is in metres, as the exporter's.
    options.site = site;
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

// The TikZ figure of the committed values, as the exporter writes it (with
// isochrones as its --isochrones, in years with site values and a porosity).
EMSCRIPTEN_KEEPALIVE const char* brelloc_tikz(int isochrones)
{
    StringTextStream out;
    WriteTikZ(out, data, TexFigureText{}, isochrones != 0, ShownIsochroneUnit());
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
    return Handed(values ? TravelTimesReading(TravelTimesAt(data, values->at), DaysPerUnit())
                         : std::string());
}

// Reads the porosity field's text (UTF-8, `length` bytes) as the window
// does: a number above 0 and at most 1. Returns 1 when taken, 0 for an empty
// field, -1 for a text refused; either of the last two leaves no porosity.
EMSCRIPTEN_KEEPALIVE int brelloc_porosity_set(const char* typed, int length)
{
    const std::string_view text(typed, static_cast<std::size_t>(std::max(length, 0)));
    porosity = ReadPlainNumber(text);
    if (porosity && *porosity > 0.0 && *porosity <= 1.0)
        return 1;
    porosity.reset();
    return text.find_first_not_of(" \t") == std::string_view::npos ? 0 : -1;
}

// The porosity taken, or 0 for none.
EMSCRIPTEN_KEEPALIVE double brelloc_porosity()
{
    return porosity.value_or(0.0);
}

// The rows of the window's "Travel days" page (label, tab, median, tab,
// mean; days, then years); empty without site values or a porosity.
EMSCRIPTEN_KEEPALIVE const char* brelloc_travel_days_texts()
{
    std::string lines;
    if (const std::optional<double> days = DaysPerUnit())
        for (const ResultRow& row : TravelDaysRows(ComputeTravelTimes(data), *days))
            lines += std::string(row.label) + '\t' + row.first + '\t' + row.second + '\n';
    return Handed(lines);
}

// The lines of the report's "Travel times" block, one a line, as the
// window's and the exporter's report print them.
EMSCRIPTEN_KEEPALIVE const char* brelloc_travel_times_report_lines()
{
    std::string lines;
    for (const std::string& line : TravelTimeReportLines(ComputeTravelTimes(data)))
        lines += line + '\n';
    return Handed(lines);
}

// The isochrones of the committed values: records of the level, the number
// of points n and n x, y pairs, one line after the other, then the levels
// drawn (ages in years with site values and a porosity); returns the number
// of doubles (brelloc_isochrones_data points at them).
EMSCRIPTEN_KEEPALIVE int brelloc_isochrones()
{
    const Isochrones isochrones = ComputeIsochrones(data, ShownIsochroneUnit());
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

// Site values: H, L, N and k with their units; while they are in use the
// ratios are theirs, at full precision, and the answers are in units.

namespace {

// H/L and N/k as they were before site values came into use.
std::optional<std::pair<double, double>> ratiosBeforeSite;
double typedPoint[2];

std::vector<std::string> Lines(std::string_view texts)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= texts.size()) {
        const std::size_t end = std::min(texts.find('\n', start), texts.size());
        lines.emplace_back(texts.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

extern "C" {

// Reads "H\nL\nN\nk" (UTF-8, `length` bytes). All four empty: no site
// values (the ratios from before them come back). Returns "" when taken,
// else the sentence why not; a refused set leaves the values in use alone.
EMSCRIPTEN_KEEPALIVE const char* brelloc_site_set(const char* texts, int length)
{
    const std::vector<std::string> lines =
        Lines(std::string_view(texts, static_cast<std::size_t>(std::max(length, 0))));
    if (lines.size() != 4)
        return Handed("give H, L, N and k");
    const bool empty = lines[0].empty() && lines[1].empty() && lines[2].empty() && lines[3].empty();
    if (empty) {
        if (ratiosBeforeSite) {
            data.HL = ratiosBeforeSite->first;
            data.NK = ratiosBeforeSite->second;
            UpdateDerived(data);
        }
        ratiosBeforeSite.reset();
        site.reset();
        probe.reset();
        return Handed(std::string());
    }
    const SiteParse parse = ReadSite({lines[0], lines[1], lines[2], lines[3]});
    if (!parse.Ok())
        return Handed(parse.error);
    if (!ratiosBeforeSite)
        ratiosBeforeSite = std::make_pair(data.HL, data.NK);
    site = parse.values;
    data = WithSiteRatios(data, *site);
    probe.reset();
    return Handed(std::string());
}

EMSCRIPTEN_KEEPALIVE int brelloc_site_in_use()
{
    return site ? 1 : 0;
}

// The answers in site units: one line each, label, a tab and the value.
EMSCRIPTEN_KEEPALIVE const char* brelloc_site_answers()
{
    std::string lines;
    if (site)
        for (const SiteAnswer& answer : SiteAnswers(*site, ComputeResults(data)))
            lines += answer.label + "\t" + answer.value + "\n";
    return Handed(lines);
}

// The report's "Site" block: its lines, one a line (empty without site values).
EMSCRIPTEN_KEEPALIVE const char* brelloc_site_report_lines()
{
    std::string lines;
    if (site)
        for (const std::string& line : SiteReportLines(*site, ComputeResults(data)))
            lines += line + "\n";
    return Handed(lines);
}

// The flow at a point given in units of L, in metres and kPa with site
// values, else as brelloc_probe gives it.
EMSCRIPTEN_KEEPALIVE const char* brelloc_site_probe(double x, double y)
{
    if (!site)
        return brelloc_probe(x, y);
    if (!probe)
        probe = std::make_unique<FlowProbe>(data);
    return Handed(SiteProbeReading(*site, {x * site->L_m, y * site->L_m},
                                   probe->At(ModelPoint{x, y})));
}

// A typed probe "x, y": in metres (or with a length unit) with site values,
// in units of L without them. The point in units of L, or null.
EMSCRIPTEN_KEEPALIVE const double* brelloc_read_probe(const char* typed, int length)
{
    const std::string_view text(typed, static_cast<std::size_t>(std::max(length, 0)));
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos)
        return nullptr;
    const std::string_view parts[2] = {text.substr(0, comma), text.substr(comma + 1)};
    for (int k = 0; k < 2; ++k) {
        // Without site values a length unit means nothing.
        const std::optional<double> value =
            site ? ReadSiteCoordinate(parts[k], 1.0) : ReadPlainNumber(parts[k]);
        if (!value)
            return nullptr;
        typedPoint[k] = site ? *value / site->L_m : *value;
    }
    return typedPoint;
}

// A grid row's stored value (the number of squares as a double).
EMSCRIPTEN_KEEPALIVE double brelloc_row_value(int row)
{
    switch (row) {
    case RowHL: return data.HL;
    case RowNK: return data.NK;
    case RowXmaxL: return data.XmaxL;
    default: return data.Squares;
    }
}

// The note the window shows when committing this text replaces or only
// partly reads it ("" when it is taken as typed), worked out on a copy.
EMSCRIPTEN_KEEPALIVE const char* brelloc_reading_note(int row, const char* rowText, int length)
{
    if (row < 0 || row >= kGridRowCount || length < 0)
        return Handed(std::string());
    static const char* const labels[kGridRowCount] = {"H/L", "N/k", "Xmax/L", "Number of squares"};
    const std::string typed(rowText, static_cast<std::size_t>(length));
    if (typed == RowText(data, row))
        return Handed(std::string()); // its own text, unedited
    GeneralData copy = data;
    const std::string shown = CommitRow(copy, row, typed);
    return Handed(ReadingWarning(labels[row], row, typed, ReadRowText(row, typed), kRowTextLimit,
                                 shown));
}

} // extern "C"
