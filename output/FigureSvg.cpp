/*
 * Writes a flow-net figure as SVG text in one growing string. FigureSvg creates an SvgFigure,
 * which puts the origin at the square's centre and sets a scale that places the window's edge,
 * XmaxL, at 0.4 of the side. It then appends groups in a fixed order: header and background, the
 * optional frame and legend, axes, boundaries, potential lines, stream lines, the optional
 * isochrones and the optional divide marks. Finish closes the root element and hands the string
 * over. Later groups paint over earlier ones. Widths and the font are given in points, unless a
 * raster scale turns them into pixels.
 */
#include "FigureSvg.h"

#include "FigureAnnotation.h"
#include "FlowNetTracer.h"
#include "FlowResults.h"
#include "Isochrones.h"
#include "NumberFormat.h"

#include <cmath>

namespace brelloc {

namespace {

// The figure files' resolution: a point is 96/72 pixels.
constexpr double kPixelsPerPoint = 96.0 / 72.0;
constexpr double kFontPoints = 8.0; // the printed figure's body font
// Width of the net's lines, the axes, the frame and the lines of equal age.
constexpr double kNetPoints = 0.75;
// Width of the water table and the drains, and of their legend samples.
constexpr double kBoundaryPoints = 1.25;
constexpr double kDotSpacingPoints = 2.0; // PicTeX's \setdots<2pt>
constexpr char kFontFamily[] = "DejaVu Sans, sans-serif";
constexpr char kIsochroneStroke[] = "#0050c8"; // the other figures' colour of the lines of equal age

// A coordinate in pixels to a hundredth, without trailing zeros or "-0".
std::string Number(double value)
{
    // Trailing zeros are stripped only after a decimal point, so "120" keeps its zero: 12.50
    // becomes "12.5", and 3.00 becomes "3".
    std::string text = FormatFixed(value, 0, 2);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text == "-0" ? "0" : text;
}


// Text for XML attribute values and content.
std::string Escaped(const std::string& text)
{
    // Replaces the four characters that could end a double-quoted attribute or begin markup; every
    // other byte, including UTF-8, is copied unchanged.
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Collects the SVG text in out_ while mapping model coordinates to pixels. Its methods append in
// the order FigureSvg calls them, and Finish moves the text out, so each object makes one figure.
class SvgFigure {
public:
    SvgFigure(const GeneralData& data, const FigureSvgOptions& options)
        : data_(data), side_(options.size), rasterScale_(options.rasterScale), site_(options.site)
    {
        const int size = options.size;
        side_ = size;
        // Integer halves: a side of 801 puts the origin at 400, half a pixel left of and above the
        // true centre.
        originX_ = side_ / 2;
        originY_ = side_ / 2;
        // Worked: a side of 800 with XmaxL 3 gives about 106.67 pixels per unit of L, so x = 3
        // maps to 400 + 320 = 720, leaving a tenth of the side outside the window on each side.
        scale_ = static_cast<double>(static_cast<long double>(side_) *
                                     static_cast<long double>(0.4) /
                                     static_cast<long double>(data.XmaxL));
        // With no raster scale the em is 8 × 4/3 ≈ 10.67 px; at raster scale 2 it is about 21.33
        // px.
        em_ = kFontPoints * PixelsPerPoint();
    }

    // Pixels per point of the widths, dots and font.
    double PixelsPerPoint() const
    {
        // A raster scale of zero or below leaves the plain 96/72 pixels per point.
        return rasterScale_ > 0.0 ? kPixelsPerPoint * rasterScale_ : kPixelsPerPoint;
    }

    // Round dots 2 pt apart: dashes of no length with round ends; a renderer
    // that draws no dash of no length (Qt's) gets dashes of half a line
    // width.
    std::string Dots() const
    {
        // Worked: with no raster scale the pattern is "0 2.67". At raster scale 1 the dash is 0.5
        // × 0.75 × 1.333 = 0.5, so the pattern is "0.5 2.17" and the period stays 2 pt.
        const double spacing = kDotSpacingPoints * PixelsPerPoint();
        const double dash = rasterScale_ > 0.0 ? 0.5 * kNetPoints * PixelsPerPoint() : 0.0;
        return " stroke-linecap=\"round\" stroke-dasharray=\"" + Number(dash) + " " +
               Number(spacing - dash) + "\"";
    }

    // A width: in points, or in pixels for a picture.
    std::string Points(double points) const
    {
        // For example, 0.75 gives "0.75pt" for vector output and "2" at raster scale 2 (0.75 ×
        // 2.667).
        return rasterScale_ > 0.0 ? Number(points * PixelsPerPoint()) : Number(points) + "pt";
    }

    double X(double x) const { return originX_ + scale_ * x; }
    // Subtracts because SVG's y grows downward, while the model's y grows upward.
    double Y(double y) const { return originY_ - scale_ * y; }

    std::string PathData(const FlowNetLines& lines, const NetLine& line) const
    {
        std::string d;
        // Reserves about fourteen characters per point, enough for "x y" with two decimals and a
        // separator.
        d.reserve(line.count * 14);
        const ModelPoint* p = lines.PointsOf(line);
        for (std::size_t k = 0; k < line.count; ++k) {
            // The first point is a moveto and the second begins a lineto; later pairs only need a
            // space, because SVG repeats the lineto. Three points give "M1 2L3 4 5 6".
            d += k == 0 ? "M" : k == 1 ? "L" : " ";
            d += Number(X(p[k].x));
            d += ' ';
            d += Number(Y(p[k].y));
        }
        return d;
    }

    void Open(const FigureSvgOptions& options)
    {
        const std::string side = std::to_string(side_);
        out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + side +
                "px\" height=\"" + side + "px\" viewBox=\"0 0 " + side + " " + side + "\">\n";
        out_ += "<title>Flow net</title>\n";
        out_ += "<desc>Potential lines and stream lines under a water divide: " +
                Escaped(FigureTitle(data_)) + "</desc>\n";
        if (!options.background.empty())
            out_ += "<rect id=\"background\" width=\"" + side + "\" height=\"" + side +
                    "\" fill=\"" + Escaped(options.background) + "\"/>\n";
    }

    void Axes()
    {
        // The axes reach 0.4 of the side, as far as XmaxL, so the arrow tips sit on the window's
        // right and top edges.
        const double reach = 0.4 * side_;
        const double arrow = 1.2 * em_;
        // The arrowhead is 1.2 em long and half as wide as it is long; at 10.67 px per em that is
        // 12.8 px long with a 3.2 px half-width.
        const double half = arrow / 4.0;
        const double tipX = originX_ + reach;
        const double tipY = originY_ - reach;
        const std::string ox = Number(originX_), oy = Number(originY_);
        out_ += "<g id=\"axes\" fill=\"none\" stroke=\"#000000\" stroke-width=\"" +
                Points(kNetPoints) + "\">\n";
        // One path: the shaft from the origin to the tip, then a separate subpath drawing the open
        // arrowhead as two strokes that meet at the tip.
        out_ += "<path d=\"M" + ox + " " + oy + "H" + Number(tipX) + "M" + Number(tipX - arrow) +
                " " + Number(originY_ - half) + "L" + Number(tipX) + " " + oy + " " +
                Number(tipX - arrow) + " " + Number(originY_ + half) + "\"/>\n";
        out_ += "<path d=\"M" + ox + " " + oy + "V" + Number(tipY) + "M" +
                Number(originX_ - half) + " " + Number(tipY + arrow) + "L" + ox + " " +
                Number(tipY) + " " + Number(originX_ + half) + " " + Number(tipY + arrow) +
                "\"/>\n";
        out_ += "</g>\n";
        out_ += "<g id=\"axis-labels\" " + FontAttributes() + ">\n";
        // The "x" starts one arrow length beyond the x tip; the "y" sits 0.9 em to the right of
        // the y tip.
        out_ += Text(tipX + arrow, originY_, "x", "start");
        out_ += Text(originX_ + 0.9 * em_, tipY, "y", "start");
        out_ += "</g>\n";
    }

    void Boundaries(const FlowNetLines& lines)
    {
        out_ += "<g id=\"boundaries\" fill=\"none\" stroke=\"#000000\" stroke-width=\"" +
                Points(kBoundaryPoints) + "\" stroke-linejoin=\"round\">\n";
        for (const NetLine& line : lines.lines) {
            // Skips families that have levels, which Family draws, and the dividing stream line,
            // which Divide draws in red.
            if (HasLevel(line.family) || line.family == LineFamily::DividingStreamLine)
                continue;
            out_ += "<path data-family=\"";
            out_ += LineFamilyName(line.family);
            out_ += '"';
            // Every family drawn here except the water table is dashed 6 pt on and 3 pt off. The
            // dash lengths are in pixels, with no unit.
            if (line.family != LineFamily::WaterTable)
                out_ += " stroke-dasharray=\"" + Number(6 * PixelsPerPoint()) + " " +
                        Number(3 * PixelsPerPoint()) + "\"";
            out_ += " d=\"" + PathData(lines, line) + "\"/>\n";
        }
        out_ += "</g>\n";
    }

    void Family(const FlowNetLines& lines, LineFamily family)
    {
        // Any family other than Potential is written as the solid group "stream-lines".
        const bool dotted = family == LineFamily::Potential;
        out_ += std::string("<g id=\"") + (dotted ? "potential-lines" : "stream-lines") +
                "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"" + Points(kNetPoints) + "\"";
        if (dotted)
            out_ += Dots();
        else
            out_ += " stroke-linejoin=\"round\"";
        out_ += ">\n";
        for (const NetLine& line : lines.lines) {
            if (line.family != family)
                continue;
            // Each line's level goes into data-level in its shortest form, so an editor can pick a
            // contour by value.
            out_ += "<path data-level=\"" + FormatShortest(line.level) + "\" d=\"" +
                    PathData(lines, line) + "\"/>\n";
        }
        out_ += "</g>\n";
    }

    // The lines of equal age, each broken where it leaves the window, and
    // their ages in the square's top left corner; on the annotated figure,
    // whose title line runs across the top, inside the frame's top left
    // corner (the air above the ground).
    void Isochrones(IsochroneUnit unit, bool annotate)
    {
        // An isochrone set without lines writes nothing, not even its legend.
        const brelloc::Isochrones isochrones = ComputeIsochrones(data_, unit);
        if (isochrones.lines.empty())
            return;
        out_ += "<g id=\"isochrones\" fill=\"none\" stroke=\"" + std::string(kIsochroneStroke) +
                "\" stroke-width=\"" + Points(kNetPoints) + "\">\n";
        for (const IsochroneLine& line : isochrones.lines) {
            std::string d;
            bool penDown = false;
            for (const ModelPoint& p : line.points) {
                // A point outside the window lifts the pen, so the next point inside starts a new
                // subpath with " M". In, in, out, in gives "Mx y x y Mx y"; a line with no point
                // inside writes no path.
                if (!WindowTest(data_, p)) {
                    penDown = false;
                    continue;
                }
                d += d.empty() ? "M" : penDown ? " " : " M";
                d += Number(X(p.x)) + " " + Number(Y(p.y));
                penDown = true;
            }
            if (!d.empty())
                out_ += "<path data-level=\"" + FormatShortest(line.level) + "\" d=\"" + d +
                        "\"/>\n";
        }
        // Integer division first, then one more pixel: a side of 800 gives a margin of 9 px.
        const double margin = side_ / 100 + 1;
        // On the annotated figure the ages start half an em inside the frame's left edge and 0.3
        // em below its top edge.
        const double left = annotate ? X(-data_.XmaxL) + 0.5 * em_ : margin;
        const double top = annotate ? Y(data_.XmaxL) + 0.3 * em_ : margin;
        // In the frame the ages keep left of the y axis: as many to a row as
        // fit before it (DejaVu Sans averages little over half an em a
        // character), at least one.
        const double room = annotate ? X(0.0) - 0.5 * em_ - left : INFINITY;
        std::vector<std::string> rows{""};
        for (const double level : isochrones.levels) {
            const std::string age = FormatShortest(level);
            // Estimates 0.6 em per character for the row, a space and the new age. Only a
            // non-empty row is closed, so an age wider than the room still gets a row of its own.
            // At 10.67 px per em, "10 20" plus " 30" is 8 characters, about 51 px.
            if (!rows.back().empty() &&
                0.6 * em_ * double(rows.back().size() + 1 + age.size()) > room)
                rows.emplace_back();
            rows.back() += (rows.back().empty() ? "" : " ") + age;
        }
        out_ += "<g class=\"legend\" stroke=\"none\" " + FontAttributes() + ">\n";
        // The title sits half an em below the top; the rows begin 1.7 em down and are 1.2 em
        // apart.
        out_ += Text(left, top + 0.5 * em_, IsochroneLegendTitle(unit), "start");
        for (std::size_t row = 0; row < rows.size(); ++row)
            out_ += Text(left, top + (1.7 + 1.2 * row) * em_, rows[row], "start");
        // Closes the legend group and then the isochrones group that contains it.
        out_ += "</g>\n</g>\n";
    }

    void Divide(const FlowNetLines& lines)
    {
        out_ += "<g id=\"divide\" fill=\"none\" stroke=\"#ff0000\" stroke-width=\"" +
                Points(kNetPoints) + "\">\n";
        for (const NetLine& line : lines.lines) {
            if (line.family == LineFamily::DividingStreamLine)
                out_ += "<path data-family=\"dividing_stream_line\" d=\"" +
                        PathData(lines, line) + "\"/>\n";
        }
        const FlowResults results = ComputeResults(data_);
        // Matches DivideMarkRadius: a side of 800 gives 5 px, and a side of 200 gives 2 px.
        const int radius = side_ / 150 < 2 ? 2 : side_ / 150; // as on the other figures
        // Only a point that passes the window test gets a dot. The optional points are dotted only
        // when present; the water table's top is always tried.
        const auto dot = [&](const char* name, const ModelPoint& p) {
            if (WindowTest(data_, p))
                out_ += std::string("<circle data-point=\"") + name + "\" cx=\"" +
                        Number(X(p.x)) + "\" cy=\"" + Number(Y(p.y)) + "\" r=\"" +
                        std::to_string(radius) + "\" fill=\"#ff0000\" stroke=\"none\"/>\n";
        };
        if (results.divide)
            dot("divide", *results.divide);
        if (results.stagnationPoint)
            dot("stagnation_point", *results.stagnationPoint);
        dot("water_table_top", results.waterTableTop);
        if (results.leftDrainInnerEnd)
            dot("left_drain_inner_end", *results.leftDrainInnerEnd);
        if (results.rightDrainInnerEnd)
            dot("right_drain_inner_end", *results.rightDrainInnerEnd);
        out_ += "</g>\n";
    }

    void Annotation(bool markDivide)
    {
        // The frame lies on the window's edges at ±XmaxL, mapped to pixels.
        const double left = X(-data_.XmaxL), right = X(data_.XmaxL);
        const double top = Y(data_.XmaxL), bottom = Y(-data_.XmaxL);
        const double tick = 0.4 * em_;
        // With site values the ticks are chosen and numbered in metres,
        // placed at their position in units of L.
        const double metresPerL = site_ ? site_->L_m : 1.0;
        // Worked: with L 20 m and XmaxL 3 the window is 60 m wide each way. The step search ends
        // at 20, giving ticks from -60 to 60 m, each placed at t / 20, from -3 to 3 in units of L.
        const std::vector<double> ticks = AxisTicks(data_.XmaxL * metresPerL);
        out_ += "<g id=\"frame\" fill=\"none\" stroke=\"#000000\" stroke-width=\"" +
                Points(kNetPoints) + "\">\n";
        out_ += "<rect x=\"" + Number(left) + "\" y=\"" + Number(top) + "\" width=\"" +
                Number(right - left) + "\" height=\"" + Number(bottom - top) + "\"/>\n";
        std::string d;
        for (const double t : ticks) {
            // Each tick adds a short relative stroke down from the bottom edge and one left from
            // the left edge; both use the same value, because the window is square.
            d += "M" + Number(X(t / metresPerL)) + " " + Number(bottom) + "v" + Number(tick);
            d += "M" + Number(left) + " " + Number(Y(t / metresPerL)) + "h" + Number(-tick);
        }
        // A window with no ticks writes no empty path.
        if (!d.empty())
            out_ += "<path id=\"ticks\" d=\"" + d + "\"/>\n";
        out_ += "</g>\n";

        out_ += "<g id=\"annotation\" " + FontAttributes() + ">\n";
        for (const double t : ticks) {
            const std::string number = TickText(t, ticks);
            out_ += Text(X(t / metresPerL), bottom + tick + 0.7 * em_, number, "middle", "x-tick");
            out_ += Text(left - tick - 0.3 * em_, Y(t / metresPerL), number, "end", "y-tick");
        }
        out_ += Text(right, bottom + tick + 1.9 * em_, site_ ? kAxisTitleXMetres : kAxisTitleX,
                     "end", "axis-title");
        out_ += Text(left, top - 0.9 * em_, site_ ? kAxisTitleYMetres : kAxisTitleY, "middle",
                     "axis-title");
        // The title is centred across the square, halfway between the square's top and the frame's
        // top, and raised 0.6 em.
        out_ += Text(side_ / 2.0, top / 2.0 - 0.6 * em_,
                     site_ ? SiteFigureTitle(data_, *site_) : FigureTitle(data_), "middle",
                     "title");
        out_ += "</g>\n";
        // The legend runs along one row, 3.3 em below the ends of the ticks, starting at the
        // frame's left edge.
        Legend(left, bottom + tick + 3.3 * em_, markDivide);
    }

    void Legend(double x, double y, bool markDivide)
    {
        out_ += "<g id=\"legend\" " + FontAttributes() + ">\n";
        const double sample = 2.4 * em_;
        for (const LegendEntry& entry : FigureLegend(markDivide)) {
            // Water-table and drain samples take the heavier boundary width; only the marked
            // dividing stream line is red.
            std::string style = "fill=\"none\" stroke-width=\"" +
                                Points(entry.style == LegendStyle::WaterTable ||
                                               entry.style == LegendStyle::Drain
                                           ? kBoundaryPoints
                                           : kNetPoints) +
                                "\" stroke=\"" +
                                (entry.style == LegendStyle::Marked ? "#ff0000" : "#000000") +
                                "\"";
            if (entry.style == LegendStyle::Dotted)
                style += Dots();
            if (entry.style == LegendStyle::Drain)
                style += " stroke-dasharray=\"" + Number(6 * PixelsPerPoint()) + " " +
                         Number(3 * PixelsPerPoint()) + "\"";
            out_ += "<path " + style + " d=\"M" + Number(x) + " " + Number(y) + "h" +
                    Number(sample) + "\"/>\n";
            out_ += Text(x + sample + 0.4 * em_, y, entry.text, "start", "legend");
            // DejaVu Sans averages little over half an em a character.
            x += sample + 0.4 * em_ + 0.6 * em_ * std::char_traits<char>::length(entry.text) +
                 1.2 * em_;
        }
        out_ += "</g>\n";
    }

    std::string Finish()
    {
        out_ += "</svg>\n";
        // Moves the text out; FigureSvg calls this last, and the object is not used again.
        return std::move(out_);
    }

private:
    std::string FontAttributes() const
    {
        return std::string("font-family=\"") + kFontFamily + "\" font-size=\"" +
               Points(kFontPoints) + "\" fill=\"#000000\"";
    }

    std::string Text(double x, double y, const std::string& text, const char* anchor,
                     const char* role = nullptr) const
    {
        std::string out = "<text";
        if (role)
            out += std::string(" class=\"") + role + "\"";
        // Centred on y: the baseline a little over a third of an em below
        // (DejaVu Sans's capitals and figures are 0.73 em tall).
        out += " x=\"" + Number(x) + "\" y=\"" + Number(y + 0.365 * em_) + "\" text-anchor=\"" +
               anchor + "\">" + Escaped(text) + "</text>\n";
        return out;
    }

    // Only a reference: the GeneralData must outlive the figure, as it does within FigureSvg's
    // call.
    const GeneralData& data_;
    int side_;
    double rasterScale_;
    std::optional<SiteValues> site_;
    int originX_ = 0;
    int originY_ = 0;
    double scale_ = 1.0;
    double em_ = 1.0;
    std::string out_;
};

} // namespace

std::string FigureSvg(const GeneralData& data, const FlowNetLines& lines,
                      const FigureSvgOptions& options)
{
    // The order of the calls is the stacking order: the frame lies under the axes and the net, and
    // the red divide marks lie on top.
    SvgFigure figure(data, options);
    figure.Open(options);
    if (options.annotate)
        figure.Annotation(options.markDivide);
    figure.Axes();
    figure.Boundaries(lines);
    figure.Family(lines, LineFamily::Potential);
    figure.Family(lines, LineFamily::Stream);
    if (options.isochrones)
        figure.Isochrones(options.isochroneUnit, options.annotate);
    if (options.markDivide)
        figure.Divide(lines);
    return figure.Finish();
}

std::string FigureSvg(const GeneralData& data, const FigureSvgOptions& options)
{
    // Traces the dividing stream line only when markDivide is set, which is the line Divide looks
    // for by family.
    return FigureSvg(data, TraceFlowNetLines(data, options.markDivide), options);
}

} // namespace brelloc
