// The compiled part of the Python module brelloc: the model's own functions
// behind pybind11, arrays in and out without Python loops. Values are taken
// as given (no grid rounding, no clamping); values out of range raise
// ValueError. The pure-Python package (brelloc/__init__.py) adds the
// keyword defaults' documentation, the results' dict and the plotting.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "FlowNetLines.h"
#include "FlowNetTracer.h"
#include "FlowProbe.h"
#include "FlowResults.h"
#include "GeneralData.h"
#include "PicTeXWriter.h"
#include "PlotSink.h"
#include "ProbeGrid.h"
#include "ResultsJson.h"
#include "SiteJson.h"
#include "SiteResults.h"
#include "SiteUnits.h"
#include "TravelTimes.h"
#include "TextStream.h"

#include "ExportOptions.h"
#include "FigureSvg.h"
#include "FigureTikZ.h"
#include "LinesData.h"
#include "LinesDxf.h"
#include "TexFigureText.h"

#include <clocale>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace py = pybind11;

namespace brelloc {

namespace {

// "0 or more" for H/L and N/k, "1 or more" for Xmax/L.
void CheckReal(const char* name, const char* meaning, double value, double lowest)
{
    if (std::isfinite(value) && value >= lowest)
        return;
    throw py::value_error(std::string(name) + " (" + meaning + ") must be a finite number of " +
                          (lowest == 0.0 ? "0" : "1") + " or more, not " +
                          py::repr(py::float_(value)).cast<std::string>());
}

void CheckSquares(long squares)
{
    if (squares >= 2 && squares <= 20)
        return;
    throw py::value_error("squares (the number of squares) must be a whole number from 2 to 20, not " +
                          std::to_string(squares));
}

// The parameters as given, with the derived values the model computes from
// them.
GeneralData Parameters(double hl, double nk, double xmax = 3.0, long squares = 10)
{
    CheckReal("hl", "H/L", hl, 0.0);
    CheckReal("nk", "N/k", nk, 0.0);
    CheckReal("xmax", "Xmax/L", xmax, 1.0);
    CheckSquares(squares);
    GeneralData data;
    InitDefaults(data);
    data.HL = hl;
    data.NK = nk;
    data.XmaxL = xmax;
    data.Squares = static_cast<std::int32_t>(squares);
    UpdateDerived(data);
    return data;
}

// A NumPy array that owns the vector's buffer (no copy).
py::array_t<double> ArrayOf(std::vector<double>&& values, std::vector<py::ssize_t> shape)
{
    auto* owned = new std::vector<double>(std::move(values));
    py::capsule release(owned, [](void* p) { delete static_cast<std::vector<double>*>(p); });
    return py::array_t<double>(shape, owned->data(), release);
}

// Collects what the tracer drives, in its order: each boundary as the
// points a figure's writer receives (the start point, then the samples in
// the window), each family's segments as x0, y0, x1, y1.
class ArraySink : public PlotSink {
public:
    void BeginCurve(ModelPoint p0) override
    {
        curves_.emplace_back();
        Add(curves_.back(), p0);
    }
    void CurvePoint(int, ModelPoint p) override { Add(curves_.back(), p); }
    void EndCurve() override {}
    void BeginFamily(Family family) override
    {
        family_ = family == Family::Potential ? &potential_ : &stream_;
    }
    void Segment(ModelPoint p, ModelPoint q) override
    {
        Add(*family_, p);
        Add(*family_, q);
    }

    py::tuple Arrays()
    {
        py::list boundaries;
        for (std::vector<double>& curve : curves_) {
            const py::ssize_t points = py::ssize_t(curve.size() / 2);
            boundaries.append(ArrayOf(std::move(curve), {points, 2}));
        }
        const py::ssize_t potentials = py::ssize_t(potential_.size() / 4);
        const py::ssize_t streams = py::ssize_t(stream_.size() / 4);
        return py::make_tuple(py::tuple(boundaries), ArrayOf(std::move(potential_), {potentials, 2, 2}),
                              ArrayOf(std::move(stream_), {streams, 2, 2}));
    }

private:
    static void Add(std::vector<double>& to, ModelPoint p)
    {
        to.push_back(p.x);
        to.push_back(p.y);
    }

    std::vector<std::vector<double>> curves_;
    std::vector<double> potential_;
    std::vector<double> stream_;
    std::vector<double>* family_ = &potential_;
};

py::tuple Trace(double hl, double nk, double xmax, long squares)
{
    const GeneralData data = Parameters(hl, nk, xmax, squares);
    ArraySink sink;
    {
        py::gil_scoped_release unlocked;
        FlowNetTracer::Trace(data, sink);
    }
    return sink.Arrays();
}

// The net as joined lines: (family name, level or None, (n, 2) array) for
// each line, in the order of FlowNetLines.
py::list Lines(double hl, double nk, double xmax, long squares, bool markDivide)
{
    const GeneralData data = Parameters(hl, nk, xmax, squares);
    FlowNetLines net;
    {
        py::gil_scoped_release unlocked;
        net = TraceFlowNetLines(data, markDivide);
    }
    py::list lines;
    for (const NetLine& line : net.lines) {
        std::vector<double> values;
        values.reserve(2 * line.count);
        for (std::size_t k = 0; k < line.count; ++k) {
            values.push_back(net.points[line.first + k].x);
            values.push_back(net.points[line.first + k].y);
        }
        const py::object level = HasLevel(line.family) ? py::object(py::float_(line.level))
                                                       : py::object(py::none());
        lines.append(py::make_tuple(LineFamilyName(line.family), level,
                                    ArrayOf(std::move(values), {py::ssize_t(line.count), 2})));
    }
    return lines;
}

std::string PicTeX(double hl, double nk, double xmax, long squares)
{
    const GeneralData data = Parameters(hl, nk, xmax, squares);
    StringTextStream text;
    WritePicTeX(text, data);
    return text.Text();
}

std::string Results(double hl, double nk)
{
    return ResultsJson(Parameters(hl, nk));
}

// The probe of one point: the exporter's --probe, to the bit.
py::tuple ProbePoint(double hl, double nk, double x, double y)
{
    const std::optional<ProbeValues> values = ProbeAt(Parameters(hl, nk), {x, y});
    if (!values)
        return py::make_tuple(NAN, NAN, NAN, NAN, NAN);
    return py::make_tuple(values->head, values->pressureHead, values->streamFunction,
                          values->specificDischarge.x, values->specificDischarge.y);
}

// The probe of many points, given as two flat arrays of one length in the
// order of a C array: rows of points, each row from its first point on.
py::tuple ProbeMany(double hl, double nk,
                    py::array_t<double, py::array::c_style | py::array::forcecast> x,
                    py::array_t<double, py::array::c_style | py::array::forcecast> y, long rowLength)
{
    const GeneralData data = Parameters(hl, nk);
    if (x.ndim() != 1 || y.ndim() != 1 || x.size() != y.size())
        throw py::value_error("x and y must be flat arrays of one length");
    if (rowLength < 1 || (x.size() > 0 && x.size() % rowLength != 0))
        throw py::value_error("the row length must divide the number of points");
    const std::size_t count = std::size_t(x.size());
    std::vector<std::vector<double>> columns(5, std::vector<double>(count));
    {
        const double* xs = x.data();
        const double* ys = y.data();
        py::gil_scoped_release unlocked;
        ProbeGridValues out{columns[0].data(), columns[1].data(), columns[2].data(),
                            columns[3].data(), columns[4].data()};
        ProbeGrid(data, xs, ys, count, std::size_t(rowLength), out);
    }
    py::list arrays;
    for (std::vector<double>& column : columns)
        arrays.append(ArrayOf(std::move(column), {py::ssize_t(count)}));
    return py::tuple(arrays);
}

py::array_t<double> DividingLine(double hl, double nk, int samples)
{
    if (samples < 1 || samples > kMostStreamLineSamples)
        throw py::value_error("samples must be a whole number from 1 to " +
                              std::to_string(kMostStreamLineSamples) + ", not " +
                              std::to_string(samples));
    const std::vector<ModelPoint> line = DividingStreamLine(Parameters(hl, nk), samples);
    std::vector<double> values;
    values.reserve(2 * line.size());
    for (const ModelPoint& p : line) {
        values.push_back(p.x);
        values.push_back(p.y);
    }
    return ArrayOf(std::move(values), {py::ssize_t(line.size()), 2});
}

py::tuple CommitRowText(int row, const std::string& text)
{
    if (row < 0 || row >= kGridRowCount)
        throw py::value_error("row must be 0 (H/L), 1 (N/k), 2 (Xmax/L) or 3 (squares), not " +
                              std::to_string(row));
    GeneralData data;
    InitDefaults(data);
    const std::string shown = CommitRow(data, row, text);
    switch (row) {
    case RowHL: return py::make_tuple(data.HL, shown);
    case RowNK: return py::make_tuple(data.NK, shown);
    case RowXmaxL: return py::make_tuple(data.XmaxL, shown);
    default: return py::make_tuple(int(data.Squares), shown);
    }
}

// --- isochrones in years -----------------------------------------------------
// Site values for a figure or a data file, as --H --L --N --k and --porosity
// give them: their ratios replace hl and nk, and with isochrones a porosity
// makes the ages round numbers of years.
struct FigureSite {
    GeneralData data;
    std::optional<SiteValues> values;
    IsochroneUnit unit;
    const SiteValues* Values() const { return values ? &*values : nullptr; }
};

FigureSite SiteOfFigure(const GeneralData& data,
                        const std::optional<std::vector<std::string>>& site,
                        std::optional<double> porosity, bool isochrones)
{
    FigureSite figure{data, std::nullopt, {}};
    if (porosity && !(*porosity > 0.0 && *porosity <= 1.0))
        throw py::value_error("porosity (the effective porosity) must be a number above 0 and at most 1, not " +
                              py::repr(py::float_(*porosity)).cast<std::string>());
    if (porosity && !site)
        throw py::value_error("porosity gives the isochrones' ages in years and needs the site values "
                              "(site=(H, L, N, k))");
    if (porosity && !isochrones)
        throw py::value_error("porosity gives the isochrones' ages in years: give isochrones=True as well");
    if (!site)
        return figure;
    if (site->size() != 4)
        throw py::value_error("site must be the four texts (H, L, N, k), each with its unit, not " +
                              std::to_string(site->size()) + " values");
    const SiteParse parse = ReadSite({(*site)[0], (*site)[1], (*site)[2], (*site)[3]});
    if (!parse.Ok())
        throw py::value_error(parse.error);
    figure.values = parse.values;
    figure.data = WithSiteRatios(data, parse.values);
    figure.unit = IsochroneUnitOf(figure.Values(), porosity);
    return figure;
}
// --- end of isochrones in years -----------------------------------------------

// The exporter's --svg figure, from the same writer (with site values and a
// porosity as --H --L --N --k and --porosity give them).
std::string Svg(double hl, double nk, double xmax, long squares, long size, bool markDivide,
                bool annotate, bool isochrones, const std::optional<std::vector<std::string>>& site,
                std::optional<double> porosity)
{
    const FigureSite figure = SiteOfFigure(Parameters(hl, nk, xmax, squares), site, porosity,
                                           isochrones);
    const GeneralData& data = figure.data;
    if (size < kExportFigureMinSize || size > kExportFigureMaxSize)
        throw py::value_error("size must be a whole number of pixels from " +
                              std::to_string(kExportFigureMinSize) + " to " +
                              std::to_string(kExportFigureMaxSize) + ", not " +
                              std::to_string(size));
    FigureSvgOptions options;
    options.size = int(size);
    options.markDivide = markDivide;
    options.annotate = annotate;
    options.isochrones = isochrones;
    options.isochroneUnit = figure.unit;
    if (figure.values)
        options.site = *figure.values;
    return FigureSvg(data, options);
}


// --- TikZ, lines data and DXF figures ----------------------------------------
// The exporter's --tikz figure, with --label/--caption where given (None:
// left out) and the lines of equal age with isochrones (--isochrones).
std::string TikZ(double hl, double nk, double xmax, long squares,
                 const std::optional<std::string>& label, const std::optional<std::string>& caption,
                 bool isochrones, const std::optional<std::vector<std::string>>& site,
                 std::optional<double> porosity)
{
    const FigureSite figure = SiteOfFigure(Parameters(hl, nk, xmax, squares), site, porosity,
                                           isochrones);
    const GeneralData& data = figure.data;
    const TexFigureText text{label.has_value(), label.value_or(""), caption.has_value(),
                             caption.value_or("")};
    StringTextStream out;
    WriteTikZ(out, data, text, isochrones, figure.unit);
    return out.Text();
}

// The exporter's --lines FILE.geojson or FILE.csv text, in model units (in
// metres with site values).
std::string LinesText(double hl, double nk, double xmax, long squares, const std::string& format,
                      bool markDivide, bool isochrones,
                      const std::optional<std::vector<std::string>>& site,
                      std::optional<double> porosity)
{
    const FigureSite figure = SiteOfFigure(Parameters(hl, nk, xmax, squares), site, porosity,
                                           isochrones);
    const GeneralData& data = figure.data;
    const LinesUnits units = figure.values ? SiteLinesUnits(*figure.values) : LinesUnits{};
    if (format != "geojson" && format != "csv")
        throw py::value_error("format must be \"geojson\" or \"csv\", not \"" + format + "\"");
    const FlowNetLines lines = TraceDataLines(data, markDivide, isochrones, figure.unit);
    StringTextStream out;
    if (format == "csv")
        WriteLinesCsv(out, lines, units);
    else
        WriteLinesGeoJson(out, lines, units);
    return out.Text();
}

// The exporter's --dxf text, in model units (in metres with site values).
std::string Dxf(double hl, double nk, double xmax, long squares, bool markDivide, bool isochrones,
                const std::optional<std::vector<std::string>>& site, std::optional<double> porosity)
{
    const FigureSite figure = SiteOfFigure(Parameters(hl, nk, xmax, squares), site, porosity,
                                           isochrones);
    const LinesUnits units = figure.values ? SiteLinesUnits(*figure.values) : LinesUnits{};
    StringTextStream out;
    WriteLinesDxf(out, TraceDataLines(figure.data, markDivide, isochrones, figure.unit), units,
                  isochrones);
    return out.Text();
}
// --- end of TikZ, lines data and DXF figures

// --- site values and travel times -------------------------------------------

// The travel times of the results, as the exporter's --travel-times JSON text.
std::string TravelTimesJson(double hl, double nk)
{
    return ResultsJson(Parameters(hl, nk), std::nullopt, true);
}

// Age and time to drain (NaN where empty or infinite), source and drain ("" where
// none) of each point, as the exporter's --travel-times gives a single probe.
py::tuple ProbeTimes(double hl, double nk,
                     py::array_t<double, py::array::c_style | py::array::forcecast> x,
                     py::array_t<double, py::array::c_style | py::array::forcecast> y)
{
    const GeneralData data = Parameters(hl, nk);
    if (x.ndim() != 1 || y.ndim() != 1 || x.size() != y.size())
        throw py::value_error("x and y must be flat arrays of one length");
    const std::size_t count = std::size_t(x.size());
    std::vector<double> ages(count, NAN), times(count, NAN);
    std::vector<std::string> sources(count), drains(count);
    {
        const double* xs = x.data();
        const double* ys = y.data();
        py::gil_scoped_release unlocked;
        for (std::size_t k = 0; k < count; ++k) {
            const std::optional<ProbeValues> values = ProbeAt(data, {xs[k], ys[k]});
            if (!values)
                continue;
            const PointTravelTimes point = TravelTimesAt(data, values->at);
            if (point.age && std::isfinite(*point.age))
                ages[k] = *point.age;
            if (point.timeToDrain && std::isfinite(*point.timeToDrain))
                times[k] = *point.timeToDrain;
            sources[k] = SourceName(point.source);
            drains[k] = DrainName(point.drain);
        }
    }
    return py::make_tuple(ArrayOf(std::move(ages), {py::ssize_t(count)}),
                          ArrayOf(std::move(times), {py::ssize_t(count)}), py::cast(sources),
                          py::cast(drains));
}

// The exporter's results JSON of a site (--H --L --N --k), with its probes
// given as (x, y) texts read as --probe reads them with a site.
std::string SiteResultsText(const std::string& h, const std::string& l, const std::string& n,
                        const std::string& k,
                        const std::optional<std::vector<std::pair<std::string, std::string>>>& probes,
                        bool travelTimes, std::optional<double> porosity)
{
    const SiteParse parse = ReadSite({h, l, n, k});
    if (!parse.Ok())
        throw py::value_error(parse.error);
    if (porosity && !(*porosity > 0.0 && *porosity <= 1.0))
        throw py::value_error("porosity (the effective porosity) must be a number above 0 and at most 1, not " +
                              py::repr(py::float_(*porosity)).cast<std::string>());
    if (porosity && !travelTimes)
        throw py::value_error("porosity gives the travel times in days: give travel_times=True as well");
    std::optional<std::vector<ModelPoint>> points;
    if (probes) {
        points.emplace();
        for (const auto& [xText, yText] : *probes) {
            const std::optional<double> x = ReadSiteCoordinate(xText, parse.values.L_m);
            const std::optional<double> y = ReadSiteCoordinate(yText, parse.values.L_m);
            if (!x || !y)
                throw py::value_error("probe (" + xText + ", " + yText +
                                      "): give each coordinate as a number (in units of L) or a "
                                      "length with one of the units " +
                                      AcceptedUnits(SiteQuantity::Length));
            points->push_back(InUnitsOfL(parse.values, {*x, *y}));
        }
    }
    GeneralData data;
    InitDefaults(data);
    data = WithSiteRatios(data, parse.values);
    return SiteResultsJson(data, parse.values, points, travelTimes, porosity);
}
// --- end of site values and travel times -------------------------------------

} // namespace

} // namespace brelloc

PYBIND11_MODULE(_brelloc, m)
{
    using namespace brelloc;
    m.doc() = "Brelloc's flow model, its results and its PicTeX and SVG figures";
    m.attr("__version__") = BRELLOC_VERSION;
    m.def("results_json", &Results, py::arg("hl"), py::arg("nk"),
          "The results of H/L and N/k as the exporter's --results JSON text");
    m.def("probe_point", &ProbePoint, py::arg("hl"), py::arg("nk"), py::arg("x"), py::arg("y"),
          "head, pressure head, stream function, qx, qy at one point (NaN outside)");
    m.def("probe_many", &ProbeMany, py::arg("hl"), py::arg("nk"), py::arg("x"), py::arg("y"),
          py::arg("row_length"),
          "The five probe values of many points, rows of row_length points each");
    m.def("trace", &Trace, py::arg("hl"), py::arg("nk"), py::arg("xmax"), py::arg("squares"),
          "(boundaries, potential segments, stream segments) as the tracer gives them");
    m.def("lines", &Lines, py::arg("hl"), py::arg("nk"), py::arg("xmax"), py::arg("squares"),
          py::arg("mark_divide"), "The net's joined lines as (family, level, points)");
    m.def("pictex", &PicTeX, py::arg("hl"), py::arg("nk"), py::arg("xmax"), py::arg("squares"),
          "The PicTeX file's text");
    m.def("dividing_stream_line", &DividingLine, py::arg("hl"), py::arg("nk"), py::arg("samples"),
          "The dividing stream line as an (n, 2) array of points");
    m.def("commit_row", &CommitRowText, py::arg("row"), py::arg("text"),
          "(value, display text) of a grid row's text, read by the grid's rules");
    m.def("svg", &Svg, py::arg("hl"), py::arg("nk"), py::arg("xmax"), py::arg("squares"),
          py::arg("size"), py::arg("mark_divide"), py::arg("annotate"), py::arg("isochrones"),
          py::arg("site"), py::arg("porosity"), "The SVG figure's text");
    // --- TikZ, lines data and DXF figures
    m.def("tikz", &TikZ, py::arg("hl"), py::arg("nk"), py::arg("xmax"), py::arg("squares"),
          py::arg("label"), py::arg("caption"), py::arg("isochrones"), py::arg("site"),
          py::arg("porosity"), "The TikZ file's text");
    m.def("lines_text", &LinesText, py::arg("hl"), py::arg("nk"), py::arg("xmax"),
          py::arg("squares"), py::arg("format"), py::arg("mark_divide"), py::arg("isochrones"),
          py::arg("site"), py::arg("porosity"), "The lines file's GeoJSON or CSV text");
    m.def("dxf", &Dxf, py::arg("hl"), py::arg("nk"), py::arg("xmax"), py::arg("squares"),
          py::arg("mark_divide"), py::arg("isochrones"), py::arg("site"), py::arg("porosity"),
          "The DXF file's text");
    // --- end of TikZ, lines data and DXF figures
    // --- site values and travel times
    m.def("travel_times_json", &TravelTimesJson, py::arg("hl"), py::arg("nk"),
          "The results with travel times as the exporter's --travel-times --results JSON text");
    m.def("probe_times", &ProbeTimes, py::arg("hl"), py::arg("nk"), py::arg("x"), py::arg("y"),
          "(age, time to drain, sources, drains) of each point");
    m.def("site_results_json", &SiteResultsText, py::arg("H"), py::arg("L"), py::arg("N"), py::arg("k"),
          py::arg("probes"), py::arg("travel_times"), py::arg("porosity"),
          "The exporter's results JSON text of a site");
    // --- end of site values and travel times
}
