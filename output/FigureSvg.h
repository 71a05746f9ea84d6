#pragma once

#include "FlowNetLines.h"
#include "GeneralData.h"
#include "Isochrones.h"
#include "SiteResults.h"

#include <optional>

#include <string>

namespace brelloc {

// The figure as SVG text that a drawing program can edit, without Qt (the
// browser edition compiles it too): a size x size square declared in
// pixels, the axes as in the printed figure, and the net as lines, one
// <path> per line in groups "boundaries", "potential-lines" (dotted, as in
// the PicTeX figure), "stream-lines" and, with markDivide, "divide" (red);
// each contour line carries its level as data-level. Line widths and the
// font are set in points. With annotate: a frame around the window with
// ticks and numbers in units of L (in metres with site values), a title line
// and a legend.
struct FigureSvgOptions {
    int size = 800;
    bool markDivide = false;
    bool annotate = false;
    // The lines of equal age (blue, group "isochrones", each line's age as
    // data-level) with a small legend of their ages in the top left corner
    // (with annotate, inside the frame's, below the title line).
    bool isochrones = false;
    // Their ages in n L/k, or in years with site values and a porosity.
    IsochroneUnit isochroneUnit;
    // For a picture made from the SVG (PNG): widths, dots and the font in
    // pixels, the point's 96/72 pixels times this factor, so that they grow
    // with the picture. 0 keeps them in points.
    double rasterScale = 0.0;
    // The square's fill ("#rrggbb"); empty for none (a page that shows the
    // figure on its own background).
    std::string background = "#ffffff";
    // With site values the annotation's ticks and numbers are in metres
    // and its title line names the values.
    std::optional<SiteValues> site;
};

// The lines must be those of data (TraceFlowNetLines, with the dividing
// stream line when markDivide).
std::string FigureSvg(const GeneralData& data, const FlowNetLines& lines,
                      const FigureSvgOptions& options);
std::string FigureSvg(const GeneralData& data, const FigureSvgOptions& options);

} // namespace brelloc
