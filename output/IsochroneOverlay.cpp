#include "IsochroneOverlay.h"

#include "FlowNetTracer.h"
#include "NumberFormat.h"

#include <cmath>
#include <vector>

namespace brelloc {

std::string IsochroneLevelText(double level)
{
    return FormatShortest(level);
}

void DrawIsochrones(Canvas& canvas, const GeneralData& data, const FigureLayout& layout,
                    const Isochrones& isochrones)
{
    if (layout.side <= 0 || isochrones.lines.empty())
        return;
    CanvasSink map(canvas, layout.OriginX(), layout.OriginY(), layout.Scale(data));
    canvas.SetPenColor(kIsochroneColor);
    for (const IsochroneLine& line : isochrones.lines)
        map.CurveInWindow(data, line.points);
    // The legend: the levels in one line under a short title, in the
    // square's top left corner, which the window leaves free, with a short
    // stroke of the lines' colour after the title. Drawn after the lines, so
    // that the SVG's group of the isochrones, which runs from their colour's
    // first element to its last, takes in its texts (drawn in black).
    const int margin = layout.side / 100 + 1;
    const int left = layout.left + margin;
    const int top = layout.top + margin;
    // The ages in rows as wide as the square allows (one row where they
    // fit, as on the larger figures), at least one age to a row.
    std::vector<std::string> rows{""};
    for (double level : isochrones.levels) {
        const std::string age = IsochroneLevelText(level);
        const std::string longer = rows.back() + (rows.back().empty() ? "" : " ") + age;
        if (!rows.back().empty() && canvas.TextWidth(longer) > layout.side - 2 * margin)
            rows.push_back(age);
        else
            rows.back() = longer;
    }
    const std::string title = IsochroneLegendTitle(isochrones.unit);
    const int height = canvas.TextHeight("W");
    for (std::size_t row = 0; row < rows.size(); ++row)
        canvas.TextOut(left, top + height * static_cast<int>(row + 1), rows[row]);
    canvas.TextOut(left, top, title);
    const int keyX = left + canvas.TextWidth(title) + height / 2;
    canvas.MoveTo(keyX, top + height / 2);
    canvas.LineTo(keyX + 2 * height, top + height / 2);
    canvas.SetPenColor(kBlack);
}

void DrawIsochrones(Canvas& canvas, const GeneralData& data, const FigureLayout& layout,
                    IsochroneUnit unit)
{
    DrawIsochrones(canvas, data, layout, ComputeIsochrones(data, unit));
}

} // namespace brelloc
